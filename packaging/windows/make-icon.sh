#!/usr/bin/env bash
# Packs the application icon that the Linux build draws (desktop/MakeIcons.cpp, into an icon
# theme's folder) into the Windows icon that quillet.exe carries, so both systems show the same
# pictures from one source. The Windows build has no Qt to draw them, so the result is kept in
# the repository beside this script; a test of the Linux build packs it again and compares.
#   make-icon.sh HICOLOR-FOLDER OUTPUT.ico
set -euo pipefail
if (($# != 2)); then
    echo "usage: $0 HICOLOR-FOLDER OUTPUT.ico" >&2
    exit 2
fi
theme=$1
output=$2
pictures=()
for side in 16 24 32 48 64 128; do
    pictures+=("$theme/${side}x${side}/apps/quillet.png")
done
# The largest picture stays PNG inside the icon, as Windows has read it since Vista; the smaller
# ones become bitmaps, which every reader of icons knows.
icotool --create --output="$output" "${pictures[@]}" --raw="$theme/256x256/apps/quillet.png"
