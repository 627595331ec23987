#!/usr/bin/env bash
# Installs what building, running and testing Quillet need on Debian 12; quick when all is there.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ qt6-base-dev libgl-dev libx11-dev libgtest-dev libgmock-dev
    # fuzzing and sanitizers
    clang libclang-rt-14-dev
    # a desktop without a display: virtual display, tray host
    xvfb trayer
    # system tests: the user's hands and eyes, and real peers
    xdotool x11-utils x11-apps xclip imagemagick socat netcat-openbsd iproute2 python3
    # the Debian package and its checks
    dpkg-dev file desktop-file-utils appstream
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0

echo "Installing: ${missing[*]}"
sudo=""
((EUID == 0)) || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
