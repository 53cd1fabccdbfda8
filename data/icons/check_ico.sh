#!/usr/bin/env bash
# The Windows icon holds every size, in order, with exactly the pixels of that size's picture.
#   check_ico.sh ICON.ico SIZE.png...
set -euo pipefail
ico=$1
shift
frames=$(identify -format '%wx%h\n' "$ico")
count=$(wc -l <<<"$frames")
[[ $count == "$#" ]] || { echo "FAIL: $ico holds $count pictures, expected $#" >&2; exit 1; }
index=0
for png in "$@"; do
  differ=$(compare -metric AE "$ico[$index]" "$png" null: 2>&1) || true
  [[ $differ == 0 ]] || { echo "FAIL: picture $index of $ico differs from $png: $differ" >&2; exit 1; }
  index=$((index + 1))
done
echo "PASS"
