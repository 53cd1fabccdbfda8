#!/usr/bin/env bash
# What scripts/play installs on a fresh machine against what the game's build really reads: every
# header, library and compiler file that building the game and its assets used must come from a
# package of the [play] list or one they depend on, and every development package listed there
# must be read by that build.
set -euo pipefail
source_folder=${1:?usage: play_dependencies_test.sh SOURCE_FOLDER BUILD_FOLDER}
build=${2:?usage: play_dependencies_test.sh SOURCE_FOLDER BUILD_FOLDER}

# The compiler's dependency files and link lines of everything but the tests, benchmarks and
# fuzzers, which scripts/play does not build.
game_steps=$(find "$build" \( -path "$build/tests" -o -path "$build/bench" -o -path "$build/fuzz" \) -prune -o \
  \( -name '*.o.d' -o -name link.txt \) -print)
if [[ -z "$game_steps" ]]; then
  echo "SKIP: $build is not built yet"
  exit 77
fi
used_files=$(xargs cat <<<"$game_steps" | tr ' \\' '\n\n' | grep -E '^/usr/(include|lib)/' |
  xargs realpath -s -m | sort -u)
owners=$(xargs dpkg -S <<<"$used_files" 2>&1 || true)
if grep -q '^dpkg-query: ' <<<"$owners"; then
  echo "FAIL: the game's build reads files that no package owns:" >&2
  grep '^dpkg-query: ' <<<"$owners" >&2
  exit 1
fi
used_packages=$(sed 's/: .*//; s/, /\n/g' <<<"$owners" | sed 's/:.*//' | sort -u)

listed=$(bash "$source_folder/scripts/list-deps" play | awk '{print $1}' | sort -u)
# Every package that installing the list brings, with what it depends on, resolved among the
# packages installed here (an alternative or a virtual package counts as whichever is installed).
installed=$(dpkg-query -W -f='${Package}\t${Provides}\t${Pre-Depends}, ${Depends}\n' | awk -F'\t' -v listed="$listed" '
  function names(field, list,   parts, n, i) {
    gsub(/\([^)]*\)|:[a-z0-9]+/, "", field)
    gsub(/[|,]/, " ", field)
    return split(field, list, " ")
  }
  {
    depends[$1] = $3
    n = names($2, provided)
    for (i = 1; i <= n; i++) providers[provided[i]] = providers[provided[i]] " " $1
  }
  END {
    n = split(listed, queue, "\n")
    for (head = 1; head <= n; head++) {
      package = queue[head]
      if (package in seen) continue
      seen[package] = 1
      if (package in depends) print package
      count = names((package in depends ? depends[package] : "") (package in providers ? providers[package] : ""), next_ones)
      for (i = 1; i <= count; i++) queue[++n] = next_ones[i]
    }
  }' | sort)

status=0
missing=$(comm -23 <(echo "$used_packages") <(echo "$installed"))
if [[ -n "$missing" ]]; then
  echo "FAIL: the game's build reads files of packages that scripts/play does not install:" >&2
  echo "$missing" >&2
  status=1
fi
unused=$(comm -23 <(grep -- '-dev$' <<<"$listed") <(echo "$used_packages"))
if [[ -n "$unused" ]]; then
  echo "FAIL: scripts/play installs development packages that the game's build never reads:" >&2
  echo "$unused" >&2
  status=1
fi
exit "$status"
