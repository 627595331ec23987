#!/usr/bin/env bash
# Builds Quillet and starts it. On a desktop it joins that desktop's tray. Without a display it
# starts a virtual display with a tray host, says how to talk to it, and stops both on Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake --preset release -DQUILLET_TESTS=OFF >/dev/null
cmake --build --preset release -j "$(nproc)" --target quillet
program=$PWD/build/release/bin/quillet

if [[ -n "${DISPLAY:-}" ]]; then
    exec "$program"
fi

display=90
while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do
    display=$((display + 1))
done
export DISPLAY=:$display
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    --transparent false --tint 0xdddddd >/dev/null 2>&1 &
pids+=($!)

cat <<EOT
Quillet runs on the virtual display $DISPLAY, with its icon in a tray at the top right.
  Send it a message:   printf 'Hello Quillet' | socat -u - UDP-SENDTO:127.0.0.1:8202
  Take a screenshot:   xwd -root -display $DISPLAY | /usr/bin/convert xwd:- png:quillet.png
  Right double click on its icon, or Ctrl-C here, ends it.
EOT
"$program" &
pids+=($!)
wait "${pids[-1]}" || true
