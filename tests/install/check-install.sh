#!/usr/bin/env bash
# Checks what `cmake --install` and the Debian package put on a computer.
#   check-install.sh prefix  BUILD-DIR   install into a scratch prefix: files, validators,
#                                        the installed program's command line
#   check-install.sh package BUILD-DIR   build the .deb, install it into a scratch root with
#                                        dpkg, check its control data and file list, remove it
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
app_id=io.github.quillet.Quillet
scratch=$(mktemp -d /tmp/quillet-install-XXXXXX)
lock_holder=""
cleanup() {
    [[ -n "$lock_holder" ]] && kill "$lock_holder" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The files of an installation under PREFIX, one a line, sorted.
expected_files() {
    local prefix=$1 side
    {
        echo "$prefix/bin/quillet"
        echo "$prefix/share/quillet/Quillet.html"
        echo "$prefix/share/applications/$app_id.desktop"
        echo "$prefix/share/metainfo/$app_id.metainfo.xml"
        echo "$prefix/share/man/man1/quillet.1.gz"
        echo "$prefix/share/icons/hicolor/scalable/apps/quillet.svg"
        for side in 16 22 24 32 48 64 128 256; do
            echo "$prefix/share/icons/hicolor/${side}x$side/apps/quillet.png"
        done
    } | sort
}

same_list() {
    local what=$1 expected=$2 found=$3
    if [[ "$expected" != "$found" ]]; then
        fail "$what differ from what is expected:"
        diff <(echo "$expected") <(echo "$found") >&2 || true
    fi
}

# The desktop entry, the AppStream data and the icons of an installation under ROOT/PREFIX.
check_data() {
    local root=$1 prefix=$2 side
    desktop-file-validate "$root$prefix/share/applications/$app_id.desktop" ||
        fail "desktop-file-validate refuses the menu entry"
    appstreamcli validate --no-net "$root$prefix/share/metainfo/$app_id.metainfo.xml" ||
        fail "appstreamcli refuses the AppStream data"
    for side in 16 22 24 32 48 64 128 256; do
        file -b "$root$prefix/share/icons/hicolor/${side}x$side/apps/quillet.png" |
            grep -q "^PNG image data, $side x $side," || fail "the ${side}x$side icon is no such PNG"
    done
    grep -q '<svg' "$root$prefix/share/icons/hicolor/scalable/apps/quillet.svg" ||
        fail "the scalable icon is no SVG"
}

# The installed program answers --version and --help, and refuses anything else, with no
# display, while another copy holds the lock, and without making a settings file anywhere.
check_command_line() {
    local program=$1 home=$scratch/home out status
    mkdir -p "$home"
    python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM); s.bind("\0QuilletRun"); print(flush=True); time.sleep(60)' \
        >"$scratch/lock-ready" &
    lock_holder=$!
    for _ in $(seq 50); do [[ -s "$scratch/lock-ready" ]] && break; sleep 0.1; done
    run() { env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME= "$program" "$@"; }

    out=$(run --version) || fail "--version ended with status $?"
    [[ "$out" == "Quillet "[0-9]* ]] || fail "--version printed '$out'"
    out=$(run --help) || fail "--help ended with status $?"
    [[ "$out" == "Usage: quillet [--help | --version]"* ]] || fail "--help printed '$out'"
    status=0
    out=$(run -platform offscreen 2>&1) || status=$?
    [[ $status == 2 && "$out" == "quillet: unknown argument '-platform'"* ]] ||
        fail "-platform ended with status $status and '$out'"

    [[ -z "$(ls -A "$home")" ]] || fail "the command line made files in the home folder"
    [[ -z "$(find "$(dirname "$program")" -name '*.ini')" ]] || fail "a settings file was made"
    kill "$lock_holder"
    lock_holder=""
}

check_prefix() {
    local prefix=$scratch/prefix
    cmake --install "$build" --prefix "$prefix" >/dev/null
    same_list "the installed files" "$(expected_files "$prefix")" "$(find "$prefix" -type f | sort)"
    check_data "" "$prefix"
    check_command_line "$prefix/bin/quillet"

    # The log-in entry is off by default, and can be installed on its own.
    DESTDIR=$scratch/autostart cmake --install "$build" --component autostart >/dev/null
    local entry
    entry=$(find "$scratch/autostart" -type f)
    [[ "$entry" == */xdg/autostart/$app_id.desktop ]] || fail "log-in entry: '$entry'"
    desktop-file-validate "$entry" || fail "desktop-file-validate refuses the log-in entry"
}

check_package() {
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null
    local deb
    deb=$(ls "$scratch"/package/quillet_*.deb)
    [[ "$(dpkg-deb -f "$deb" Package)" == quillet ]] || fail "the package is not named quillet"
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    [[ "$depends" == *libqt6widgets6* && "$depends" == *libc6* ]] ||
        fail "the dependencies do not come from the linked libraries: '$depends'"

    # A scratch root whose package database holds the computer's own records of the packages
    # depended on, so that dpkg checks the dependencies against what is installed here.
    local root=$scratch/root admin=$scratch/root/var/lib/dpkg name installed=()
    mkdir -p "$admin/info" "$admin/updates" "$root/var/log"
    for name in $(echo "$depends" | tr ',|' '\n\n' | awk '{print $1}' | sort -u); do
        name=$(dpkg-query -W -f='${binary:Package}' "$name" 2>/dev/null) || continue
        installed+=("$name")
        touch "$admin/info/$name.list"
    done
    dpkg-query -s "${installed[@]}" >"$admin/status"
    touch "$admin/available"
    local dpkg=(dpkg --root="$root" --log=/dev/null)
    ((EUID == 0)) || dpkg+=(--force-not-root)

    "${dpkg[@]}" -i "$deb" >/dev/null || fail "dpkg -i failed"
    same_list "the package's files" "$(expected_files /usr)" \
        "$("${dpkg[@]}" -L quillet | while read -r path; do
            [[ -f "$root$path" ]] && echo "$path"; done | sort)"
    check_data "$root" /usr
    local out
    out=$("$root/usr/bin/quillet" --version) || fail "the installed program's --version failed"
    [[ "$out" == "Quillet "[0-9]* ]] || fail "the installed program printed '$out'"

    "${dpkg[@]}" --purge quillet >/dev/null || fail "dpkg --purge failed"
    [[ -z "$(find "$root/usr" "$root/etc" -type f 2>/dev/null)" ]] ||
        fail "files are left after removal: $(find "$root/usr" -type f)"
    [[ "$(dpkg-query --admindir="$admin" -W -f='${Status}' quillet 2>/dev/null)" != \
        "install ok installed" ]] || fail "quillet is still installed"
}

case $mode in
prefix) check_prefix ;;
package) check_package ;;
*) echo "usage: $0 prefix|package BUILD-DIR" >&2; exit 2 ;;
esac
if ((failures)); then
    echo "$mode: $failures check(s) failed" >&2
    exit 1
fi
echo "$mode: all checks passed"
