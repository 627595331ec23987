#!/usr/bin/env bash
# Start-up to icon docked for the Windows build under Wine (Xvfb and trayer as the desktop),
# against a minimal Win32 tray program in the same run. Optional argument: the number of rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target quillet minimal_tray
python3 bench/wine_startup_bench.py build/windows/bin/quillet.exe build/windows/bench/minimal_tray.exe \
    build/windows/wine-cache "$@"
