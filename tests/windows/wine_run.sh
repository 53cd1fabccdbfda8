#!/usr/bin/env bash
# Runs a Windows program of the build under the tests' Wine prefix.
#   wine_run.sh WINDOWS_BUILD_FOLDER PROGRAM.exe ARGUMENT...
set -euo pipefail
source "$(dirname "$0")/wine_lib.sh"
wine_setup "$1"
shift
exec wine "$@"
