#!/usr/bin/env bash
# The program's memory on the title screen with a real audio thread: SDL's disk driver mixes into
# /dev/null at the device's pace, so the music is decoded as it would be for a speaker. After
# SECONDS (default 15) it prints the peak resident memory (VmHWM), the resident memory then
# (VmRSS) and the CPU the program took, in % of one core.
# Usage: bash bench/title_memory.sh BUILD_FOLDER [SECONDS]
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_setup "$1"
duration=${2:-15}
e2e_require_assets
e2e_start_xvfb

e2e_start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
e2e_wait_window
start_time=$(date +%s%N)
program_seconds_passed() { (($(date +%s%N) - start_time >= duration * 1000000000)); }
e2e_poll $((duration + 60)) program_seconds_passed || e2e_fail "the clock did not move"
ticks=$(awk '{print $14 + $15}' "/proc/$E2E_GAME_PID/stat")
awk -v seconds="$duration" -v ticks="$ticks" -v hz="$(getconf CLK_TCK)" '
  /^VmHWM:/ {hwm = $2} /^VmRSS:/ {rss = $2}
  END {printf "title screen for %d s: peak resident %.1f MiB, resident now %.1f MiB, CPU %.1f s\n",
       seconds, hwm / 1024, rss / 1024, ticks / hz}' "/proc/$E2E_GAME_PID/status"
e2e_close_window
e2e_wait_exit 60
