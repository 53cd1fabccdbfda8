#!/usr/bin/env bash
# The real program opens an 800 x 600 window titled "Quorvel", draws into it, and ends with
# status 0 when the window manager asks the window to close.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_require_assets
e2e_start_xvfb

e2e_start_game
e2e_wait_window
[[ "$(e2e_window_size)" == "800 600" ]] || e2e_fail "window is $(e2e_window_size), expected 800 600"
xprop -id "$E2E_WINDOW" WM_NAME | grep -q '= "Quorvel"$' || e2e_fail "window title: $(xprop -id "$E2E_WINDOW" WM_NAME)"
e2e_wait_drawn

e2e_close_window
e2e_wait_exit 60
[[ "$E2E_GAME_STATUS" == 0 ]] || e2e_fail "exit status $E2E_GAME_STATUS after the close request"
[[ ! -s "$E2E_GAME_ERR" ]] || e2e_fail "the program wrote to standard error"
echo "PASS"
