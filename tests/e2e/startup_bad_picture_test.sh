#!/usr/bin/env bash
# A picture that is missing, cut short, not a PNG at all, or a folder ends the program before
# any window opens, with one line naming the file and status 1.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_require_assets
e2e_start_xvfb

picture=graphics/background.png
# name | how the picture is damaged | what the error line says
cases=(
  "missing|rm -f PICTURE|cannot open file"
  "truncated|head -c 100 ORIGINAL >PICTURE|damaged PNG"
  "not_png|echo 'just some text' >PICTURE|not a PNG file"
  "empty|: >PICTURE|not a PNG file"
  "folder|rm -f PICTURE && mkdir PICTURE|is a folder"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name damage expected <<<"$case"
  folder="$E2E_TMP/$name"
  e2e_copy_program "$folder"
  command=${damage//PICTURE/"$folder/$picture"}
  command=${command//ORIGINAL/"$E2E_BUILD/$picture"}
  bash -c "$command"
  e2e_run_game 60
  e2e_expect_one_line_error "$folder/$picture: $expected"
  e2e_find_window && e2e_fail "$name: a window was left open"
  echo "ok: $name"
done
echo "PASS"
