#!/usr/bin/env bash
# Builds Quillet and runs every test: unit, component and system tests, then the unit and
# component tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and the listener
# tests under ThreadSanitizer; then core's and the Windows front end's tests cross-built for
# Windows and run under Wine. The Windows build (and its zip) comes first: its system tests run
# quillet.exe under Wine on the same bench as the Linux program.
# System tests make network namespaces, so they need root.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

jobs=$(nproc)
run_preset() {
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" "$@"
}

echo "== Windows build (MinGW-w64): quillet.exe and quillet-windows-x86_64.zip"
run_preset windows

echo "== Debug build: all tests, the Windows build's system tests under Wine among them"
cmake --preset dev -DQUILLET_WINDOWS_EXE="$PWD/build/windows/bin/quillet.exe" >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer: unit and component tests"
run_preset asan
ctest --preset asan -j "$jobs" -LE system

echo "== ThreadSanitizer: listener and hand-over tests"
run_preset tsan --target net_test
ctest --preset tsan -L listener

echo "== Windows build: core's and the front end's tests under Wine"
scripts/with-wine.sh ctest --preset windows -j "$jobs"
