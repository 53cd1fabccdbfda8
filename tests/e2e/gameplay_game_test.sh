#!/usr/bin/env bash
# A game in the real program: Space starts it and clears the title, helicopters come, holding Up
# fires bullets straight up from the turret, Escape goes back to the title, and Escape there
# ends the program with status 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gameplay_lib.sh"
e2e_setup "$1"
gameplay_start
e2e_poll 60 gameplay_title_shown || e2e_fail "the title screen did not come"

# The title reads a fire key held during a step, so Space stays down until the game has started:
# a tap can fall between two frames of a busy machine. Held through the start, it does not fire.
e2e_key_down space
e2e_poll 60 gameplay_title_gone || e2e_fail "Space did not start a game"
e2e_key_up space
start=$(gameplay_shot start)
(($(gameplay_bullets "$start" $GAMEPLAY_GUN_COLUMN) == 0)) || e2e_fail "bullets before any shot"

# The first helicopter comes 2.4 s into the game, at the top of the sky.
heli_came() {
  local shot
  shot=$(gameplay_shot sky) || return 1
  (($(gameplay_changed "$start" "$shot" $GAMEPLAY_SKY_REGION) > 800))
}
e2e_poll 60 heli_came || e2e_fail "no helicopter came"

# The barrel starts straight up, so held Up sends bullets up the column above the gun.
e2e_key_down Up
bullets_flying() {
  local shot
  shot=$(gameplay_shot fire) || return 1
  (($(gameplay_bullets "$shot" $GAMEPLAY_GUN_COLUMN) > 10))
}
firing=0
e2e_poll 60 bullets_flying || firing=1
e2e_key_up Up
((firing == 0)) || e2e_fail "holding Up fired no bullets"

e2e_key Escape
e2e_poll 60 gameplay_title_shown || e2e_fail "Escape in a game did not return to the title"
e2e_game_running || e2e_fail "Escape in a game ended the program"

gameplay_quit_from_title
echo "PASS"
