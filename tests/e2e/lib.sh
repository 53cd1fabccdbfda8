# Shared helpers for the end-to-end tests. A test script starts with
#   source "$(dirname "$0")/lib.sh"
#   e2e_setup "$1"          # $1: the build folder, as CTest passes it
# and then drives the real program under its own Xvfb. Everything the helpers start is ended by
# the EXIT trap. Waits poll for what they wait for, with generous time-outs: the machine may be
# busy with other builds, and the OpenGL here is Mesa's software renderer.

set -euo pipefail

E2E_WINDOW_TITLE="Quorvel"
E2E_SKIP=77

# Prints the reason and ends the test as failed.
e2e_fail() {
  echo "FAIL: $*" >&2
  if [[ -n "${E2E_GAME_ERR:-}" && -s "$E2E_GAME_ERR" ]]; then
    echo "--- the program's standard error:" >&2
    cat "$E2E_GAME_ERR" >&2
  fi
  exit 1
}

# Ends the test as skipped (CTest reads exit status 77 as a skip).
e2e_skip() {
  echo "SKIP: $*"
  exit "$E2E_SKIP"
}

e2e_setup() {
  E2E_BUILD=$(cd "${1:?usage: test.sh BUILD_FOLDER}" && pwd)
  E2E_PROGRAM="$E2E_BUILD/quorvel"
  E2E_PROGRAM_ARGS=()
  E2E_WM_CLOSE="$E2E_BUILD/wm_close"
  E2E_XWD_TOOL="$E2E_BUILD/xwd_tool"
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-e2e.XXXXXX")
  E2E_XVFB_PID=""
  E2E_PULSE_PID=""
  E2E_GAME_PID=""
  E2E_GAME_ERR=""
  E2E_WINDOW=""
  # Given to env last before a program of the build: in the sanitizer build that program alone
  # preloads what E2E_SANITIZED_PRELOAD names (see tests/CMakeLists.txt).
  E2E_PRELOAD=()
  if [[ -n "${E2E_SANITIZED_PRELOAD:-}" ]]; then E2E_PRELOAD=(LD_PRELOAD="$E2E_SANITIZED_PRELOAD"); fi
  trap e2e_cleanup EXIT
  [[ -x "$E2E_PROGRAM" ]] || e2e_fail "$E2E_PROGRAM is not built"
}

e2e_cleanup() {
  local status=$?
  if [[ -n "$E2E_GAME_PID" ]] && kill -0 "$E2E_GAME_PID" 2>/dev/null; then
    kill "$E2E_GAME_PID" 2>/dev/null || true
    wait "$E2E_GAME_PID" 2>/dev/null || true
  fi
  # A sanitizer's report fails the test even where the test reads no standard error.
  if [[ -n "$E2E_GAME_ERR" ]] && grep -q 'Sanitizer: ' "$E2E_GAME_ERR" 2>/dev/null; then
    echo "FAIL: a sanitizer reported:" >&2
    cat "$E2E_GAME_ERR" >&2
    status=1
  fi
  local server
  for server in "$E2E_PULSE_PID" "$E2E_XVFB_PID"; do
    [[ -n "$server" ]] || continue
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  done
  rm -rf "$E2E_TMP"
  exit "$status"
}

# e2e_need PROGRAM...: fails unless each program is listed in scripts/dependencies and installed,
# so a test that starts using a new outside program fails on every machine until the list, and
# with it a fresh machine's install, knows the program.
e2e_need() {
  local listed program
  listed=$(bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/list-deps")
  for program in "$@"; do
    awk -v p="$program" '{for (i = 2; i <= NF; i++) if ($i == p) found = 1} END {exit !found}' <<<"$listed" ||
      e2e_fail "$program is used but not listed in scripts/dependencies"
    command -v "$program" >/dev/null || e2e_fail "$program is not installed (bash scripts/install-deps)"
  done
}

# Skips the test while the game's pictures are not built yet.
e2e_require_assets() {
  local folder=${1:-$E2E_BUILD}
  [[ -f "$folder/graphics/background.png" && -f "$folder/graphics/ground.png" ]] ||
    e2e_skip "the game's pictures are not built yet"
}

# e2e_poll SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails after SECONDS.
e2e_poll() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Starts a virtual X server on a free display number and points DISPLAY at it.
# Optional argument: the screen, default 1024x768x24.
e2e_start_xvfb() {
  local screen=${1:-1024x768x24}
  e2e_need Xvfb xdpyinfo xdotool xwininfo xprop xwd
  # The display's helpers are built for this machine only, so a cross build's tests that never
  # show a window do not ask for them.
  for needed in "$E2E_WM_CLOSE" "$E2E_XWD_TOOL"; do
    [[ -x "$needed" ]] || e2e_fail "$needed is not built"
  done
  local number_file="$E2E_TMP/xvfb.display"
  : >"$number_file"
  # -displayfd lets the server pick a free display itself and tell us when it listens.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$number_file" 2>"$E2E_TMP/xvfb.log" &
  E2E_XVFB_PID=$!
  e2e_poll 60 grep -q '[0-9]' "$number_file" || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$(tr -dc '0-9' <"$number_file")"
  e2e_poll 60 xdpyinfo >/dev/null 2>&1 || e2e_fail "Xvfb on $DISPLAY does not answer"
}

# Starts a PulseAudio sound server of the test's own, with no sink yet, as the user's daemon in
# throw-away runtime, configuration and state folders; the programs the test starts afterwards
# (the game with SDL_AUDIODRIVER=pulseaudio, pactl, parec) reach it and no other.
e2e_start_pulseaudio() {
  e2e_need pulseaudio pactl
  local home="$E2E_TMP/pulse"
  mkdir -p "$home/runtime" "$home/config/pulse" "$home/state"
  chmod 700 "$home/runtime"
  # A client that cannot reach this server fails rather than starting one of its own.
  echo "autospawn = no" >"$home/config/pulse/client.conf"
  export XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/config" PULSE_STATE_PATH="$home/state"
  export PULSE_RUNTIME_PATH="$home/runtime/pulse" PULSE_SERVER="unix:$home/runtime/pulse/native"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --realtime=no --high-priority=no \
    --log-target=stderr -L "module-native-protocol-unix auth-anonymous=1" 2>"$home/log" &
  E2E_PULSE_PID=$!
  e2e_pulse_answers() { pactl info >/dev/null 2>&1; }
  e2e_poll 60 e2e_pulse_answers || e2e_fail "PulseAudio did not start: $(cat "$home/log")"
}

# A display name that no server answers on.
e2e_dead_display() {
  local number=900
  while [[ -e "/tmp/.X11-unix/X$number" || -e "/tmp/.X$number-lock" ]]; do number=$((number + 1)); done
  echo ":$number"
}

# e2e_start_game [NAME=VALUE...]: starts the program (E2E_PROGRAM, with the arguments in the
# array E2E_PROGRAM_ARGS) in the background with the given environment (env's -u NAME unsets);
# its output goes to E2E_GAME_OUT and E2E_GAME_ERR. Sound goes to SDL's silent dummy device
# unless the test names another driver, so no machine plays it aloud and a machine without
# sound gives the same output as one with it.
e2e_start_game() {
  E2E_GAME_OUT="$E2E_TMP/game.out"
  E2E_GAME_ERR="$E2E_TMP/game.err"
  SDL_AUDIODRIVER=dummy env "$@" "${E2E_PRELOAD[@]}" "$E2E_PROGRAM" "${E2E_PROGRAM_ARGS[@]}" >"$E2E_GAME_OUT" 2>"$E2E_GAME_ERR" &
  E2E_GAME_PID=$!
}

# e2e_start_game_with_disk_audio FILE: starts the program with SDL's disk driver writing its mix
# to FILE (two channels of 16 bits, 44100 frames a second) and waits for its first frame;
# E2E_AUDIO_START is then the frame of the file that the sound after the first frame starts at.
e2e_start_game_with_disk_audio() {
  E2E_AUDIO_FILE=$1
  e2e_start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_AUDIO_FILE"
  e2e_wait_window
  e2e_wait_drawn
  [[ -f "$E2E_AUDIO_FILE" ]] || e2e_fail "the disk driver wrote no file"
  E2E_AUDIO_START=$(($(stat -c %s "$E2E_AUDIO_FILE") / 4))
}

# e2e_wait_audio SECONDS TIMEOUT: waits until the disk driver has written SECONDS of sound after
# the first frame; it writes at a real device's pace, so the file measures the time played.
e2e_wait_audio() {
  E2E_AUDIO_SECONDS=$1
  local wanted=$(((E2E_AUDIO_START + E2E_AUDIO_SECONDS * 44100) * 4))
  e2e_audio_written() { (($(stat -c %s "$E2E_AUDIO_FILE") >= wanted)) || ! e2e_game_running; }
  e2e_poll "$2" e2e_audio_written && (($(stat -c %s "$E2E_AUDIO_FILE") >= wanted)) ||
    e2e_fail "the disk driver wrote $(stat -c %s "$E2E_AUDIO_FILE") bytes, not $wanted"
}

# e2e_audio_stats: prints sox's figures for the sound that e2e_wait_audio waited for.
e2e_audio_stats() {
  sox -t raw -r 44100 -e signed-integer -b 16 -c 2 "$E2E_AUDIO_FILE" -n \
    trim "${E2E_AUDIO_START}s" "$((E2E_AUDIO_SECONDS * 44100))s" stats 2>&1 || e2e_fail "sox cannot read the sound"
}

e2e_game_running() { kill -0 "$E2E_GAME_PID" 2>/dev/null; }
e2e_game_ended() { ! e2e_game_running; }

# e2e_wait_exit [SECONDS]: waits for the program to end and sets E2E_GAME_STATUS.
e2e_wait_exit() {
  local seconds=${1:-60}
  e2e_poll "$seconds" e2e_game_ended || e2e_fail "the program did not end within $seconds s"
  E2E_GAME_STATUS=0
  wait "$E2E_GAME_PID" || E2E_GAME_STATUS=$?
  E2E_GAME_PID=""
}

# e2e_run_game SECONDS [NAME=VALUE...]: runs the program to its end in the foreground (for
# start-up failures); sets E2E_GAME_STATUS.
e2e_run_game() {
  local seconds=$1
  shift
  e2e_start_game "$@"
  e2e_wait_exit "$seconds"
}

e2e_find_window() {
  E2E_WINDOW=$(xdotool search --name "^${E2E_WINDOW_TITLE}\$" 2>/dev/null | head -n 1)
  [[ -n "$E2E_WINDOW" ]]
}

# e2e_wait_window [SECONDS]: waits for the game's window and sets E2E_WINDOW to its id.
e2e_wait_window() {
  local seconds=${1:-60}
  e2e_poll "$seconds" e2e_window_or_exit || true
  e2e_game_running || e2e_fail "the program ended before its window appeared"
  [[ -n "$E2E_WINDOW" ]] || e2e_fail "no window titled \"$E2E_WINDOW_TITLE\" within $seconds s"
}

e2e_window_or_exit() { e2e_find_window || ! e2e_game_running; }

# Prints "WIDTH HEIGHT" of the game's window.
e2e_window_size() {
  xwininfo -id "$E2E_WINDOW" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'
}

# e2e_screenshot FILE: the game's window as an xwd dump.
e2e_screenshot() {
  xwd -silent -id "$E2E_WINDOW" -out "$1"
}

# Screenshot readers (see tests/e2e/tools/xwd_tool.cpp): coordinates are window pixels.
e2e_pixel() { "$E2E_XWD_TOOL" pixel "$@"; }   # FILE X Y -> "R G B"
e2e_mean() { "$E2E_XWD_TOOL" mean "$@"; }     # FILE X Y W H -> "R G B"
e2e_count() { "$E2E_XWD_TOOL" count "$@"; }   # FILE X Y W H R G B TOLERANCE -> pixel count
e2e_png() { "$E2E_XWD_TOOL" png "$@"; }       # FILE OUT.png

# True once the window shows anything but black (the first frame reached the screen).
e2e_window_drawn() {
  local shot="$E2E_TMP/drawn.xwd"
  e2e_screenshot "$shot" 2>/dev/null || return 1
  local width height
  read -r width height < <("$E2E_XWD_TOOL" size "$shot")
  [[ "$(e2e_mean "$shot" 0 0 "$width" "$height")" != "0 0 0" ]]
}

# e2e_wait_drawn [SECONDS]
e2e_wait_drawn() {
  e2e_poll "${1:-60}" e2e_window_drawn || e2e_fail "the window stayed black"
}

# Gives the game's window the keyboard focus, so that e2e_key reaches it. There is no window
# manager, so the focus is set directly.
e2e_focus() {
  xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
}

# e2e_key KEY...: presses and releases keys (xdotool names: Escape, space, Left, z, f).
e2e_key() { xdotool key --delay 60 "$@"; }
e2e_key_down() { xdotool keydown "$@"; }
e2e_key_up() { xdotool keyup "$@"; }

# Asks the window to close the way a window manager's close button does.
e2e_close_window() {
  "$E2E_WM_CLOSE" "$E2E_WINDOW" || e2e_fail "could not send the close request"
}

# e2e_copy_program FOLDER: the program and its asset folders, copied so that a test can damage
# files without touching the build.
e2e_copy_program() {
  local folder=$1
  mkdir -p "$folder"
  cp "$E2E_BUILD/quorvel" "$folder/"
  local assets
  for assets in graphics sound music; do
    if [[ -d "$E2E_BUILD/$assets" ]]; then cp -r "$E2E_BUILD/$assets" "$folder/"; fi
  done
  E2E_PROGRAM="$folder/quorvel"
}

# e2e_expect_one_line_error PATTERN: the program failed with status 1 and exactly one line on
# standard error that starts with "quorvel: " and matches the extended regular expression.
e2e_expect_one_line_error() {
  local pattern=$1
  [[ "$E2E_GAME_STATUS" == 1 ]] || e2e_fail "exit status $E2E_GAME_STATUS, expected 1"
  local lines
  lines=$(wc -l <"$E2E_GAME_ERR")
  [[ "$lines" == 1 ]] || e2e_fail "$lines lines on standard error, expected one"
  grep -Eq "^quorvel: .*$pattern" "$E2E_GAME_ERR" || e2e_fail "the error line does not match /$pattern/"
}
