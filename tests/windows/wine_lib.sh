# Wine for the Windows build's tests, sourced after lib.sh. Every test shares one prefix in the
# build folder (wine_session.sh makes it first), with Wine's Mono and Gecko installers and its
# menu entries turned off, so that no dialog ever waits and this machine's menus stay as they are.
#   wine_setup WINDOWS_BUILD_FOLDER
wine_setup() {
  WINE_BUILD=$(cd "$1" && pwd)
  export WINEPREFIX="$WINE_BUILD/wine"
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export WINEDEBUG=-all
}

# The start of a test of quorvel.exe with its data: Wine's prefix, the host build for the
# display's helpers, and E2E_PROGRAM set to run the game under Wine.
#   wine_game_setup WINDOWS_BUILD_FOLDER HOST_BUILD_FOLDER
wine_game_setup() {
  wine_setup "$1"
  e2e_setup "$2"
  e2e_need wine
  e2e_require_assets "$WINE_BUILD"
  E2E_PROGRAM=wine
  E2E_PROGRAM_ARGS=("$WINE_BUILD/quorvel.exe")
}
