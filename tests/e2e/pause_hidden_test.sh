#!/usr/bin/env bash
# A played game in the real program whose window is unmapped for a minute comes back paused,
# dimmed under the pause sign; a key goes on with it, and 25 s later it is still in wave 1, which
# its clock would have left had it run on while the window was away.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gameplay_lib.sh"
source "$(dirname "$0")/pause_lib.sh"
e2e_setup "$1"
pause_start_played_game

before=$(gameplay_shot before)
xdotool windowunmap --sync "$E2E_WINDOW"
sleep "$PAUSE_AWAY_SECONDS"
xdotool windowmap --sync "$E2E_WINDOW"
e2e_poll 60 pause_sign_shown || e2e_fail "the game did not come back paused"
pause_expect_dimmed "$before" "$(gameplay_shot paused)"

pause_go_on space
pause_expect_wave_one
echo "PASS"
