#!/usr/bin/env bash
# The page test (page_test.js) with its references: the desktop build draws its title screen
# and a game's first frame under its own Xvfb first.
# Usage: page_test.sh DESKTOP_BUILD_FOLDER PAGE_FOLDER
source "$(dirname "$0")/../e2e/lib.sh"
e2e_setup "$1"
page=$(cd "$2" && pwd)
for tool in desktop_frames quorvel-replay; do
  [[ -x "$E2E_BUILD/$tool" ]] || e2e_skip "the desktop build has no $tool yet"
done
e2e_start_xvfb
"$E2E_BUILD/desktop_frames" "$E2E_TMP" || e2e_fail "the desktop could not draw its reference frames"
node "$(dirname "$0")/page_test.js" "$page" "$E2E_TMP" "$E2E_BUILD/quorvel-replay"
