#!/usr/bin/env bash
# Installs what is missing, builds, creates a demo register file beside the till and starts it.
# Without a display the till runs on a virtual screen, shown over VNC on 127.0.0.1:5900.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-machine.sh
bash scripts/build.sh

cd build/bin
if [ ! -e tealux.mdb ]; then
  ./tealux-setup --demo tealux.mdb
fi
echo "Demo cashier: user 101, password 123 (a second cashier: 102 / 456)."

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./tealux
fi

# No display: a virtual 1024x768 screen on a free display number, and a VNC server that only
# this machine can reach.
numberfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numberfile" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid ${vnc_pid:-} 2>/dev/null || true; rm -f "$numberfile"' EXIT
for _ in $(seq 100); do [ -s "$numberfile" ] && break; sleep 0.1; done
[ -s "$numberfile" ] || { echo "The virtual screen (Xvfb) did not start." >&2; exit 1; }
display=":$(head -n1 "$numberfile")"
x11vnc -display "$display" -localhost -rfbport 5900 -forever -shared -nopw -quiet -bg -o /tmp/tealux-x11vnc.log
vnc_pid=$(pgrep -n x11vnc || true)
echo "No display here: the till is on a virtual screen. Look at it with a VNC viewer on this machine:"
echo "    vncviewer 127.0.0.1:5900      (from another computer: ssh -L 5900:127.0.0.1:5900 this-machine)"
DISPLAY="$display" ./tealux
