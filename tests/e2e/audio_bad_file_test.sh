#!/usr/bin/env bash
# A missing or damaged sound or music file stops the start with one line naming the file and the
# fault, exit status 1, whether or not there is a sound device.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_require_assets
[[ -f "$E2E_BUILD/sound/qv_gun_44100_16.wav" && -f "$E2E_BUILD/music/tech.it.ogg" ]] ||
  e2e_skip "the game's sounds are not built yet"
e2e_start_xvfb

check() {
  local what=$1 pattern=$2 driver=$3
  echo "--- $what, SDL_AUDIODRIVER=$driver"
  e2e_run_game 120 SDL_AUDIODRIVER="$driver" SDL_DISKAUDIOFILE="$E2E_TMP/out.raw"
  e2e_expect_one_line_error "$pattern"
  cat "$E2E_GAME_ERR"
}

for driver in disk no_such_driver; do
  e2e_copy_program "$E2E_TMP/missing"
  rm "$E2E_TMP/missing/music/tech.it.ogg"
  check "missing track" "/music/tech\.it\.ogg: cannot open file$" "$driver"

  e2e_copy_program "$E2E_TMP/cut"
  head -c 30 "$E2E_BUILD/sound/qv_gun_44100_16.wav" >"$E2E_TMP/cut/sound/qv_gun_44100_16.wav"
  check "cut effect" "/sound/qv_gun_44100_16\.wav: damaged WAV" "$driver"

  e2e_copy_program "$E2E_TMP/text"
  echo "not music" >"$E2E_TMP/text/music/drink.it.ogg"
  check "text as a track" "/music/drink\.it\.ogg: not a WAV or Ogg Vorbis file$" "$driver"
done
echo "PASS"
