# Helpers of the tests of the installed game, on top of lib.sh and gameplay_lib.sh.

# installed_plays PROGRAM: starts PROGRAM from a working directory that has nothing of the game
# in it, waits for its title screen and leaves with Escape. Xvfb must be running.
installed_plays() {
  local elsewhere="$E2E_TMP/elsewhere"
  mkdir -p "$elsewhere"
  E2E_PROGRAM=$1
  E2E_PROGRAM_ARGS=()
  pushd "$elsewhere" >/dev/null
  e2e_start_game
  popd >/dev/null
  e2e_wait_window
  e2e_wait_drawn
  e2e_poll 60 gameplay_title_shown || e2e_fail "$1 did not reach its title screen"
  gameplay_quit_from_title
}

# installed_without_data PROGRAM: a copy of PROGRAM alone in BIN/ with no data beside it or in
# ../share/quorvel says so in one line naming both places and ends with status 1.
installed_without_data() {
  local lonely="$E2E_TMP/lonely"
  mkdir -p "$lonely/bin"
  cp "$1" "$lonely/bin/"
  E2E_PROGRAM="$lonely/bin/$(basename "$1")"
  E2E_PROGRAM_ARGS=()
  e2e_run_game 60
  e2e_expect_one_line_error "neither in $lonely/bin nor in $lonely/share/quorvel\$"
}
