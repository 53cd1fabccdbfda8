#!/usr/bin/env bash
# Keeps the layers of the source tree apart: the game and the platform interface know no SDL,
# OpenGL or decoder library, and nothing below the shell reaches up into it (only a platform's
# program entry starts the game through the shell).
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

shell_includes=$(grep -rnE '#include "shell/' entities aircraft ground sound platform --exclude=main.cpp || true)
[[ -z "$shell_includes" ]] || report "a layer below the shell includes it" "$shell_includes"

exit "$status"
