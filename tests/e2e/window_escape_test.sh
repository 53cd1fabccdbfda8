#!/usr/bin/env bash
# Keys reach the game through the real keyboard path: Escape on the title screen ends it with 0.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_require_assets
e2e_start_xvfb

e2e_start_game
e2e_wait_window
e2e_wait_drawn
e2e_focus
e2e_key Escape
e2e_wait_exit 60
[[ "$E2E_GAME_STATUS" == 0 ]] || e2e_fail "exit status $E2E_GAME_STATUS after Escape"
echo "PASS"
