#!/usr/bin/env bash
# Makes docs/screenshot.png, the main window in the middle of a run, the way a
# user gets there: builds the program, starts it on a virtual display of its
# own, loads an example with File > Load, sets the tape with Set > Table and a
# short interval with Set > Timer, presses Start and takes the picture once
# the head marker is a few rows down.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh

ensure_packages cmake g++ pkg-config qt6-base-dev qt6-base-dev-tools \
    fonts-ipafont-gothic fonts-liberation2 fonts-dejavu-core qt6-translations-l10n \
    xvfb xauth xdotool imagemagick \
    || { echo "make_screenshot.sh: package installation failed" >&2; exit 1; }

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUINTAPE_TESTS=OFF -DQUINTAPE_BENCH=OFF
cmake --build build -j "$(nproc)" --target Quintape

# The example and the tape it runs on: it walks right over the ones to the end
# of the tape, so that the marker passes row after row.
example=unary_addition.txt
state=q0
tape=($(printf '1 %.0s' {1..20}) + $(printf '1 %.0s' {1..19}))
interval=100   # milliseconds a step
steps=38       # how far the marker walks before the picture is taken
out="$PWD/docs/screenshot.png"

# The status bar shows the loaded file's path: a short one of its own.
work=/tmp/quintape
[ -e "$work" ] && { echo "make_screenshot.sh: $work is in the way" >&2; exit 1; }
xvfb= app=
cleanup() {
    for pid in $app $xvfb; do { kill "$pid" && wait "$pid"; } 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/examples"
cp "build/examples/$example" "$work/examples/"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "make_screenshot.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

./build/Quintape &
app=$!
main=$(xdotool search --sync --pid "$app" --name '^Quintape$' | head -n 1)
sleep 1

# There is no window manager: the menus are reached through the File menu's
# title, the first on the menu bar, and the arrow keys. A click opens File with
# no item selected, so the first Down selects its first item; Right opens the
# next menu with its first item selected.
open_menu() { # Rights from File, then Downs
    xdotool mousemove --window "$main" 14 10 click 1
    sleep 0.3
    for ((i = 0; i < $1; i++)); do xdotool key Right; done
    for ((i = 0; i < $2; i++)); do xdotool key Down; done
    xdotool key Return
    sleep 0.8
}
type_text() { xdotool type --delay 15 "$1"; }

open_menu 0 2 # File > Load: the file name box has the focus
type_text "$work/examples/$example"
xdotool key Return
sleep 0.8

open_menu 1 0 # Set > Table: the state box has the focus, its "0" selected
type_text "$state"
xdotool key Tab Tab Tab # past OK and Cancel to the tape box
for ((i = 0; i < ${#tape[@]}; i++)); do # one symbol a line
    [ "$i" -gt 0 ] && xdotool key Return
    type_text "${tape[$i]}"
done
xdotool key Tab Return # back to the state box, where Enter presses OK
sleep 0.5

open_menu 1 1 # Set > Timer: the interval box has the focus, its text selected
type_text "$interval"
xdotool key Return
sleep 0.5

xdotool mousemove --window "$main" 60 150 click 1 # into the program box
xdotool key Tab space # from there to Start
sleep "$(awk "BEGIN { print $steps * $interval / 1000 }")"

mkdir -p "$(dirname "$out")"
import -window "$main" "$out"
echo "make_screenshot.sh: wrote $out"
