#!/usr/bin/env bash
# How soon the game answers a key, beside bare_window.c in its two orders, under one Xvfb:
#   - picture: key_probe.c presses Space and Escape in turn at random moments and times, on the X
#     server's damage events, the change of the window's pixels where the title's text lies (the
#     title giving way to a game, then coming back); bare_window.c hides and shows its glyphs on
#     the same keys. The bare program reads its keys either right after its sleep to the frame's
#     deadline ("reads late") or before it ("reads early", the order in which the game used to
#     read them). The programs take turns, PRESSES presses each a round, for ROUNDS rounds. While
#     the presses go on, each program's frames shown a second (swap_probe.c), how many of them
#     came less than half a period after the one before (doubled) or more than one and a half
#     periods after it (a frame missed), and its CPU.
#   - sound: in a game with the music switched off, key_probe.c presses Z (fire) at random moments
#     after silence and times the first sample of the gun's sound at SDL's disk driver, whose file
#     is written unbuffered (unbuffered_disk_audio.c), so each device buffer is seen as it is given.
# Each line gives the median, the 90th percentile and the maximum in ms, and the presses that
# showed nothing within 5 s. OTHER_BUILD, when given, is another build of the game measured in
# the same turns (say, one from before a change).
# Usage: bash bench/key_latency.sh BUILD_FOLDER [ROUNDS] [PRESSES] [OTHER_BUILD]
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_setup "$1"
rounds=${2:-4}
presses=${3:-10}
other=${4:+$(cd "$4" && pwd)}
e2e_require_assets
e2e_start_xvfb

bench=$(dirname "$0")
cc -O2 -o "$E2E_TMP/key_probe" "$bench/key_probe.c" -lXtst -lXdamage -lX11
cc -shared -fPIC -O2 -o "$E2E_TMP/probe.so" "$bench/swap_probe.c" -ldl
cc -shared -fPIC -O2 -o "$E2E_TMP/unbuffered_disk_audio.so" "$bench/unbuffered_disk_audio.c" -ldl
# shellcheck disable=SC2046
cc -O2 -o "$E2E_TMP/bare_window" "$bench/bare_window.c" $(pkg-config --cflags --libs sdl2)

# Where each program draws what the keys change: three lines of the title's help text, and the
# bare program's rows of glyphs.
game_area=(306 288 200 56)
bare_area=(260 290 280 36)

# A key left down would reach the next program as it starts (an Escape would end the game).
let_keys_go() { xdotool keyup space Escape z m; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# picture_round NAME PROGRAM ARGUMENTS...: one round of presses; appends the latencies (us) to
# NAME.us and "frames seconds cpu_ticks" to NAME.load.
picture_round() {
  local name=$1 program=$2
  local swaps="$E2E_TMP/$name.swaps"
  rm -f "$swaps"
  let_keys_go
  SDL_AUDIODRIVER=dummy PROBE_LOG="$swaps" LD_PRELOAD="$E2E_TMP/probe.so" "$program" "${@:3}" \
    >/dev/null 2>"$E2E_TMP/$name.err" &
  local pid=$! title="Quorvel" area=("${game_area[@]}")
  if [[ "$name" == bare* ]]; then title="Quorvel bare window" area=("${bare_area[@]}"); fi
  local window=""
  find_window() { window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1) && [[ -n "$window" ]] && viewable "$window"; }
  # Generous waits: on a machine busy with builds a start can take tens of seconds.
  e2e_poll 120 find_window || e2e_fail "$name shows no window: $(cat "$E2E_TMP/$name.err")"
  e2e_poll 120 bash -c "(( \$(wc -l <'$swaps' 2>/dev/null || echo 0) >= 60 ))" ||
    e2e_fail "$name presents no frames: $(cat "$E2E_TMP/$name.err")"
  local ticks_before frames_before before
  ticks_before=$(cpu_ticks "$pid")
  frames_before=$(wc -l <"$swaps")
  before=$(date +%s%N)
  "$E2E_TMP/key_probe" picture "$window" "$presses" "${area[@]}" >>"$E2E_TMP/$name.us" || true
  local frames_after
  frames_after=$(wc -l <"$swaps")
  # Frames shown less than half a period after the one before (doubled) or more than one and a
  # half periods after it (one missed).
  local uneven
  uneven=$(sed -n "$((frames_before + 1)),${frames_after}p" "$swaps" |
    awk 'NR > 1 {gap = ($1 - previous) / 1e6; if (gap < 8.33) short++; if (gap > 25) long++} {previous = $1}
         END {print short + 0, long + 0}')
  echo "$((frames_after - frames_before)) $((($(date +%s%N) - before) / 1000)) $(($(cpu_ticks "$pid") - ticks_before)) $uneven" \
    >>"$E2E_TMP/$name.load"
  kill "$pid"
  wait "$pid" || true
}

# sound_round NAME PROGRAM: one round of presses of the fire key in a game without music.
sound_round() {
  local name=$1
  local audio="$E2E_TMP/$name.raw"
  rm -f "$audio"
  let_keys_go
  E2E_PROGRAM=$2
  E2E_PROGRAM_ARGS=()
  e2e_start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" LD_PRELOAD="$E2E_TMP/unbuffered_disk_audio.so"
  e2e_wait_window
  e2e_wait_drawn
  e2e_poll 60 bash -c "[[ -s '$audio' ]]" || e2e_fail "$name writes no sound"
  e2e_focus
  e2e_key m space
  "$E2E_TMP/key_probe" sound "$E2E_WINDOW" "$presses" "$audio" >>"$E2E_TMP/$name.us" || true
  e2e_close_window
  e2e_wait_exit 60
}

# summary LABEL NAME: the line of figures for NAME's presses.
summary() {
  local label=$1 file="$E2E_TMP/$2.us"
  local timeouts
  timeouts=$(grep -c timeout "$file" || true)
  grep -v timeout "$file" | sort -n | awk -v label="$label" -v timeouts="$timeouts" '
    {v[NR] = $1 / 1000}
    END {printf "%s: %d presses, median %.1f ms, p90 %.1f ms, max %.1f ms, %d without an answer", label, NR,
         v[int((NR + 1) / 2)], v[int(NR * 0.9 + 0.999)], v[NR], timeouts}'
  if [[ -f "$E2E_TMP/$2.load" ]]; then
    awk -v hz="$(getconf CLK_TCK)" '{f += $1; us += $2; t += $3; short += $4; long += $5}
      END {printf "; %.1f frames/s (%d doubled, %d missed), CPU %.1f %%", f / (us / 1e6), short, long,
           100 * t / hz / (us / 1e6)}' "$E2E_TMP/$2.load"
  fi
  echo
}

for ((round = 0; round < rounds; round++)); do
  if [[ -n "$other" ]]; then picture_round other "$other/quorvel"; fi
  picture_round game "$E2E_BUILD/quorvel"
  picture_round bare_late "$E2E_TMP/bare_window"
  picture_round bare_early "$E2E_TMP/bare_window" --read-early
done
for ((round = 0; round < rounds; round++)); do
  sound_round game_sound "$E2E_BUILD/quorvel"
  if [[ -n "$other" ]]; then sound_round other_sound "$other/quorvel"; fi
done

echo "key to picture, $rounds rounds of $presses presses, programs in turn (load: $(uptime | sed 's/.*load average: //'))"
summary "  quorvel" game
if [[ -n "$other" ]]; then summary "  quorvel of $other" other; fi
summary "  bare, reads late" bare_late
summary "  bare, reads early" bare_early
echo "key to the first sample of its sound at the device"
summary "  quorvel" game_sound
if [[ -n "$other" ]]; then summary "  quorvel of $other" other_sound; fi
