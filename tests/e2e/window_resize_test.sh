#!/usr/bin/env bash
# The window can be resized (here by the X server directly, as there is no window manager): the
# 800 x 600 picture fills it with its shape kept, black bars beside or above it, whole multiples
# exact pixel for pixel and sizes in between sharp; back at 800 x 600 it is what it was.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gameplay_lib.sh"
e2e_setup "$1"
e2e_need convert
gameplay_start 1920x1280x24
e2e_poll 60 gameplay_title_shown || e2e_fail "the title screen did not come"
reference=$(gameplay_shot reference)
title_pixels=$(gameplay_white "$reference" $GAMEPLAY_TITLE_REGION)
# A window manager resizes and maximises a window only as far as its size hints allow; a window of
# one fixed size would give the same minimum and maximum.
hints=$(xprop -id "$E2E_WINDOW" WM_NORMAL_HINTS)
[[ "$hints" != *"maximum size"* ]] || e2e_fail "the window asks to keep its size: $hints"

# Everything above the moving credits line stays still on the title screen.
still_rows=530

# resize_to W H: resizes the window and waits until a screenshot of that size shows the whole picture.
# The window moves to the screen's corner first, so that all of it can be on the screen.
resize_to() {
  xdotool windowmove "$E2E_WINDOW" 0 0 windowsize "$E2E_WINDOW" "$1" "$2"
  e2e_poll 60 resized_and_drawn "$1" "$2" || e2e_fail "the window did not become $1 x $2 with the picture in it"
}
resized_and_drawn() {
  [[ "$(e2e_window_size 2>/dev/null)" == "$1 $2" ]] && title_shown_at "$1" "$2"
}
# The picture's place in a W x H window: the scale that fits, rounded to whole pixels.
placement() {
  awk -v w="$1" -v h="$2" 'BEGIN {
    s = (w / 800 < h / 600) ? w / 800 : h / 600
    pw = int(800 * s + 0.5); ph = int(600 * s + 0.5)
    print pw, ph, int((w - pw) / 2), int((h - ph) / 2) }'
}
# The title text at its place in a W x H window.
title_shown_at() {
  local shot picture_width picture_height left top tx ty tw th
  shot=$(gameplay_shot poll) || return 1
  [[ "$("$E2E_XWD_TOOL" size "$shot")" == "$1 $2" ]] || return 1
  read -r picture_width picture_height left top < <(placement "$1" "$2")
  read -r tx ty tw th <<<"$GAMEPLAY_TITLE_REGION"
  (($(gameplay_white "$shot" "$(scaled "$tx" "$left" "$picture_width")" "$(scaled "$ty" "$top" "$picture_width")" \
    "$(scaled "$tw" 0 "$picture_width")" "$(scaled "$th" 0 "$picture_width")") > 1500)) || return 1
  # Just after a resize the renderer may draw a frame or two into a buffer of the old size, which
  # leaves the picture's bottom rows or right column black until it catches up.
  [[ "$(e2e_mean "$shot" "$left" $((top + picture_height - 2)) "$picture_width" 2)" != "0 0 0" ]] &&
    [[ "$(e2e_mean "$shot" $((left + picture_width - 1)) "$top" 1 "$picture_height")" != "0 0 0" ]]
}
scaled() { awk -v v="$1" -v o="$2" -v pw="$3" 'BEGIN {print int(o + v * pw / 800)}'; }
# crop FILE GEOMETRY OUT.png
crop() { convert "$1" -crop "$2" +repage "$3"; }
# differing A.png B.png: how many pixels differ between two pictures of one size.
differing() { compare -metric AE "$1" "$2" null: 2>&1 | awk '{printf "%d\n", $1}'; }

# check_bars SHOT W H: black around the picture, the picture's own edges not black.
check_bars() {
  local shot=$1 width=$2 height=$3 picture_width picture_height left top
  read -r picture_width picture_height left top < <(placement "$width" "$height")
  if ((top > 0)); then
    [[ "$(e2e_mean "$shot" 0 0 "$width" "$top")" == "0 0 0" ]] || e2e_fail "$width x $height: the bar above is not black"
    local bottom=$((top + picture_height))
    [[ "$(e2e_mean "$shot" 0 "$bottom" "$width" $((height - bottom)))" == "0 0 0" ]] ||
      e2e_fail "$width x $height: the bar below is not black"
  fi
  if ((left > 0)); then
    [[ "$(e2e_mean "$shot" 0 0 "$left" "$height")" == "0 0 0" ]] || e2e_fail "$width x $height: the bar on the left is not black"
    local right=$((left + picture_width))
    [[ "$(e2e_mean "$shot" "$right" 0 $((width - right)) "$height")" == "0 0 0" ]] ||
      e2e_fail "$width x $height: the bar on the right is not black"
  fi
  # The whole picture is there: the sky's first rows, the ground's last, both side columns.
  [[ "$(e2e_mean "$shot" "$left" "$top" "$picture_width" 2)" != "0 0 0" ]] || e2e_fail "$width x $height: the sky's top rows are missing"
  [[ "$(e2e_mean "$shot" "$left" $((top + picture_height - 2)) "$picture_width" 2)" != "0 0 0" ]] ||
    e2e_fail "$width x $height: the ground's bottom rows are missing"
  [[ "$(e2e_mean "$shot" "$left" "$top" 1 "$picture_height")" != "0 0 0" ]] || e2e_fail "$width x $height: the left column is missing"
  [[ "$(e2e_mean "$shot" $((left + picture_width - 1)) "$top" 1 "$picture_height")" != "0 0 0" ]] ||
    e2e_fail "$width x $height: the right column is missing"
}

crop "$reference" "800x${still_rows}+0+0" "$E2E_TMP/reference.png"

# Twice the size in both directions: every pixel becomes a 2 x 2 square, exactly.
resize_to 1600 1200
shot=$(gameplay_shot double)
check_bars "$shot" 1600 1200
convert "$E2E_TMP/reference.png" -sample 200% "$E2E_TMP/reference-double.png"
crop "$shot" "1600x$((still_rows * 2))+0+0" "$E2E_TMP/double.png"
(($(differing "$E2E_TMP/double.png" "$E2E_TMP/reference-double.png") == 0)) ||
  e2e_fail "1600 x 1200 is not the picture doubled pixel for pixel"
echo "ok: 1600 x 1200 shows the picture doubled exactly"

# Wider than 4:3: the picture at its own size between bars left and right.
resize_to 1000 600
shot=$(gameplay_shot wide)
check_bars "$shot" 1000 600
crop "$shot" "800x${still_rows}+100+0" "$E2E_TMP/wide.png"
(($(differing "$E2E_TMP/wide.png" "$E2E_TMP/reference.png") == 0)) || e2e_fail "1000 x 600 does not show the picture as it is"
echo "ok: 1000 x 600 shows the picture unscaled between bars"

# A size in between: scaled by 4/3, every pixel drawn as one whole colour of the picture.
resize_to 1200 800
shot=$(gameplay_shot between)
check_bars "$shot" 1200 800
read -r picture_width picture_height left top < <(placement 1200 800)
read -r tx ty tw th <<<"$GAMEPLAY_TITLE_REGION"
between_title=$(gameplay_white "$shot" "$(scaled "$tx" "$left" "$picture_width")" "$(scaled "$ty" "$top" "$picture_width")" \
  "$(scaled "$tw" 0 "$picture_width")" "$(scaled "$th" 0 "$picture_width")")
sharp_floor=$(awk -v n="$title_pixels" -v pw="$picture_width" 'BEGIN {print int(0.9 * n * (pw / 800) ^ 2)}')
((between_title >= sharp_floor)) ||
  e2e_fail "1200 x 800: the title is not sharp ($between_title white pixels, expected $sharp_floor)"
crop "$shot" "${picture_width}x$((still_rows * picture_height / 600))+$left+$top" "$E2E_TMP/between.png"
convert "$E2E_TMP/reference.png" -unique-colors txt:- | awk 'NR > 1 {print $3}' | sort >"$E2E_TMP/reference.colours"
convert "$E2E_TMP/between.png" -unique-colors txt:- | awk 'NR > 1 {print $3}' | sort >"$E2E_TMP/between.colours"
new_colours=$(comm -13 "$E2E_TMP/reference.colours" "$E2E_TMP/between.colours" | wc -l)
((new_colours == 0)) || e2e_fail "1200 x 800 blends $new_colours colours that the picture does not have"
echo "ok: 1200 x 800 shows the picture scaled sharp between bars"

resize_to 800 600
back=$(gameplay_shot back)
crop "$back" "800x${still_rows}+0+0" "$E2E_TMP/back.png"
(($(differing "$E2E_TMP/back.png" "$E2E_TMP/reference.png") == 0)) || e2e_fail "back at 800 x 600 the picture changed"
(($(gameplay_white "$back" $GAMEPLAY_TITLE_REGION) == title_pixels)) || e2e_fail "back at 800 x 600 the title changed"
echo "ok: back at 800 x 600 the picture is what it was"

gameplay_quit_from_title
echo "PASS"
