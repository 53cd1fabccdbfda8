#!/usr/bin/env bash
# The real OpenGL drawing: known pictures drawn through the platform land on the right pixels
# (handles, clockwise rotation, scale, colour, masking, the alpha test, filtering, strip cells,
# unsmoothed text), survive a switch to full screen and back; the game's title frames cost the
# GL only a handful of draw calls and no pass beyond drawing, and nothing while the window is
# hidden; and full screen shows the 800 x 600 picture as large as fits, sharp, centred on black.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
checker="$E2E_BUILD/render_check"
[[ -x "$checker" ]] || e2e_fail "$checker is not built"
# A screen of another shape than the picture's, so that full screen needs bars.
e2e_start_xvfb 1280x1024x24

timeout 120 env "${E2E_PRELOAD[@]}" "$checker" draw || e2e_fail "render_check draw failed"
e2e_require_assets
timeout 120 env SDL_AUDIODRIVER=dummy "${E2E_PRELOAD[@]}" "$checker" work || e2e_fail "render_check work failed"

E2E_PROGRAM="$checker"
E2E_PROGRAM_ARGS=(fullscreen)
E2E_WINDOW_TITLE="Quorvel render check"
e2e_start_game
e2e_wait_window
[[ "$(e2e_window_size)" == "1280 1024" ]] || e2e_fail "the full-screen window is $(e2e_window_size)"
shot="$E2E_TMP/fullscreen.xwd"
fullscreen_drawn() {
  e2e_screenshot "$shot" && [[ "$(e2e_pixel "$shot" 640 512)" == "255 0 0" ]]
}
e2e_poll 60 fullscreen_drawn || e2e_fail "the full-screen picture never showed"
# 1280 x 1024 holds the picture at 1280 x 960, with bars of 32 rows above and below.
[[ "$(e2e_mean "$shot" 0 0 1280 32)" == "0 0 0" ]] || e2e_fail "the bar above is not black"
[[ "$(e2e_mean "$shot" 0 992 1280 32)" == "0 0 0" ]] || e2e_fail "the bar below is not black"
[[ "$(e2e_mean "$shot" 0 32 1280 960)" == "255 0 0" ]] || e2e_fail "the picture does not fill 1280 x 960"
echo "ok: full screen scales the picture to fit, centred on black"
e2e_close_window
e2e_wait_exit 60
[[ "$E2E_GAME_STATUS" == 0 ]] || e2e_fail "render_check fullscreen ended with $E2E_GAME_STATUS"
echo "PASS"
