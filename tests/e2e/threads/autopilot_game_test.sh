#!/usr/bin/env bash
# A busy game with every thread at work: the autopilot plays from wave 5 for SECONDS with music
# and effects going to SDL's disk driver, then the window closes; the game must still be running,
# end with status 0, write nothing to standard error and have made sound the whole time.
# Usage: autopilot_game_test.sh BUILD_FOLDER SECONDS
source "$(dirname "$0")/../lib.sh"
e2e_setup "$1"
seconds=${2:?usage: autopilot_game_test.sh BUILD_FOLDER SECONDS}
e2e_require_assets
e2e_need sox
E2E_PROGRAM="$E2E_BUILD/quorvel_autoplay"
E2E_PROGRAM_ARGS=(--wave 5)
[[ -x "$E2E_PROGRAM" ]] || e2e_fail "$E2E_PROGRAM is not built"
e2e_start_xvfb

e2e_start_game_with_disk_audio "$E2E_TMP/game.raw"
e2e_wait_audio "$seconds" $((seconds * 10 + 120))
e2e_game_running || e2e_fail "the game ended while it played"

e2e_close_window
e2e_wait_exit 120
[[ "$E2E_GAME_STATUS" == 0 ]] || e2e_fail "exit status $E2E_GAME_STATUS after the window closed"
[[ ! -s "$E2E_GAME_ERR" ]] || e2e_fail "the program wrote to standard error"

stats=$(e2e_audio_stats)
rms_db=$(awk '/^RMS lev dB/ {print $4}' <<<"$stats")
# The game's music plays under the effects from wave 5 on; silence does not pass.
awk -v rms="$rms_db" 'BEGIN {exit !(rms != "-inf" && rms > -40)}' || e2e_fail "the game was silent (RMS $rms_db dB)"
echo "PASS: $seconds s played, RMS $rms_db dB"
