#!/usr/bin/env bash
# The title screen of the real program: "QUORVEL" and the controls at their places, the credits
# line moving along above the ground, and Escape ending the program with status 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gameplay_lib.sh"
e2e_setup "$1"
gameplay_start

e2e_poll 60 gameplay_title_shown || e2e_fail "no title text where \"QUORVEL\" belongs"
credits_arrived() {
  local shot
  shot=$(gameplay_shot credits) || return 1
  (($(gameplay_white "$shot" $GAMEPLAY_CREDITS_REGION) > 200))
}
e2e_poll 60 credits_arrived || e2e_fail "no credits text above the ground"
first=$(gameplay_shot first)

# Seven letters of 32 pixels from x = 205: the first and the last letters are both there.
(($(gameplay_white "$first" 205 106 40 64) > 200)) || e2e_fail "the title's first letter is missing"
(($(gameplay_white "$first" 395 106 34 64) > 200)) || e2e_fail "the title's last letter is missing"
(($(gameplay_white "$first" 440 106 120 64) == 0)) || e2e_fail "the title runs on past seven letters"
for line_y in 290 310 330; do
  (($(gameplay_white "$first" 306 "$line_y" 176 16) > 150)) || e2e_fail "no control line at y = $line_y"
done

# The credits move while the rest of the screen stands still.
credits_moved() {
  local shot
  shot=$(gameplay_shot later) || return 1
  (($(gameplay_changed "$first" "$shot" $GAMEPLAY_CREDITS_REGION) > 100))
}
e2e_poll 60 credits_moved || e2e_fail "the credits line does not move"
later="$E2E_TMP/later.xwd"
(($(gameplay_changed "$first" "$later" 0 100 800 420) == 0)) || e2e_fail "the title texts changed"

gameplay_quit_from_title
echo "PASS"
