#!/usr/bin/env bash
# quorvel.exe with no data folder beside it ends with status 1 and one line on standard error that
# names where it looked; with standard error redirected, as here, it shows no message box.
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
echo "PASS"
