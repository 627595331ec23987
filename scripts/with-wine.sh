#!/usr/bin/env bash
# Runs a command with the Windows build's Wine set up: the prefix inside the build folder (made
# on first use, which takes a while), quiet logs, and one wineserver for the whole command, so
# each program under Wine starts quickly; that wineserver is ended again afterwards. Its socket
# folder goes into the build folder too ($TMPDIR, where Debian's Wine makes it), as the build's
# own Wine commands have it.
set -euo pipefail
cd "$(dirname "$0")/.."
export WINEPREFIX="$PWD/build/windows/wine-prefix" TMPDIR="$PWD/build/windows/wine-tmp"
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX" "$TMPDIR"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot >/dev/null 2>&1
"$@"
