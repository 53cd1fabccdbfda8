#!/usr/bin/env bash
# `cmake --install` into a scratch prefix gives a game that runs from any working directory with
# its data in share/quorvel, a valid desktop entry, hicolor icons and AppStream metadata; data
# beside the program comes first, and without data the program says where it looked.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gameplay_lib.sh"
source "$(dirname "$0")/install_lib.sh"
e2e_setup "$1"
e2e_require_assets
e2e_need compare identify desktop-file-validate appstreamcli cmake
prefix="$E2E_TMP/prefix"
cmake --install "$E2E_BUILD" --prefix "$prefix" >"$E2E_TMP/install.log" || {
  cat "$E2E_TMP/install.log" >&2
  e2e_fail "cmake --install failed"
}

for file in bin/quorvel bin/quorvel-replay; do
  [[ -x "$prefix/$file" ]] || e2e_fail "$file is not installed"
done
for folder in graphics sound music; do
  [[ -n "$(ls -A "$prefix/share/quorvel/$folder" 2>/dev/null)" ]] || e2e_fail "share/quorvel/$folder is not installed"
  diff -r "$E2E_BUILD/$folder" "$prefix/share/quorvel/$folder" >/dev/null || e2e_fail "share/quorvel/$folder differs from the build's"
done
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/quorvel.png"
  [[ "$(identify -format '%w %h' "$icon" 2>/dev/null)" == "$size $size" ]] || e2e_fail "no $size x $size icon"
done
echo "ok: programs, data and icons installed"

desktop="$prefix/share/applications/org.quorvel.Quorvel.desktop"
desktop-file-validate "$desktop" || e2e_fail "the desktop entry does not validate"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || e2e_fail "the desktop entry's categories are not Game;ArcadeGame;"
grep -qx 'Exec=quorvel' "$desktop" && grep -qx 'Icon=quorvel' "$desktop" || e2e_fail "the desktop entry does not start quorvel with its icon"
appstreamcli validate --no-net "$prefix/share/metainfo/org.quorvel.Quorvel.metainfo.xml" ||
  e2e_fail "the AppStream metadata does not validate"
echo "ok: desktop entry and AppStream metadata validate"

e2e_start_xvfb
installed_plays "$prefix/bin/quorvel"
echo "ok: the installed game reaches its title screen from another working directory"

# Data beside the program comes first: a damaged picture there is read, not the installed one.
both="$E2E_TMP/both"
cp -r "$prefix" "$both"
cp -r "$both/share/quorvel/"{graphics,sound,music} "$both/bin/"
echo "not a picture" >"$both/bin/graphics/background.png"
E2E_PROGRAM="$both/bin/quorvel"
e2e_run_game 60
e2e_expect_one_line_error "$both/bin/graphics/background.png: not a PNG file"
echo "ok: data beside the program comes before the installed data"

installed_without_data "$prefix/bin/quorvel"
echo "ok: without data, one line names both places"
echo "PASS"
