#!/usr/bin/env bash
# quorvel.exe with no data folder beside it ends with status 1 and one line on standard error that
# names where it looked, and shows no message box. Started as Explorer starts it, with no standard
# error, it shows that line in a message box instead, and still ends with status 1.
#   no_data_test.sh WINDOWS_BUILD_FOLDER HOST_BUILD_FOLDER
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/wine_lib.sh"
wine_setup "$1"
e2e_setup "$2"
e2e_need wine
e2e_start_xvfb
mkdir "$E2E_TMP/alone"
cp "$WINE_BUILD/quorvel.exe" "$E2E_TMP/alone/"
E2E_PROGRAM=wine
E2E_PROGRAM_ARGS=("$E2E_TMP/alone/quorvel.exe")
e2e_run_game 120
e2e_expect_one_line_error "the game's data \(graphics, sound, music\) is neither in .*alone"
e2e_find_window && e2e_fail "a window opened beside the line on standard error"

E2E_PROGRAM_ARGS=(start /wait /unix "$E2E_TMP/alone/quorvel.exe")
e2e_start_game
e2e_wait_window 120
box_viewable() { xwininfo -id "$E2E_WINDOW" 2>/dev/null | grep -q IsViewable; }
e2e_poll 120 box_viewable || e2e_fail "the message box never showed"
read -r width height < <(e2e_window_size)
((width < 800 && height < 300)) || e2e_fail "a window of $width x $height, not a message box"
[[ ! -s $E2E_GAME_ERR ]] || e2e_fail "a message box and a line on standard error"
e2e_focus
e2e_key Return
e2e_wait_exit 120
[[ "$E2E_GAME_STATUS" == 1 ]] || e2e_fail "exit status $E2E_GAME_STATUS after the message box, expected 1"
echo "PASS"
