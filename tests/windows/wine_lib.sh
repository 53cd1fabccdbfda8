# Wine for the Windows build's tests, sourced after lib.sh. Every test shares one prefix in the
# build folder (wine_prefix.sh makes it first), with Wine's Mono and Gecko installers and its
# menu entries turned off, so that no dialog ever waits and this machine's menus stay as they are.
#   wine_setup WINDOWS_BUILD_FOLDER
wine_setup() {
  WINE_BUILD=$(cd "$1" && pwd)
  export WINEPREFIX="$WINE_BUILD/wine"
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export WINEDEBUG=-all
}
