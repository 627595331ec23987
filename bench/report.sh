#!/usr/bin/env bash
# Runs every benchmark on a release build and writes bench/REPORT.md and bench/receive-rates.png
# (needs root: the receive and start-up benchmarks run on test hosts, network namespaces of their
# own). With --wine, the Windows build's benchmarks under Wine are run and reported too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target quillet receive_bench settings_bench \
    minimal_qt_tray flood_sender
if [[ " $* " == *" --wine "* ]]; then
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$(nproc)" --target quillet minimal_tray \
        winsock_receive_bench log_probe
fi
# Debian's Python, which has matplotlib, whatever python3 comes first on PATH. The benchmarks run
# in the real-time class (baselines and program alike) so that other work on a shared machine
# disturbs them less; the sender sleeps between its ticks and the receivers wait on their sockets,
# and the kernel keeps a share of each second for everything else.
exec chrt -f 5 /usr/bin/python3 bench/report.py build/release "$@"
