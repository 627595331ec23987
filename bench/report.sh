#!/usr/bin/env bash
# Runs every benchmark on a release build and writes bench/REPORT.md and bench/receive-rates.png
# (needs root: the receive and start-up benchmarks run on test hosts, network namespaces of their
# own). With --wine, the Windows build's benchmarks under Wine are run and reported too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target quillet receive_bench settings_bench \
    minimal_qt_tray
# Debian's Python, which has matplotlib, whatever python3 comes first on PATH.
exec /usr/bin/python3 bench/report.py build/release "$@"
