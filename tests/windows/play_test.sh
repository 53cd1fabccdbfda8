#!/usr/bin/env bash
# quorvel.exe under Wine on Xvfb: its title screen looks like the Linux program's in everything
# that does not move, Space starts a game that shows SCORE 0 and WAVE 1 as the Linux program's
# does, Escape goes back to the title and Escape there ends it with status 0. Prints how long the
# title took to appear.
#   play_test.sh WINDOWS_BUILD_FOLDER HOST_BUILD_FOLDER
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/../e2e/gameplay_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
wine_game_setup "$1" "$2"
e2e_start_xvfb
"$E2E_BUILD/desktop_frames" "$E2E_TMP" || e2e_fail "the Linux program could not draw its reference frames"

# A frame's region is like the reference's when at most this many of its pixels differ by more
# than a few levels (another path to the same Mesa may round a little differently).
windows_like() {
  local shot=$1 reference=$2 x=$3 y=$4 width=$5 height=$6
  local differ
  differ=$(compare -metric AE -fuzz 6% -extract "${width}x${height}+$x+$y" "$shot" "$reference" null: 2>&1 || true)
  ((differ <= width * height / 200))
}

started=$EPOCHREALTIME
e2e_start_game
e2e_wait_window 120
e2e_wait_drawn 120
e2e_poll 120 gameplay_title_shown || e2e_fail "no title text where \"QUORVEL\" belongs"
awk -v from="$started" -v to="$EPOCHREALTIME" 'BEGIN {printf "title shown %d ms after start\n", (to - from) * 1000}'
e2e_focus
title=$(gameplay_shot title)
e2e_png "$title" "$E2E_TMP/title-shot.png"
# Everything but the credits line, which moves.
windows_like "$E2E_TMP/title-shot.png" "$E2E_TMP/title.png" 0 0 800 544 ||
  e2e_fail "the title screen above the credits differs from the Linux program's"
windows_like "$E2E_TMP/title-shot.png" "$E2E_TMP/title.png" 0 562 800 38 ||
  e2e_fail "the title screen below the credits differs from the Linux program's"

# Held until the game has started, as a tap may fall between two frames of a busy machine.
e2e_key_down space
e2e_poll 120 gameplay_title_gone || e2e_fail "Space did not start a game"
e2e_key_up space
game=$(gameplay_shot game)
e2e_png "$game" "$E2E_TMP/game-shot.png"
windows_like "$E2E_TMP/game-shot.png" "$E2E_TMP/game.png" 0 570 120 30 || e2e_fail "the game does not show SCORE 0"
windows_like "$E2E_TMP/game-shot.png" "$E2E_TMP/game.png" 330 570 140 30 || e2e_fail "the game does not show WAVE 1"

e2e_key Escape
e2e_poll 120 gameplay_title_shown || e2e_fail "Escape in a game did not return to the title"
gameplay_quit_from_title
echo "PASS"
