# Helpers of the pause's end-to-end tests, on top of lib.sh and gameplay_lib.sh: a played game
# started, the paused picture recognised, and a game that must come back from a minute's pause
# still in its first wave.

# The status line's "WAVE 1" and its surroundings, and the two white bars of the pause sign in
# the middle of the picture.
PAUSE_WAVE_REGION="330 570 140 30"
PAUSE_BARS=("370 264 20 72" "410 264 20 72")
# A minute away, then 25 s of play: with the clock standing still the game is still in wave 1,
# which lasts 65 s; with the clock run on it would be in the second 20 s after going on.
PAUSE_AWAY_SECONDS=60
PAUSE_PLAY_SECONDS=25

# The real program with the autopilot at the keys, which starts a game at once and keeps it
# going: a game nobody plays is over within 35 s more often than not, and its status line keeps
# the wave it ended in. PAUSE_WAVE_ONE is a screenshot of the game in wave 1.
pause_start_played_game() {
  e2e_need compare
  e2e_require_assets
  E2E_PROGRAM="$E2E_BUILD/quorvel_autoplay"
  [[ -x "$E2E_PROGRAM" ]] || e2e_fail "$E2E_PROGRAM is not built"
  e2e_start_xvfb
  e2e_start_game
  e2e_wait_window
  e2e_wait_drawn
  e2e_focus
  e2e_poll 60 gameplay_title_gone || e2e_fail "the autopilot did not start a game"
  PAUSE_WAVE_ONE=$(gameplay_shot wave-one)
}

# True when the screenshot shows the pause sign: both bars pure white.
pause_sign_in() {
  local bar
  for bar in "${PAUSE_BARS[@]}"; do
    # shellcheck disable=SC2086
    (($(gameplay_white "$1" $bar) == 20 * 72)) || return 1
  done
}
pause_sign_shown() {
  local shot
  shot=$(gameplay_shot sign-poll) || return 1
  pause_sign_in "$shot"
}
pause_sign_gone() {
  local shot
  shot=$(gameplay_shot sign-poll) || return 1
  ! pause_sign_in "$shot"
}

# pause_expect_dimmed BEFORE PAUSED: the sky of the paused picture is at most half as bright as
# it was before the pause.
pause_expect_dimmed() {
  local before paused
  before=$(e2e_mean "$1" 0 0 800 150 | awk '{print $1 + $2 + $3}')
  paused=$(e2e_mean "$2" 0 0 800 150 | awk '{print $1 + $2 + $3}')
  ((paused * 2 <= before)) || e2e_fail "the paused picture is not dimmed (sky $paused, before $before)"
}

# pause_wait_still SHOT SECONDS: for that long the paused game's picture stays exactly as in SHOT.
pause_wait_still() {
  local first=$1
  local deadline=$((SECONDS + $2))
  while ((SECONDS < deadline)); do
    sleep 5
    local now
    now=$(gameplay_shot still)
    (($(gameplay_changed "$first" "$now" 0 0 800 600) == 0)) || e2e_fail "the paused game moved"
  done
}

# pause_go_on KEY: the key goes on with the paused game, which moves again.
pause_go_on() {
  local paused
  paused=$(gameplay_shot paused)
  e2e_focus
  e2e_key "$1"
  e2e_poll 60 pause_sign_gone || e2e_fail "$1 did not go on with the paused game"
  moved() {
    local now
    now=$(gameplay_shot moved) || return 1
    (($(gameplay_changed "$paused" "$now" $GAMEPLAY_SKY_REGION) > 0))
  }
  e2e_poll 60 moved || e2e_fail "the game did not move after going on"
}

# After PAUSE_PLAY_SECONDS of play the status line still reads "WAVE 1".
pause_expect_wave_one() {
  sleep "$PAUSE_PLAY_SECONDS"
  local shot
  shot=$(gameplay_shot after)
  # shellcheck disable=SC2086
  (($(gameplay_changed "$PAUSE_WAVE_ONE" "$shot" $PAUSE_WAVE_REGION) == 0)) ||
    e2e_fail "the game is no longer in wave 1 ${PAUSE_PLAY_SECONDS} s after going on: its clock ran while paused"
}
