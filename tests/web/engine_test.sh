#!/usr/bin/env bash
# The page's test in one browser engine (engines_test.js) under its own Xvfb, which Firefox and
# WebKit need for WebGL; the desktop build's quorvel-replay plays the game saved in the page.
# Usage: engine_test.sh ENGINE DESKTOP_BUILD_FOLDER PAGE_FOLDER GOLDEN_REPLAY_FOLDER
source "$(dirname "$0")/../e2e/lib.sh"
engine=$1
e2e_setup "$2"
[[ -x "$E2E_BUILD/quorvel-replay" ]] || e2e_skip "the desktop build has no quorvel-replay yet"
case "$engine" in
  firefox) e2e_need firefox-esr ;;
  webkit) e2e_need WebKitWebDriver ;;
esac
e2e_start_xvfb
node "$(dirname "$0")/engines_test.js" "$engine" "$3" "$4" "$E2E_BUILD/quorvel-replay"
