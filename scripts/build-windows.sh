#!/usr/bin/env bash
# Builds Quillet for Windows (64-bit, MinGW-w64) and packs quillet-windows-x86_64.zip: the
# program and its help file, to unpack anywhere and run. Prints the zip's path.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target windows_zip
echo "$PWD/build/windows/quillet-windows-x86_64.zip"
