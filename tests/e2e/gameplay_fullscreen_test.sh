#!/usr/bin/env bash
# F on the title screen of the real program: full screen on a screen larger than the game, the
# 800 x 600 picture scaled and centred between black bars; F again brings back the 800 x 600
# window with nothing lost.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gameplay_lib.sh"
e2e_setup "$1"
screen_width=1280
screen_height=1024
gameplay_start "${screen_width}x${screen_height}x24"
e2e_poll 60 gameplay_title_shown || e2e_fail "the title screen did not come"
windowed=$(gameplay_shot windowed)
title_pixels=$(gameplay_white "$windowed" $GAMEPLAY_TITLE_REGION)

# Switching opens a new window, so the window is looked up again.
window_is() {
  e2e_find_window || return 1
  [[ "$(e2e_window_size 2>/dev/null)" == "$1 $2" ]]
}
e2e_key f
e2e_poll 60 window_is "$screen_width" "$screen_height" || e2e_fail "F did not fill the screen"
e2e_wait_drawn

# The picture keeps its shape: scaled by the smaller ratio, centred, black around it.
read -r picture_width picture_height left top < <(awk -v w="$screen_width" -v h="$screen_height" 'BEGIN {
  s = (w / 800 < h / 600) ? w / 800 : h / 600
  pw = int(800 * s + 0.5); ph = int(600 * s + 0.5)
  print pw, ph, int((w - pw) / 2), int((h - ph) / 2) }')
((top > 4 || left > 4)) || e2e_fail "this screen leaves no room for bars"
full=$(gameplay_shot full)
if ((top > 0)); then
  [[ "$(e2e_mean "$full" 0 0 "$screen_width" "$top")" == "0 0 0" ]] || e2e_fail "the bar above is not black"
  bottom=$((top + picture_height))
  [[ "$(e2e_mean "$full" 0 "$bottom" "$screen_width" $((screen_height - bottom)))" == "0 0 0" ]] ||
    e2e_fail "the bar below is not black"
fi
if ((left > 0)); then
  [[ "$(e2e_mean "$full" 0 0 "$left" "$screen_height")" == "0 0 0" ]] || e2e_fail "the bar on the left is not black"
fi
# The picture's own first rows (the sky) are not black.
[[ "$(e2e_mean "$full" "$left" "$((top + 2))" "$picture_width" 20)" != "0 0 0" ]] ||
  e2e_fail "the picture does not start below the bar"
# The title text, scaled with the picture.
scaled() { awk -v v="$1" -v o="$2" -v pw="$picture_width" 'BEGIN {print int(o + v * pw / 800)}'; }
read -r tx ty tw th <<<"$GAMEPLAY_TITLE_REGION"
full_title=$(gameplay_white "$full" "$(scaled "$tx" "$left")" "$(scaled "$ty" "$top")" "$(scaled "$tw" 0)" "$(scaled "$th" 0)")
# Scaled sharp, pixel by pixel, the title's white area grows with the square of the scale; a
# smoothing filter would leave far fewer pixels pure white.
sharp_floor=$(awk -v n="$title_pixels" -v pw="$picture_width" 'BEGIN {print int(0.9 * n * (pw / 800) ^ 2)}')
((full_title >= sharp_floor)) ||
  e2e_fail "the title is not drawn sharp and larger in full screen ($full_title white pixels, expected $sharp_floor)"

e2e_focus
e2e_key f
e2e_poll 60 window_is 800 600 || e2e_fail "F again did not bring back the 800 x 600 window"
e2e_wait_drawn
e2e_poll 60 gameplay_title_shown || e2e_fail "the title is gone after the switch back"
back=$(gameplay_shot back)
(($(gameplay_white "$back" $GAMEPLAY_TITLE_REGION) == title_pixels)) || e2e_fail "the title looks different after the switch back"
(($(gameplay_changed "$windowed" "$back" 0 0 800 530) == 0)) || e2e_fail "the screen above the credits changed across the switch"

gameplay_quit_from_title
echo "PASS"
