#!/usr/bin/env bash
# Builds and runs the settings benchmark: load and save of the Send/Receive window's settings
# with both lists full, against plain file I/O of the same bytes, in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target settings_bench
exec build/release/bench/settings_bench
