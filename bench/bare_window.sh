#!/usr/bin/env bash
# Measures, under Xvfb, what a player feels of the program's speed, and compares its start-up
# with the bare SDL2 + OpenGL program of bare_window.c:
#   - start-up: from exec to the first presented game frame (the program's second buffer swap:
#     the first is the black frame that opens the window), median of RUNS runs each;
#   - pacing: the interval between presented frames of the idle title screen over 10 s (median
#     and 99th percentile), and the CPU it takes, in % of one core.
# Swaps are timed by a tiny preloaded library around SDL_GL_SwapWindow, so the program itself
# carries no measuring code.
# Usage: bash bench/bare_window.sh BUILD_FOLDER [RUNS]
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_setup "$1"
runs=${2:-10}
e2e_require_assets
e2e_start_xvfb

cat >"$E2E_TMP/probe.c" <<'PROBE'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
typedef struct SDL_Window SDL_Window;
void SDL_GL_SwapWindow(SDL_Window* window) {
  static void (*real)(SDL_Window*) = NULL;
  static long swaps = 0;
  if (real == NULL) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(window);
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  FILE* log = fopen(getenv("PROBE_LOG"), "a");
  fprintf(log, "%ld%09ld\n", (long)now.tv_sec, now.tv_nsec);
  fclose(log);
  const char* stop = getenv("PROBE_STOP_AFTER");
  if (stop != NULL && ++swaps >= atol(stop)) _exit(0);
}
PROBE
cc -shared -fPIC -O2 -o "$E2E_TMP/probe.so" "$E2E_TMP/probe.c" -ldl
# shellcheck disable=SC2046
cc -O2 -o "$E2E_TMP/bare_window" "$(dirname "$0")/bare_window.c" $(pkg-config --cflags --libs sdl2)

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# startup PROGRAM SWAPS: milliseconds from exec to the given swap, one run.
startup() {
  local log="$E2E_TMP/swaps.log"
  rm -f "$log"
  local start
  start=$(date +%s%N)
  PROBE_LOG="$log" PROBE_STOP_AFTER="$2" LD_PRELOAD="$E2E_TMP/probe.so" "$1" >/dev/null 2>&1 || true
  echo $((($(tail -n 1 "$log") - start) / 1000))
}

for ((run = 0; run < runs; run++)); do startup "$E2E_PROGRAM" 2; done >"$E2E_TMP/game.us"
for ((run = 0; run < runs; run++)); do startup "$E2E_TMP/bare_window" 1; done >"$E2E_TMP/bare.us"
game=$(median <"$E2E_TMP/game.us")
bare=$(median <"$E2E_TMP/bare.us")
echo "start-up to the first presented frame, median of $runs: quorvel $((game / 1000)).$(((game % 1000) / 100)) ms," \
  "bare SDL2+OpenGL window $((bare / 1000)).$(((bare % 1000) / 100)) ms, ratio $(awk "BEGIN {printf \"%.2f\", $game / $bare}")"

# Pacing of the idle title screen: 2 s to settle, then 10 s measured.
log="$E2E_TMP/pacing.log"
rm -f "$log"
e2e_start_game PROBE_LOG="$log" LD_PRELOAD="$E2E_TMP/probe.so"
e2e_wait_window
e2e_wait_drawn
e2e_poll 30 bash -c "(( \$(wc -l <'$log') >= 120 ))" || e2e_fail "the program presents no frames"
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$E2E_GAME_PID/stat"; }
before_ticks=$(cpu_ticks)
before_lines=$(wc -l <"$log")
before_time=$(date +%s%N)
e2e_poll 30 bash -c "(( \$(date +%s%N) - $before_time >= 10000000000 ))"
after_ticks=$(cpu_ticks)
after_time=$(date +%s%N)
after_lines=$(wc -l <"$log")
e2e_close_window
e2e_wait_exit 60

sed -n "$((before_lines + 1)),${after_lines}p" "$log" |
  awk 'NR > 1 {print ($1 - previous) / 1000} {previous = $1}' | sort -n >"$E2E_TMP/intervals.us"
count=$(wc -l <"$E2E_TMP/intervals.us")
p50=$(awk -v n="$count" 'NR == int((n + 1) / 2) {print}' "$E2E_TMP/intervals.us")
p99=$(awk -v n="$count" 'NR == int(n * 0.99 + 0.999) {print}' "$E2E_TMP/intervals.us")
cpu=$(awk "BEGIN {printf \"%.1f\", 100 * ($after_ticks - $before_ticks) / $ticks_per_second / (($after_time - $before_time) / 1e9)}")
awk "BEGIN {printf \"title screen over 10 s: %d frames, interval median %.2f ms, 99th percentile %.2f ms, CPU %s%% of one core\n\", $count + 1, $p50 / 1000, $p99 / 1000, \"$cpu\"}"
