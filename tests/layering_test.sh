#!/usr/bin/env bash
# Keeps the layers of the source tree apart. The game calls the platform only through the interface
# at the top of platform/, which knows no SDL, OpenGL or decoder library; nothing behind that seam
# knows the game; nothing below the shell reaches up into it or into the replays; only the programs
# in programs/ join the game to a platform. Of what ships, only the replay checker plays on the
# headless test platform; the tests and benchmarks may.
set -euo pipefail
cd "${1:?usage: layering_test.sh SOURCE_FOLDER}/src"

status=0
report() {
  echo "FAIL: $1:" >&2
  echo "$2" >&2
  status=1
}

game_folders=(shell entities aircraft ground sound)
core_files=$(find "${game_folders[@]}" -name '*.[ch]*'; ls platform/*.h platform/*.cpp)
library_includes=$(grep -nE '#include [<"](SDL|GL/|GLES|png|zlib|ft2build|freetype|vorbis|ogg)' $core_files || true)
[[ -z "$library_includes" ]] || report "the game includes a platform library" "$library_includes"

behind_the_seam=$(grep -rnE '#include "platform/[^"]*/' "${game_folders[@]}" || true)
[[ -z "$behind_the_seam" ]] || report "the game includes more of the platform than its interface" "$behind_the_seam"

game_in_platform=$(grep -rnE '#include "(entities|aircraft|ground|sound|shell|replay|programs)/' platform || true)
[[ -z "$game_in_platform" ]] || report "the platform includes the game" "$game_in_platform"

# The page program sets the web platform's hooks; the platform's scripts never name it.
page_in_platform=$(grep -nE 'QuorvelPage' platform/web/*.js platform/web/*.cpp || true)
[[ -z "$page_in_platform" ]] || report "the web platform names the page program" "$page_in_platform"

upward_includes=$(grep -rnE '#include "(shell|replay|programs)/' entities aircraft ground sound || true)
[[ -z "$upward_includes" ]] || report "a layer below the shell includes it or the replays" "$upward_includes"

headless_includes=$(grep -rlE '#include "platform/headless/' . | grep -vE '^\./(platform/headless/|replay/replay_check\.cpp$)' || true)
[[ -z "$headless_includes" ]] || report "only the replay checker may include the headless platform" "$headless_includes"

# A target that links the headless platform: `target_link_libraries(TARGET ... quorvel_headless`.
headless_links=$(grep -nE 'target_link_libraries\([^ ]+ [^)]*quorvel_headless' ../CMakeLists.txt \
  $(find . -name CMakeLists.txt) | grep -vE '\((quorvel_headless|quorvel_replay_check) ' || true)
[[ -z "$headless_links" ]] || report "only the replay checker may link the headless platform" "$headless_links"

# The decoders, every backend and the fuzzers build without the game.
game_links=$(grep -nE 'target_link_libraries\([^ ]+ [^)]*quorvel_core' $(find platform -name CMakeLists.txt) \
  ../fuzz/CMakeLists.txt || true)
[[ -z "$game_links" ]] || report "a platform library or a fuzzer links the game" "$game_links"

exit "$status"
