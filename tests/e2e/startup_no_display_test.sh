#!/usr/bin/env bash
# Without a display the program says so in one line and ends with status 1, whether DISPLAY
# names a display nobody answers on or is not set at all.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_require_assets

dead=$(e2e_dead_display)
e2e_run_game 60 -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$dead"
e2e_expect_one_line_error "cannot open display \"$dead\""
echo "ok: nobody answers on $dead"

e2e_run_game 60 -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u DISPLAY
e2e_expect_one_line_error "cannot open display: DISPLAY is not set"
echo "ok: DISPLAY not set"
echo "PASS"
