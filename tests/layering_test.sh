#!/usr/bin/env bash
# Keeps the layers of the source tree apart: the game and the platform interface know no SDL,
# OpenGL or decoder library, and nothing below the shell reaches up into it or into the replays:
# only the program entries in programs/ join the game to a platform. Of what ships, only the replay
# checker plays on the headless test platform; the tests and benchmarks may.
set -euo pipefail
cd "${1:?usage: layering_test.sh SOURCE_FOLDER}/src"

status=0
report() {
  echo "FAIL: $1:" >&2
  echo "$2" >&2
  status=1
}

core_files=$(find shell entities aircraft ground sound -name '*.[ch]*'; ls platform/*.h platform/*.cpp)
library_includes=$(grep -nE '#include [<"](SDL|GL/|GLES|png|zlib|ft2build|freetype|vorbis|ogg)' $core_files || true)
[[ -z "$library_includes" ]] || report "the game includes a platform library" "$library_includes"

upward_includes=$(grep -rnE '#include "(shell|replay)/' entities aircraft ground sound platform || true)
[[ -z "$upward_includes" ]] || report "a layer below the shell includes it or the replays" "$upward_includes"

headless_includes=$(grep -rlE '#include "platform/headless/' . | grep -vE '^\./(platform/headless/|replay/replay_check\.cpp$)' || true)
[[ -z "$headless_includes" ]] || report "only the replay checker may include the headless platform" "$headless_includes"

# A target that links the headless platform: `target_link_libraries(TARGET ... quorvel_headless`.
headless_links=$(grep -nE 'target_link_libraries\([^ ]+ [^)]*quorvel_headless' ../CMakeLists.txt \
  $(find . -name CMakeLists.txt) | grep -vE '\((quorvel_headless|quorvel_replay_check) ' || true)
[[ -z "$headless_links" ]] || report "only the replay checker may link the headless platform" "$headless_links"

exit "$status"
