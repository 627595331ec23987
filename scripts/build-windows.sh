#!/usr/bin/env bash
# Builds Quillet for Windows (64-bit, MinGW-w64) and packs what a Windows user downloads:
# quillet-windows-x86_64.zip (the program and its help file, to unpack anywhere and run) and
# quillet-windows-x86_64-setup.exe (the installer). Prints both paths.
# Signs quillet.exe, the installer and its uninstaller when QUILLET_SIGN_PKCS12 names a PKCS#12
# file and QUILLET_SIGN_PASSWORD_FILE the file with its password (QUILLET_SIGN_TIMESTAMP_URL:
# a time-stamping server, optional); unsigned otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset windows >/dev/null \
    -DQUILLET_SIGN_PKCS12="${QUILLET_SIGN_PKCS12:-}" \
    -DQUILLET_SIGN_PASSWORD_FILE="${QUILLET_SIGN_PASSWORD_FILE:-}" \
    -DQUILLET_SIGN_TIMESTAMP_URL="${QUILLET_SIGN_TIMESTAMP_URL:-}"
cmake --build --preset windows -j "$(nproc)" --target windows_zip windows_installer
echo "$PWD/build/windows/quillet-windows-x86_64.zip"
echo "$PWD/build/windows/quillet-windows-x86_64-setup.exe"
