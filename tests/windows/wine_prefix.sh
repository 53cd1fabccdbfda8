#!/usr/bin/env bash
# Makes the Wine prefix that the Windows build's tests share, unless an earlier run made it, and
# waits until Wine has finished setting it up.
#   wine_prefix.sh WINDOWS_BUILD_FOLDER
set -euo pipefail
source "$(dirname "$0")/wine_lib.sh"
wine_setup "$1"
[[ -f $WINEPREFIX/system.reg ]] && exit 0
wine wineboot --init 2>"$WINE_BUILD/wine-prefix.log" || {
  cat "$WINE_BUILD/wine-prefix.log" >&2
  exit 1
}
wineserver --wait
