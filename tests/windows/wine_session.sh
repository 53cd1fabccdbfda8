#!/usr/bin/env bash
# The Wine session that the Windows build's tests share.
#   wine_session.sh start WINDOWS_BUILD_FOLDER: makes the prefix unless an earlier run made it, then
#     starts a wine server that outlives each test, with Wine's own services booted from here.
#   wine_session.sh end WINDOWS_BUILD_FOLDER: ends that server and everything it runs.
# Booted from a test's program, Wine's services and device drivers would write to that program's
# standard error, which the tests read line by line: a driver that faults at start-up under load
# once failed a test of the game's one line. Booted here, they write to wine-session.log instead.
set -euo pipefail
source "$(dirname "$0")/wine_lib.sh"
wine_setup "$2"
case $1 in
start)
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    wine wineboot --init 2>"$WINE_BUILD/wine-prefix.log" || {
      cat "$WINE_BUILD/wine-prefix.log" >&2
      exit 1
    }
    wineserver --wait
  fi
  # A server left by an interrupted run would keep its services writing to that run's files.
  wineserver -k 2>/dev/null || true
  # Ten minutes after its last program, if no end comes. Neither keeps this script's output open,
  # which ctest would wait on.
  : >"$WINE_BUILD/wine-session.log"
  wineserver -p600 </dev/null >>"$WINE_BUILD/wine-session.log" 2>&1
  wine wineboot </dev/null >>"$WINE_BUILD/wine-session.log" 2>&1
  ;;
end)
  wineserver -k
  ;;
*)
  echo "usage: wine_session.sh start|end WINDOWS_BUILD_FOLDER" >&2
  exit 2
  ;;
esac
