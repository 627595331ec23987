#!/usr/bin/env bash
# The Windows build has no Qt to draw the icon, so it takes the icon file kept in the
# repository; this checks that the file is still what make-icon.sh makes of the pictures the
# Linux build draws now.
#   check-windows-icon.sh HICOLOR-FOLDER PACKAGING-FOLDER
set -euo pipefail
icon=$(mktemp)
trap 'rm -f "$icon"' EXIT
"$2/make-icon.sh" "$1" "$icon"
if ! cmp -s "$icon" "$2/quillet.ico"; then
    echo "$2/quillet.ico is not the icon drawn now: run make-icon.sh $1 $2/quillet.ico" >&2
    exit 1
fi
