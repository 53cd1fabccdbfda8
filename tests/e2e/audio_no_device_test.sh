#!/usr/bin/env bash
# Without a sound device the game runs silently and says so in one line; it never stops for it.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_require_assets
e2e_start_xvfb

# A driver that does not exist fails on every machine, as the default ALSA device does on many.
e2e_start_game SDL_AUDIODRIVER=no_such_driver
e2e_wait_window
e2e_wait_drawn
e2e_focus
e2e_key Escape
e2e_wait_exit 60
[[ "$E2E_GAME_STATUS" == 0 ]] || e2e_fail "exit status $E2E_GAME_STATUS without a sound device"
lines=$(wc -l <"$E2E_GAME_ERR")
[[ "$lines" == 1 ]] || e2e_fail "$lines lines on standard error, expected one"
grep -Eq '^quorvel: no sound device \(.+\): playing silently$' "$E2E_GAME_ERR" ||
  e2e_fail "unexpected line: $(cat "$E2E_GAME_ERR")"
echo "PASS"
