#!/usr/bin/env bash
# What the game costs beside bare_window.c, a bare SDL2 + OpenGL program that draws the title
# screen's work (sky, ground strip, 70 alpha-tested glyphs) at 60 frames a second. Under one
# Xvfb, in one run:
#   - start-up: from exec to the first presented title frame, median of RUNS runs each;
#   - start-up as a player sees it: from exec until the window is on the screen, found by its
#     name as the X server maps it (map_watch.c), median of RUNS runs each, and in the same runs
#     how long the window was on the screen before its first frame was presented (both programs
#     map their window with their first frame);
#   - the title screen, and then a game played by the autopilot from wave 5, each running at the
#     same time as a fresh bare program: CPU in % of one core over 10 s after 3 s of warm-up,
#     peak resident memory, and the game's frame interval (median and 99th percentile);
#   - the title screen with its window unmapped: frames presented and CPU over 10 s.
# Each line ends with the game's figure as a ratio of (or difference from) the bare program's.
# Frames are timed by swap_probe.c, preloaded, so neither program carries measuring code.
# Usage: bash bench/bare_window.sh BUILD_FOLDER [RUNS]
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_setup "$1"
runs=${2:-10}
e2e_require_assets
[[ -x "$E2E_BUILD/quorvel_autoplay" ]] || e2e_fail "$E2E_BUILD/quorvel_autoplay is not built"
# Wide enough for the two windows side by side: an X server without backing store loses what a
# window above covers, and the screenshots that wait for the game's first frame would see black.
e2e_start_xvfb 2400x640x24

cc -shared -fPIC -O2 -o "$E2E_TMP/probe.so" "$(dirname "$0")/swap_probe.c" -ldl
cc -O2 -o "$E2E_TMP/map_watch" "$(dirname "$0")/map_watch.c" -lX11
# shellcheck disable=SC2046
cc -O2 -o "$E2E_TMP/bare_window" "$(dirname "$0")/bare_window.c" $(pkg-config --cflags --libs sdl2)
game="$E2E_BUILD/quorvel"

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_mib() { awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }
# Waits until SECONDS have passed since the time (ns) given.
wait_since() { e2e_poll $(($2 + 30)) bash -c "(( \$(date +%s%N) - $1 >= $2 * 1000000000 ))"; }

# startup PROGRAM SWAPS: microseconds from exec to the given swap, one run.
startup() {
  local log="$E2E_TMP/startup.log"
  rm -f "$log"
  local start
  start=$(date +%s%N)
  SDL_AUDIODRIVER=dummy PROBE_LOG="$log" PROBE_STOP_AFTER="$2" LD_PRELOAD="$E2E_TMP/probe.so" "$1" >/dev/null 2>&1 || true
  echo $((($(tail -n 1 "$log") - start) / 1000))
}

for ((run = 0; run < runs; run++)); do
  startup "$game" 1 >>"$E2E_TMP/game.us"
  startup "$E2E_TMP/bare_window" 1 >>"$E2E_TMP/bare.us"
done
game_us=$(median <"$E2E_TMP/game.us")
bare_us=$(median <"$E2E_TMP/bare.us")
awk "BEGIN {printf \"start-up to the first title frame, median of $runs: quorvel %.1f ms, bare %.1f ms, difference %+.1f ms\n\", \
  $game_us / 1000, $bare_us / 1000, ($game_us - $bare_us) / 1000}"

# appearance PROGRAM NAME: microseconds from exec until the window named NAME is mapped, one run,
# and after it on the same line the microseconds from then until the first frame was presented.
# map_watch sleeps on the X server's events, so the watching takes nothing from the program.
appearance() {
  local log="$E2E_TMP/appearance.log" seen_file="$E2E_TMP/seen"
  rm -f "$log"
  "$E2E_TMP/map_watch" "$2" >"$seen_file" &
  local watcher=$!
  e2e_poll 60 grep -q ready "$seen_file" || e2e_fail "map_watch did not start"
  local start
  start=$(date +%s%N)
  SDL_AUDIODRIVER=dummy PROBE_LOG="$log" LD_PRELOAD="$E2E_TMP/probe.so" "$1" >/dev/null 2>&1 &
  local pid=$!
  e2e_poll 60 bash -c "(( \$(wc -l <'$seen_file') == 2 ))" || e2e_fail "no window named \"$2\" within 60 s"
  wait "$watcher"
  local seen=$(($(tail -n 1 "$seen_file") * 1000))
  e2e_poll 60 bash -c "[[ -s '$log' ]]" || e2e_fail "$1 presents no frame"
  kill "$pid"
  wait "$pid" || true
  echo "$(((seen - start) / 1000)) $((($(head -n 1 "$log") - seen) / 1000))"
}

for ((run = 0; run < runs; run++)); do
  appearance "$game" "$E2E_WINDOW_TITLE" >>"$E2E_TMP/game_window.us"
  appearance "$E2E_TMP/bare_window" "Quorvel bare window" >>"$E2E_TMP/bare_window.us"
done
game_us=$(cut -d ' ' -f 1 "$E2E_TMP/game_window.us" | median)
bare_us=$(cut -d ' ' -f 1 "$E2E_TMP/bare_window.us" | median)
awk "BEGIN {printf \"start-up to the window on the screen, median of $runs: quorvel %.1f ms, bare %.1f ms, difference %+.1f ms\n\", \
  $game_us / 1000, $bare_us / 1000, ($game_us - $bare_us) / 1000}"
game_us=$(cut -d ' ' -f 2 "$E2E_TMP/game_window.us" | median)
bare_us=$(cut -d ' ' -f 2 "$E2E_TMP/bare_window.us" | median)
awk "BEGIN {printf \"window on the screen before its first frame, median of $runs: quorvel %.1f ms, bare %.1f ms\n\", \
  $game_us / 1000, $bare_us / 1000}"

# intervals LOG FIRST_LINE LAST_LINE: "median p99" in ms of the frame intervals in those lines.
intervals() {
  sed -n "$2,$3p" "$1" | awk 'NR > 1 {print ($1 - previous) / 1000} {previous = $1}' | sort -n >"$E2E_TMP/intervals"
  local count
  count=$(wc -l <"$E2E_TMP/intervals")
  awk -v n="$count" 'NR == int((n + 1) / 2) {p50 = $1} NR == int(n * 0.99 + 0.999) {p99 = $1}
    END {printf "%.2f %.2f", p50 / 1000, p99 / 1000}' "$E2E_TMP/intervals"
}

# side_by_side LABEL PROGRAM [ARGUMENTS...]: the game and a bare program at the same time.
side_by_side() {
  local label=$1
  E2E_PROGRAM=$2
  E2E_PROGRAM_ARGS=("${@:3}")
  local log="$E2E_TMP/game.swaps"
  local bare_log="$E2E_TMP/bare.swaps"
  rm -f "$log" "$bare_log"
  PROBE_LOG="$bare_log" LD_PRELOAD="$E2E_TMP/probe.so" "$E2E_TMP/bare_window" 0 0 &
  local bare_pid=$!
  e2e_start_game PROBE_LOG="$log" LD_PRELOAD="$E2E_TMP/probe.so"
  e2e_wait_window
  e2e_wait_drawn
  e2e_poll 60 bash -c "[[ -s '$bare_log' ]]" || e2e_fail "the bare program presents no frames"
  local start
  start=$(date +%s%N)
  wait_since "$start" 3
  local ticks=$(($(getconf CLK_TCK)))
  local game_before bare_before first_line before
  game_before=$(cpu_ticks "$E2E_GAME_PID")
  bare_before=$(cpu_ticks "$bare_pid")
  first_line=$(($(wc -l <"$log") + 1))
  before=$(date +%s%N)
  wait_since "$before" 10
  local game_after bare_after last_line after
  game_after=$(cpu_ticks "$E2E_GAME_PID")
  bare_after=$(cpu_ticks "$bare_pid")
  last_line=$(wc -l <"$log")
  after=$(date +%s%N)
  local game_peak bare_peak pacing
  game_peak=$(peak_mib "$E2E_GAME_PID")
  bare_peak=$(peak_mib "$bare_pid")
  pacing=$(intervals "$log" "$first_line" "$last_line")
  local game_cpu bare_cpu
  game_cpu=$(awk "BEGIN {printf \"%.1f\", 100 * ($game_after - $game_before) / $ticks / (($after - $before) / 1e9)}")
  bare_cpu=$(awk "BEGIN {printf \"%.1f\", 100 * ($bare_after - $bare_before) / $ticks / (($after - $before) / 1e9)}")
  echo "$label, CPU: quorvel $game_cpu %, bare $bare_cpu %, ratio $(ratio "$game_cpu" "$bare_cpu")"
  echo "$label, peak memory: quorvel $game_peak MiB, bare $bare_peak MiB, difference" \
    "$(awk "BEGIN {printf \"%+.1f\", $game_peak - $bare_peak}") MiB"
  echo "$label, frame interval: median ${pacing% *} ms, 99th percentile ${pacing#* } ms"
  if [[ "$label" == "title screen" ]]; then hidden "$log"; fi
  kill "$bare_pid"
  wait "$bare_pid" || true
  e2e_close_window
  e2e_wait_exit 60
}

# hidden LOG: the running game with its window unmapped, 1 s to settle and 10 s measured.
hidden() {
  xdotool windowunmap --sync "$E2E_WINDOW"
  local settle
  settle=$(date +%s%N)
  wait_since "$settle" 1
  local ticks=$(($(getconf CLK_TCK)))
  local before_ticks before_lines before after_ticks after_lines after
  before_ticks=$(cpu_ticks "$E2E_GAME_PID")
  before_lines=$(wc -l <"$1")
  before=$(date +%s%N)
  wait_since "$before" 10
  after_ticks=$(cpu_ticks "$E2E_GAME_PID")
  after_lines=$(wc -l <"$1")
  after=$(date +%s%N)
  xdotool windowmap --sync "$E2E_WINDOW"
  echo "title screen, window unmapped: $((after_lines - before_lines)) frames presented in 10 s," \
    "CPU $(awk "BEGIN {printf \"%.1f\", 100 * ($after_ticks - $before_ticks) / $ticks / (($after - $before) / 1e9)}") %"
}

side_by_side "title screen" "$game"
side_by_side "autopilot game from wave 5" "$E2E_BUILD/quorvel_autoplay" --wave 5
