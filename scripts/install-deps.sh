#!/usr/bin/env bash
# Installs what Quillet needs on Debian 12; quick when all is there.
#   install-deps.sh run    what building and running the program need (scripts/run.sh)
#   install-deps.sh test   that and what the tests, checks, sanitizers and fuzzing need
set -euo pipefail
purpose=${1:-test}

run_packages=(
    # build
    cmake ninja-build g++ qt6-base-dev libgl-dev libx11-dev
    # a desktop without a display: virtual display, tray host, and the probe for its start
    xvfb trayer x11-utils
    # Wayland desktops
    qt6-wayland
    # what run.sh's hints use: a message sent with socat, a screenshot with xwd and convert
    socat x11-apps imagemagick
)
test_packages=(
    # tests and checks
    libgtest-dev libgmock-dev clang-format
    # fuzzing and sanitizers
    clang libclang-rt-14-dev
    # the Windows build and its tests: MinGW-w64 (posix threads), GoogleTest's sources, Wine
    g++-mingw-w64-x86-64-posix googletest wine wine64
    # the Windows installer, its icon and signing, and the release manifests' offline check
    nsis icoutils osslsigncode openssl python3-jsonschema python3-yaml
    # system tests: the user's hands and eyes, and real peers
    xdotool xclip netcat-openbsd iproute2 python3
    # screen readers' view: the accessibility bus and its Python reader
    at-spi2-core python3-pyatspi
    # system tests of bad moments: a save held in a system call, an immutable folder
    strace e2fsprogs
    # the performance report's plot
    python3-matplotlib
    # the desktop's opener, which the Help command hands the help file to
    xdg-utils
    # StatusNotifierItem trays: Wayland (sway, waybar, the VNC server as the pointer, screenshots)
    # and X11 (xfce4-panel), each on a session bus of its own
    sway waybar wayvnc grim xfce4-panel dbus dbus-bin libglib2.0-bin
    # the Debian package and its checks
    dpkg-dev file desktop-file-utils appstream
)

case "$purpose" in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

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
