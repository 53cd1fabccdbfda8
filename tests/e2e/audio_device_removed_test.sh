#!/usr/bin/env bash
# The sound device taken away from the real program mid-game, on a sound server of the test's own:
# PulseAudio with null sinks, whose monitors record what reaches them. The game plays the title's
# music throughout and never stops for its device:
#   - the sink in use is removed while another remains: the music goes on in the other one;
#   - the server drops the game's stream, as a device that fails does: SDL says that the device
#     went away, and the game opens the default device again and plays on there;
#   - the last sink is removed: one line says so and the game plays on silently;
#   - a sink is added: the music goes on in it, from the same mixer, without another line.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_require_assets
e2e_need sox pacmd parec
e2e_start_xvfb
e2e_start_pulseaudio

sink_index() { pactl list short sinks | awk -v name="$1" '$2 == name {print $1}'; }
add_sink() { pactl load-module module-null-sink "sink_name=$1" >/dev/null || e2e_fail "cannot add the sink $1"; }
remove_sink() {
  local module
  module=$(pactl list short modules | awk -v name="sink_name=$1" '$2 == "module-null-sink" && $3 == name {print $1}')
  [[ -n "$module" ]] || e2e_fail "no sink $1 to remove"
  pactl unload-module "$module"
}
# The game's stream, the server's one playback stream: "INDEX SINK_INDEX", or nothing.
game_stream() { pactl list short sink-inputs | awk '{print $1, $2}'; }
# stream_on SINK [NOT_STREAM]: the game's stream plays on the sink (and is another than NOT_STREAM).
stream_on() {
  local stream sink
  read -r stream sink < <(game_stream) || return 1
  [[ "$sink" == "$(sink_index "$1")" && "$stream" != "${2:-}" ]]
}
# expect_sound SINK: a second recorded from the sink's monitor holds the title's music.
expect_sound() {
  local record="$E2E_TMP/$1.raw"
  : >"$record"
  parec -d "$1.monitor" --raw --format=s16le --rate=44100 --channels=2 >"$record" &
  local recorder=$!
  recorded() { (($(stat -c %s "$record") >= 44100 * 4)); }
  e2e_poll 60 recorded || e2e_fail "nothing could be recorded from the sink $1"
  kill "$recorder"
  wait "$recorder" 2>/dev/null || true
  local rms_db
  rms_db=$(sox -t raw -r 44100 -e signed-integer -b 16 -c 2 "$record" -n trim 0 44100s stats 2>&1 |
    awk '/^RMS lev dB/ {print $4}')
  awk -v rms="$rms_db" 'BEGIN {exit !(rms != "-inf" && rms > -40)}' ||
    e2e_fail "the sink $1 got no music from the game (RMS $rms_db dB)"
  echo "the sink $1 plays the game's music (RMS $rms_db dB)"
}
expect_quiet() { [[ ! -s "$E2E_GAME_ERR" ]] || e2e_fail "the program wrote to standard error: $1"; }

add_sink first
add_sink second
pactl set-default-sink first
e2e_start_game SDL_AUDIODRIVER=pulseaudio
e2e_wait_window
e2e_wait_drawn
e2e_poll 60 stream_on first || e2e_fail "the game plays no sound on the sink first: $(game_stream)"
expect_sound first

remove_sink first
e2e_poll 60 stream_on second || e2e_fail "the game's sound did not move to the sink second: $(game_stream)"
expect_sound second
expect_quiet "after its sink was removed while another remained"

# pactl cannot drop a stream; pacmd, which talks to the server's command line, can.
pactl load-module module-cli-protocol-unix >/dev/null
read -r dropped _ < <(game_stream)
pacmd kill-sink-input "$dropped" >/dev/null
e2e_poll 60 stream_on second "$dropped" || e2e_fail "the game did not open the default device again: $(game_stream)"
expect_sound second
expect_quiet "after it opened the default device again"

remove_sink second
said_gone() { [[ -s "$E2E_GAME_ERR" ]] || ! e2e_game_running; }
e2e_poll 60 said_gone || true
e2e_game_running || e2e_fail "the program ended when its last sound device went away"
grep -Eq '^quorvel: the sound device went away and there is no other \(.+\): playing silently$' "$E2E_GAME_ERR" ||
  e2e_fail "unexpected line: $(cat "$E2E_GAME_ERR")"
echo "without a sound device the game says: $(cat "$E2E_GAME_ERR")"

add_sink third
e2e_poll 60 stream_on third || e2e_fail "the game plays no sound on the sink added: $(game_stream)"
expect_sound third

e2e_focus
e2e_key Escape
e2e_wait_exit 60
[[ "$E2E_GAME_STATUS" == 0 ]] || e2e_fail "exit status $E2E_GAME_STATUS after Escape"
lines=$(wc -l <"$E2E_GAME_ERR")
[[ "$lines" == 1 ]] || e2e_fail "$lines lines on standard error, expected one"
echo "PASS"
