#!/usr/bin/env bash
# Builds Quillet and runs every test: unit, component and system tests, then the unit and
# component tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and the listener
# tests under ThreadSanitizer. System tests make network namespaces, so they need root.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
run_preset() {
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" "$@"
}

echo "== Debug build: all tests"
run_preset dev
ctest --preset dev -j "$jobs"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer: unit and component tests"
run_preset asan
ctest --preset asan -j "$jobs" -LE 'system|install'

echo "== ThreadSanitizer: listener and hand-over tests"
run_preset tsan --target net_test
ctest --preset tsan -L listener
