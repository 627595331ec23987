#!/usr/bin/env bash
# Writes the winget manifest set (for the installer) and the Scoop manifest (for the zip) of a
# Windows release, and checks them offline against the published schemas. Build first with
# scripts/build-windows.sh; the URLs are where the two files will be published:
#   scripts/release-manifests.sh --installer-url URL --zip-url URL [--out DIR] [--homepage URL]
# Prints the folder it wrote (build/windows/manifests unless --out says otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
exec /usr/bin/python3 packaging/windows/manifests.py write "$@"
