#!/usr/bin/env bash
# P pauses a played game in the real program: the picture stays, dimmed under the pause sign, and
# nothing of it moves for a minute; a key goes on with it, and 25 s later the game is still in
# wave 1, which its clock would have left had it run on while paused.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gameplay_lib.sh"
source "$(dirname "$0")/pause_lib.sh"
e2e_setup "$1"
pause_start_played_game

before=$(gameplay_shot before)
e2e_key p
e2e_poll 60 pause_sign_shown || e2e_fail "P did not pause the game"
paused=$(gameplay_shot paused)
pause_expect_dimmed "$before" "$paused"
pause_wait_still "$paused" "$PAUSE_AWAY_SECONDS"

pause_go_on space
pause_expect_wave_one
echo "PASS"
