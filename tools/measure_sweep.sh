#!/usr/bin/env bash
# Measures from outside, as a person sees it, how many steps per second
# Quintape shows with Set > Timer 1 in a real X window. It starts a virtual X
# server of its own, starts the given Quintape in it and drives it like a
# person: types a four-lap sweep into the program box, Set > Table with state
# 1 and the tape "<" and 500 cells "0", Set > Timer 1, Start. Then it watches
# the window until its picture has stopped changing, and counts from the
# click on Start to the moment the X server drew the final picture (from its
# own report of each drawing; see read_window.py). The sweep halts by itself
# after 4,008 steps.
#
# Usage: tools/measure_sweep.sh [--runs N] [--poll-ms MS] [--scale R] [--shots DIR]
#                               [--menu-key K] [--interval MS] QUINTAPE
#   --runs N     runs, each in a fresh X server and program (default 1);
#                with more than one, the median is printed last
#   --poll-ms MS pause between two reads of the window's picture (default
#                100); the reads only tell which picture is the final one
#   --scale R    runs the program at device pixel ratio R (QT_SCALE_FACTOR),
#                on a screen large enough for the window so enlarged
#   --shots DIR  keeps a PNG of the window about every half second of the
#                run, and the final one, to check what was drawn
#   --menu-key K opens the menu bar with key K instead of a click on File:
#                F10 under Wine, where a click on the menu bar of a window
#                not yet active (as after a dialog) only makes it active
#   --interval MS sets Set > Timer to MS instead of 1: the next step comes an
#                interval after a step is drawn, so two intervals tell what
#                a step itself costs
#
# Each run prints one line; the last line reads "... N steps/s".
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/ensure_packages.sh"

usage() {
    sed -n '/^# Usage:/,/^# Each run/p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

runs=1
poll_ms=100
scale=1
shots=""
menu_key=""
interval=1
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs="${2:?}"; shift 2 ;;
    --poll-ms) poll_ms="${2:?}"; shift 2 ;;
    --shots) shots="${2:?}"; shift 2 ;;
    --scale) scale="${2:?}"; shift 2 ;;
    --menu-key) menu_key="${2:?}"; shift 2 ;;
    --interval) interval="${2:?}"; shift 2 ;;
    -h | --help) usage ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ $# -eq 1 ] || usage
quintape="$(realpath "$1")"
awk -v r="$scale" 'BEGIN { exit !(r + 0 >= 1 && r + 0 <= 4) }' ||
    { echo "measure_sweep: --scale takes a ratio from 1 to 4" >&2; exit 2; }
[ -x "$quintape" ] || { echo "measure_sweep: $1 is no executable" >&2; exit 2; }
[[ "$interval" =~ ^[1-9][0-9]{0,1}$ ]] ||
    { echo "measure_sweep: --interval takes 1 to 99 milliseconds" >&2; exit 2; }

packages=(xvfb xdotool x11-apps coreutils python3-xlib)
[ -n "$shots" ] && packages+=(imagemagick)
ensure_packages "${packages[@]}" || { echo "measure_sweep: package installation failed" >&2; exit 1; }

readonly steps=4008
# Four laps of the sweep, each lap with states of its own, so that the left
# walk of the fourth lap finds no rule for "<" and the machine halts.
readonly program=(
    "1 < < 0 R"
    "0 0 1 0 R" "0 1 0 0 R" "0 B B 3 L"
    "3 0 0 3 L" "3 1 1 3 L" "3 < < 2 R"
    "2 0 1 2 R" "2 1 0 2 R" "2 B B 5 L"
    "5 0 0 5 L" "5 1 1 5 L" "5 < < 4 R"
    "4 0 1 4 R" "4 1 0 4 R" "4 B B 7 L"
    "7 0 0 7 L" "7 1 1 7 L" "7 < < 6 R"
    "6 0 1 6 R" "6 1 0 6 R" "6 B B 9 L"
    "9 0 0 9 L" "9 1 1 9 L"
)
# The picture must stay the same this long before it counts as final.
readonly still_us=3000000
# Only keeps a broken run from going on for ever.
readonly limit_us=300000000

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
    local pid
    for pid in $app_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    app_pid=""
    xvfb_pid=""
}
trap 'cleanup; rm -rf "$work"' EXIT

fail() {
    echo "measure_sweep: $*" >&2
    if [ -n "$shots" ] && [ -n "$xvfb_pid" ]; then
        mkdir -p "$shots"
        xwd -silent -root >"$work/failure.xwd" && convert xwd:"$work/failure.xwd" "$shots/failure.png" &&
            echo "measure_sweep: the screen is in $shots/failure.png" >&2
    fi
    exit 1
}

# Lines joined by carriage returns, which xdotool types as Return.
joined() {
    local IFS=$'\r'
    echo -n "$*"
}

start_x() {
    rm -f "$work/display"
    local size
    size="$(awk -v r="$scale" 'BEGIN { printf "%dx%d", 1024 * r, 768 * r }')"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || fail "the X server did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
}

# The id of the program's only visible window with this title.
wait_for_window() {
    local title="$1" id=""
    for _ in $(seq 100); do
        id="$(xdotool search --all --onlyvisible --pid "$app_pid" --name "$title" 2>/dev/null | head -n1)" || true
        [ -n "$id" ] && break
        sleep 0.05
    done
    [ -n "$id" ] || fail "no window \"$title\" appeared"
    echo "$id"
}

# Until the window is no longer shown: a program slower than xdotool (one
# under Wine) may still be taking the keys typed into it.
wait_until_gone() {
    for _ in $(seq 600); do
        xdotool search --all --onlyvisible --pid "$app_pid" 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    fail "window $1 is still shown a minute after its OK"
}

# A position in the window's logical pixels, as the screen has it.
scaled() { # x, y
    awk -v r="$scale" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", x * r + 0.5, y * r + 0.5 }'
}

click_at() { # window, x, y in the window
    # shellcheck disable=SC2046 # two numbers
    xdotool mousemove --window "$1" $(scaled "$2" "$3") click 1
    sleep 0.2
}

# Opens the Set menu's item at position Index (0 Table, 1 Timer): a click on
# File (or the --menu-key), the arrow to Set, down to the item, Return.
set_menu() {
    local keys=(Right)
    for _ in $(seq "$2"); do keys+=(Down); done
    if [ -n "$menu_key" ]; then
        click_at "$1" 84 $((menu + 160)) # the window active first
        xdotool key "$menu_key"
        sleep 0.5
    else
        click_at "$1" 15 8
    fi
    xdotool key "${keys[@]}" Return
}

# One run: sets figure to the steps per second.
measure_once() {
    local run="$1"
    start_x
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$quintape" >"$work/quintape.log" 2>&1 &
    app_pid=$!
    local main
    main="$(wait_for_window '^Quintape$|- Quintape$')"
    sleep 0.5
    # The client area is 591 x 405 below the menu bar.
    local height menu
    height="$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')"
    menu="$(awk -v r="$scale" -v h="$height" 'BEGIN { printf "%d", h / r - 405 }')"

    click_at "$main" 84 $((menu + 160))
    xdotool key ctrl+a BackSpace
    xdotool type --delay 1 "$(joined "${program[@]}")"

    set_menu "$main" 0
    local table
    table="$(wait_for_window '^Table$')"
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 1 1
    click_at "$table" 60 150
    xdotool key ctrl+a BackSpace
    local tape=("<")
    for _ in $(seq 500); do tape+=(0); done
    xdotool type --delay 1 "$(joined "${tape[@]}")"
    click_at "$table" 52 324
    wait_until_gone "$table"

    set_menu "$main" 1
    local timer
    timer="$(wait_for_window '^Timer Interval Set$')"
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 1 "$interval"
    click_at "$timer" 60 68
    wait_until_gone "$timer"
    sleep 1

    local windows
    windows="$(xdotool search --onlyvisible --pid "$app_pid" | wc -l)"
    [ "$windows" -eq 1 ] || fail "a dialog is still open before Start"

    # Start, then watch the window until its picture has stayed the same long
    # enough: one watcher process on one X connection, reading the picture
    # seldom, so that watching costs the machine little.
    local result="$work/result"
    # shellcheck disable=SC2046 # two numbers
    xdotool mousemove --window "$main" $(scaled 69 $((menu + 316)))
    local clicked=${EPOCHREALTIME/./}
    xdotool click 1
    local shot_args=()
    [ -n "$shots" ] && shot_args=("$work/shots-$run" 500) && mkdir -p "$work/shots-$run"
    "$here/read_window.py" "$main" "$result" $((still_us / 1000)) $((limit_us / 1000)) \
        "$poll_ms" "${shot_args[@]}" || fail "the picture did not settle"
    windows="$(xdotool search --onlyvisible --pid "$app_pid" | wc -l)"
    [ "$windows" -eq 1 ] || fail "a message appeared during the run"
    local changes
    changes="$(awk '$2 == "final" { print $3 }' "$result")"
    [ "$changes" -gt 10 ] || fail "the picture hardly changed: did the run start?"
    local first_final
    first_final="$(awk '$2 == "final" { print $1 }' "$result")"
    if [ -n "$shots" ]; then
        mkdir -p "$shots"
        for f in "$work/shots-$run"/shot-*.ppm; do
            convert "$f" "$shots/$(basename "${f%.ppm}" | sed "s/^shot-/shot-$run-/").png"
        done
    fi
    cleanup
    figure="$(awk -v n="$steps" -v us=$((first_final - clicked)) \
        'BEGIN { printf "%.0f", n / (us / 1e6) }')"
}


figures=()
for run in $(seq "$runs"); do
    measure_once "$run"
    figures+=("$figure")
    echo "Run $run: sweep of $steps steps at Set > Timer $interval in a real window: $figure steps/s"
done
if [ "$runs" -gt 1 ]; then
    median="$(printf '%s\n' "${figures[@]}" | sort -n | awk '{ v[NR] = $1 } END {
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
    echo "Median of $runs runs (${figures[*]}): $median steps/s"
fi
