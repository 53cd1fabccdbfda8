#!/usr/bin/env bash
# The real program's sound: with SDL's disk driver the mix goes to a file instead of a speaker.
# A few seconds of the title screen must hold the title music, neither silent nor clipped.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_require_assets
e2e_need sox
e2e_start_xvfb

# The title music is asked for before the first frame is drawn, so everything written after it
# is the title screen's sound.
e2e_start_game_with_disk_audio "$E2E_TMP/title.raw"
e2e_wait_audio 3 120

e2e_focus
e2e_key Escape
e2e_wait_exit 60
[[ "$E2E_GAME_STATUS" == 0 ]] || e2e_fail "exit status $E2E_GAME_STATUS after Escape"
[[ ! -s "$E2E_GAME_ERR" ]] || e2e_fail "the program wrote to standard error with a sound device"

stats=$(e2e_audio_stats)
echo "$stats"
rms_db=$(awk '/^RMS lev dB/ {print $4}' <<<"$stats")
peak_db=$(awk '/^Pk lev dB/ {print $4}' <<<"$stats")
flat=$(awk '/^Flat factor/ {print $3}' <<<"$stats")
trough_db=$(awk '/^RMS Tr dB/ {print $4}' <<<"$stats")
# The title music at 0.8 of full volume sits far above -40 dB, and it has no silent stretch of
# 50 ms; silence or a stray click does not pass.
awk -v rms="$rms_db" 'BEGIN {exit !(rms != "-inf" && rms > -40)}' || e2e_fail "the title music is missing (RMS $rms_db dB)"
awk -v trough="$trough_db" 'BEGIN {exit !(trough != "-inf" && trough > -70)}' ||
  e2e_fail "the title music has silent gaps (quietest 50 ms at $trough_db dB)"
# Clipping shows as samples at full scale and as runs of equal samples at the limits.
awk -v peak="$peak_db" 'BEGIN {exit !(peak < -0.1)}' || e2e_fail "the output reaches full scale (peak $peak_db dB)"
awk -v flat="$flat" 'BEGIN {exit !(flat == 0)}' || e2e_fail "the output is clipped (flat factor $flat)"
echo "PASS"
