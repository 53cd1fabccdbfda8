#!/usr/bin/env bash
# What the program costs while it is used, under Xvfb: for 60 s of the title screen (quorvel) and
# 60 s of a game played by the autopilot (quorvel_autoplay, the same program with the headless
# player at the keys), the CPU in % of one core, the resident memory (mean and peak of one
# sample a second) and the interval between presented frames (median and 99th percentile).
# Frames are timed by swap_probe.c, preloaded, so neither program carries measuring code.
# Usage: bash bench/gameplay_figures.sh BUILD_FOLDER [SECONDS]
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_setup "$1"
seconds=${2:-60}
e2e_require_assets
[[ -x "$E2E_BUILD/quorvel_autoplay" ]] || e2e_fail "$E2E_BUILD/quorvel_autoplay is not built"
e2e_start_xvfb

cc -shared -fPIC -O2 -o "$E2E_TMP/probe.so" "$(dirname "$0")/swap_probe.c" -ldl

# measure LABEL PROGRAM: runs PROGRAM, lets it settle for 2 s, measures for `seconds`, closes it.
measure() {
  local label=$1
  local log="$E2E_TMP/$label.swaps"
  E2E_PROGRAM=$2
  rm -f "$log"
  e2e_start_game PROBE_LOG="$log" LD_PRELOAD="$E2E_TMP/probe.so"
  e2e_wait_window
  e2e_wait_drawn
  e2e_poll 30 bash -c "(( \$(wc -l <'$log') >= 120 ))" || e2e_fail "$label presents no frames"
  local ticks_per_second before_ticks before_lines before_time after_ticks after_lines after_time
  ticks_per_second=$(getconf CLK_TCK)
  before_ticks=$(awk '{print $14 + $15}' "/proc/$E2E_GAME_PID/stat")
  before_lines=$(wc -l <"$log")
  before_time=$(date +%s%N)
  : >"$E2E_TMP/$label.rss"
  while (($(date +%s%N) - before_time < seconds * 1000000000)); do
    awk '/^VmRSS:/ {print $2}' "/proc/$E2E_GAME_PID/status" >>"$E2E_TMP/$label.rss"
    sleep 1
  done
  after_ticks=$(awk '{print $14 + $15}' "/proc/$E2E_GAME_PID/stat")
  after_time=$(date +%s%N)
  after_lines=$(wc -l <"$log")
  e2e_close_window
  e2e_wait_exit 60

  sed -n "$((before_lines + 1)),${after_lines}p" "$log" |
    awk 'NR > 1 {print ($1 - previous) / 1000} {previous = $1}' | sort -n >"$E2E_TMP/$label.intervals"
  local count p50 p99 cpu rss_mean rss_peak
  count=$(wc -l <"$E2E_TMP/$label.intervals")
  p50=$(awk -v n="$count" 'NR == int((n + 1) / 2) {print}' "$E2E_TMP/$label.intervals")
  p99=$(awk -v n="$count" 'NR == int(n * 0.99 + 0.999) {print}' "$E2E_TMP/$label.intervals")
  cpu=$(awk "BEGIN {printf \"%.1f\", 100 * ($after_ticks - $before_ticks) / $ticks_per_second / (($after_time - $before_time) / 1e9)}")
  rss_mean=$(awk '{s += $1} END {printf "%.1f", s / NR / 1024}' "$E2E_TMP/$label.rss")
  rss_peak=$(sort -n "$E2E_TMP/$label.rss" | tail -n 1 | awk '{printf "%.1f", $1 / 1024}')
  awk "BEGIN {printf \"%s over %d s: %d frames, interval median %.2f ms, 99th percentile %.2f ms, CPU %s%% of one core, resident memory mean %s MiB, peak %s MiB\n\", \"$label\", $seconds, $count + 1, $p50 / 1000, $p99 / 1000, \"$cpu\", \"$rss_mean\", \"$rss_peak\"}"
}

measure "title screen" "$E2E_BUILD/quorvel"
measure "autopilot game" "$E2E_BUILD/quorvel_autoplay"
