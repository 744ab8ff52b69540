#!/usr/bin/env bash
# Runs the program in a real X window (a virtual X server) with the desktop's
# accessibility bus, and reads and drives it through that bus as a screen
# reader does (AtSpiTreeTest.py). Skips (exit 77) where the tools are missing.
# Usage: AtSpiTreeTest.sh QUINTAPE
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
quintape="$1"
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher

for tool in Xvfb dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
[ -x "$launcher" ] || { echo "SKIP: no at-spi-bus-launcher"; exit 77; }
"$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
    2>/dev/null || { echo "SKIP: no python3-gi with Atspi"; exit 77; }

if [ "${1:-}" != "--inside" ]; then
    exec dbus-run-session -- "$0" --inside "$quintape"
fi
quintape="$2"
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
pids+=($xvfb)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
display="$(tr -dc 0-9 <"$work/display")"
export DISPLAY=":$display"
# Once under load the program found no server at the number Xvfb had told:
# it starts only when the server takes a connection, and a server that
# went away says why.
for _ in $(seq 100); do
    "$python" -c 'import socket, sys; socket.socket(socket.AF_UNIX).connect(sys.argv[1])' \
        "/tmp/.X11-unix/X$display" 2>/dev/null && break
    sleep 0.1
done
kill -0 $xvfb 2>/dev/null || { echo "FAIL: Xvfb ended"; cat "$work/xvfb.log"; exit 1; }

"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)

# The program as a person starts it; the sanitizers' leak report at exit is
# the other tests' business.
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ASAN_OPTIONS=detect_leaks=0 \
    "$quintape" >"$work/quintape.log" 2>&1 &
program=$!
pids+=($program)

timeout 120 "$python" "$here/AtSpiTreeTest.py"
status=$?
if [ $status -eq 0 ]; then
    # The script ended the program by its menu: it must end, and end well,
    # with the accessibility bus still listening.
    for _ in $(seq 200); do kill -0 $program 2>/dev/null || break; sleep 0.1; done
    if kill -0 $program 2>/dev/null; then
        echo "FAIL: the program did not end after File > Exit"
        status=1
    else
        wait $program
        exit_status=$?
        [ $exit_status -eq 0 ] || { echo "FAIL: the program ended with $exit_status"; status=1; }
    fi
fi
[ $status -eq 0 ] || cat "$work/quintape.log" "$work/xvfb.log"
exit $status
