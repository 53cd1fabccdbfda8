#!/usr/bin/env bash
# `cpack -G DEB` makes the Debian package quorvel: section games with its programs in /usr/games,
# dependencies found from the linked libraries, the copyright file, no lintian errors or warnings
# (lintian also holds the programs to the package's architecture); unpacked anywhere, its program
# reaches the title screen, when the package is for this machine: a cross build's is not started.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gameplay_lib.sh"
source "$(dirname "$0")/install_lib.sh"
e2e_setup "$1"
e2e_require_assets
e2e_need compare cpack dpkg-deb dpkg-shlibdeps lintian strip
[[ -f "$E2E_BUILD/CPackConfig.cmake" ]] || e2e_fail "the build folder has no CPack configuration"
(cd "$E2E_TMP" && cpack -G DEB --config "$E2E_BUILD/CPackConfig.cmake" -B "$E2E_TMP/package") >"$E2E_TMP/cpack.log" 2>&1 || {
  cat "$E2E_TMP/cpack.log" >&2
  e2e_fail "cpack failed"
}
packages=("$E2E_TMP"/package/quorvel_*.deb)
((${#packages[@]} == 1)) && [[ -f "${packages[0]}" ]] || e2e_fail "cpack made no single quorvel_*.deb"
deb=${packages[0]}

field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == quorvel ]] || e2e_fail "the package is called $(field Package)"
[[ "$(field Section)" == games ]] || e2e_fail "the package's section is $(field Section)"
architecture=$(field Architecture)
[[ "$deb" == *_"$architecture".deb ]] || e2e_fail "$deb is not named after its architecture $architecture"
depends=$(field Depends)
for library in libsdl2 libpng16 libfreetype6 libvorbisfile3 libc6 libgl1; do
  [[ "$depends" == *"$library"* ]] || e2e_fail "Depends lacks $library: $depends"
done
echo "ok: package quorvel, section games, architecture $architecture, Depends: $depends"

dpkg-deb --contents "$deb" >"$E2E_TMP/contents"
for file in usr/games/quorvel usr/games/quorvel-replay usr/share/doc/quorvel/copyright \
  usr/share/applications/org.quorvel.Quorvel.desktop usr/share/metainfo/org.quorvel.Quorvel.metainfo.xml \
  usr/share/icons/hicolor/256x256/apps/quorvel.png usr/share/quorvel/graphics/background.png; do
  grep -q " \./$file\$" "$E2E_TMP/contents" || e2e_fail "the package lacks /$file"
done
echo "ok: the package holds the programs, the data, the copyright file and the desktop files"

lintian --fail-on error,warning "$deb" >"$E2E_TMP/lintian.log" 2>&1 || {
  cat "$E2E_TMP/lintian.log" >&2
  e2e_fail "lintian finds errors or warnings"
}
echo "ok: lintian finds no errors and no warnings"

if [[ $architecture != "$(dpkg --print-architecture)" ]]; then
  echo "PASS (a package for $architecture is not started on this machine)"
  exit 0
fi
root="$E2E_TMP/root"
dpkg-deb -x "$deb" "$root"
e2e_start_xvfb
installed_plays "$root/usr/games/quorvel"
echo "ok: the unpacked package's game reaches its title screen from another working directory"
echo "PASS"
