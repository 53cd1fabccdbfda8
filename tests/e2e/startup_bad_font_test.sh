#!/usr/bin/env bash
# The font loads once the window is open. A font that is missing, cut short or not a font at all
# still ends the program with one line naming the file and status 1, and takes the window along.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_require_assets
[[ -f "$E2E_BUILD/graphics/PerfectDOSVGA437.ttf" ]] || e2e_skip "the game's font is not built yet"
e2e_start_xvfb

font=graphics/PerfectDOSVGA437.ttf
# name | how the font is damaged | what the error line says
cases=(
  "missing|rm -f FONT|cannot open file"
  "cut_short|head -c 200 ORIGINAL >FONT|not a usable font"
  "text|echo 'not a font' >FONT|not a usable font"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name damage expected <<<"$case"
  folder="$E2E_TMP/$name"
  e2e_copy_program "$folder"
  command=${damage//FONT/"$folder/$font"}
  command=${command//ORIGINAL/"$E2E_BUILD/$font"}
  bash -c "$command"
  e2e_run_game 60
  e2e_expect_one_line_error "$folder/$font: $expected"
  e2e_find_window && e2e_fail "$name: a window was left open"
  echo "ok: $name"
done
echo "PASS"
