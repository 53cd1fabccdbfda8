#!/usr/bin/env bash
# What pauses the real program and what goes on with it. On the title screen P pauses nothing, and
# an unmapped window stops the title and its music until the window is mapped again, when both go
# on with nothing to press. In a game P pauses, and the Space that goes on does not fire; a game
# whose window loses the keyboard pauses as well, and waits for a click even once it has the
# keyboard back. Closing the window of a paused game ends the program.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gameplay_lib.sh"
source "$(dirname "$0")/pause_lib.sh"
e2e_setup "$1"
e2e_need compare sox
e2e_require_assets
e2e_start_xvfb

audio_bytes() { stat -c %s "$E2E_AUDIO_FILE"; }
# audio_level FROM_BYTE TO_BYTE: the RMS level in dB of that stretch of the disk driver's file.
audio_level() {
  sox -t raw -r 44100 -e signed-integer -b 16 -c 2 "$E2E_AUDIO_FILE" -n \
    trim "$(($1 / 4))s" "$((($2 - $1) / 4))s" stats 2>&1 | awk '/^RMS lev dB/ {print $4}'
}

e2e_start_game_with_disk_audio "$E2E_TMP/sound.raw"
e2e_wait_audio 2 120
e2e_poll 60 gameplay_title_shown || e2e_fail "the title screen did not come"
e2e_focus

e2e_key p
title=$(gameplay_shot title)
title_moves() {
  local now
  now=$(gameplay_shot title-now) || return 1
  (($(gameplay_changed "$title" "$now" $GAMEPLAY_CREDITS_REGION) > 0))
}
e2e_poll 60 title_moves || e2e_fail "P paused the title screen"
if pause_sign_in "$(gameplay_shot title-after)"; then e2e_fail "P on the title screen shows the pause sign"; fi

xdotool windowunmap --sync "$E2E_WINDOW"
# What the device took before the pause plays out within a few of its 23 ms buffers.
sleep 0.5
hidden_from=$(audio_bytes)
sleep 2
hidden_level=$(audio_level "$hidden_from" "$(audio_bytes)")
[[ "$hidden_level" == "-inf" ]] || e2e_fail "the title's music played on while hidden ($hidden_level dB)"
xdotool windowmap --sync "$E2E_WINDOW"
shown_from=$(audio_bytes)
title=$(gameplay_shot title-shown)
e2e_poll 60 title_moves || e2e_fail "the title did not go on when shown again"
two_seconds_more() { (($(audio_bytes) - shown_from >= 2 * 44100 * 4)); }
e2e_poll 60 two_seconds_more || e2e_fail "no sound after the window was mapped again"
shown_level=$(audio_level "$shown_from" "$(audio_bytes)")
awk -v level="$shown_level" 'BEGIN {exit !(level != "-inf" && level > -40)}' ||
  e2e_fail "the title's music did not play on when shown ($shown_level dB)"
echo "the title stopped with its music while hidden and went on when shown"

e2e_focus
e2e_key_down space
e2e_poll 60 gameplay_title_gone || e2e_fail "Space did not start a game"
e2e_key_up space
e2e_key p
e2e_poll 60 pause_sign_shown || e2e_fail "P did not pause the game"
e2e_key space
e2e_poll 60 pause_sign_gone || e2e_fail "Space did not go on with the paused game"
for look in 1 2 3 4 5 6 7 8; do
  shot=$(gameplay_shot going-on)
  (($(gameplay_bullets "$shot" $GAMEPLAY_GUN_COLUMN) == 0)) || e2e_fail "the Space that went on fired"
  sleep 0.2
done
echo "P paused the game and the Space that went on did not fire"

root=$(xwininfo -root | awk '/Window id:/ {print $4}')
xdotool windowfocus "$root"
e2e_poll 60 pause_sign_shown || e2e_fail "a game whose window lost the keyboard did not pause"
e2e_focus
sleep 1
pause_sign_shown || e2e_fail "the game went on when its window got the keyboard back"
xdotool mousemove --window "$E2E_WINDOW" 400 100 click 1
e2e_poll 60 pause_sign_gone || e2e_fail "a click did not go on with the paused game"
echo "losing the keyboard paused the game, and a click went on with it"

e2e_key p
e2e_poll 60 pause_sign_shown || e2e_fail "P did not pause the game again"
e2e_close_window
e2e_wait_exit 60
[[ "$E2E_GAME_STATUS" == 0 ]] || e2e_fail "exit status $E2E_GAME_STATUS after closing a paused game"
[[ ! -s "$E2E_GAME_ERR" ]] || e2e_fail "the program wrote to standard error"
echo "PASS"
