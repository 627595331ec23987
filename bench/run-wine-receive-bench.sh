#!/usr/bin/env bash
# Builds the Windows receive benchmark and runs it under Wine, on loopback in Wine's own socket
# layer: the program's receive path against a plain Winsock recvfrom loop in the same run.
# Optional argument: the number of datagrams in the stream.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target winsock_receive_bench
scripts/with-wine.sh wine build/windows/bench/winsock_receive_bench.exe "$@"
