#!/usr/bin/env bash
# Builds and runs the receive-path benchmark in a network namespace of its own (needs root), on
# the offscreen platform. Optional argument: the number of datagrams in the stream.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target receive_bench
exec unshare --net sh -c 'ip link set lo up && QT_QPA_PLATFORM=offscreen exec build/release/bench/receive_bench "$@"' bench "$@"
