#!/usr/bin/env bash
# quorvel.exe without a sound device plays on silently, says so in one line and ends with status 0.
#   no_sound_test.sh WINDOWS_BUILD_FOLDER HOST_BUILD_FOLDER
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/../e2e/gameplay_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
wine_game_setup "$1" "$2"
# A driver that does not exist fails on every machine, whatever sound Wine finds.
e2e_need compare
e2e_start_xvfb
e2e_start_game SDL_AUDIODRIVER=no_such_driver
e2e_wait_window 120
e2e_wait_drawn 120
e2e_poll 120 gameplay_title_shown || e2e_fail "no title screen without a sound device"
gameplay_quit_from_title
lines=$(wc -l <"$E2E_GAME_ERR")
[[ "$lines" == 1 ]] || e2e_fail "$lines lines on standard error, expected one"
# Windows ends the line with CR LF.
grep -Eq $'^quorvel: no sound device \\(.+\\): playing silently\r$' "$E2E_GAME_ERR" ||
  e2e_fail "unexpected line: $(cat "$E2E_GAME_ERR")"
echo "PASS"
