#!/usr/bin/env bash
# Runs Quintape under the Orca screen reader on a virtual X server of its own,
# with a D-Bus session and accessibility bus of its own and speech through
# speech-dispatcher and espeak-ng to ALSA's null device, drives a run by the
# keyboard, and keeps Orca's debug log, whose "SPEECH OUTPUT" lines are what
# Orca said.
#
# Usage: tools/orca_check.sh [--overflow start|tape|program] QUINTAPE LOGFILE
#
# With --overflow, the run is instead ten overflows at Set > Timer 1 (the
# program q0 B 1 q0 R on a blank tape, 599 steps each), with the focus on
# Start, on the tape picture or in the program box, and the script counts how
# many of their ends Orca spoke.
#
# First the menus by keyboard: F10, Right, Left, Esc, Esc. Then a run: the
# binary counter of examples/counter.txt, Set > Table with state r and the
# tape #00000 (391 steps), Set > Timer 5; the tape picture focused and its
# reading cursor put on the third cell; Start, and back to the picture during
# the run; after the halt Right (the cursor goes on from where it was) and H
# (to the head's cell).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/ensure_packages.sh"

overflow=""
if [ "${1:-}" = --overflow ]; then
    overflow="${2:-}"
    case "$overflow" in start | tape | program) ;; *) overflow=bad ;; esac
    shift 2 || true
fi
[ $# -eq 2 ] && [ "$overflow" != bad ] || { sed -n '/^# Usage:/p' "$0" | sed 's/^# //' >&2; exit 2; }
quintape="$(realpath "$1")"
log="$(realpath -m "$2")"
ensure_packages xvfb xdotool dbus at-spi2-core orca speech-dispatcher \
    speech-dispatcher-espeak-ng python3-pyatspi || exit 1

if [ "${ORCA_CHECK_INSIDE:-}" != 1 ]; then
    ORCA_CHECK_INSIDE=1 exec dbus-run-session -- "$0" ${overflow:+--overflow "$overflow"} "$@"
fi

work="$(mktemp -d)"
pids=()
cleanup() {
    # Orca writes the end of its log as it shuts down.
    if [ -n "${orca_pid:-}" ]; then
        kill -TERM "$orca_pid" 2>/dev/null || true
        # Its signal handler runs once its main loop wakes: a key wakes it.
        for _ in $(seq 50); do
            kill -0 "$orca_pid" 2>/dev/null || break
            xdotool key shift 2>/dev/null || true
            sleep 0.2
        done
        orca_pid=""
    fi
    # Only what this script started, by its own process ids.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Everything the reader and the speech server keep goes into the work folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
sleep 1

orca --user-prefs "$work/orca" --debug-file "$log" >"$work/orca.out" 2>&1 &
orca_pid=$!
pids+=($orca_pid)
sleep 4

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ASAN_OPTIONS=detect_leaks=0 \
    "$quintape" >"$work/quintape.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    window="$(xdotool search --name '^Quintape' 2>/dev/null | head -1)" && [ -n "$window" ] && break
    sleep 0.2
done
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 2

key() { xdotool key --clearmodifiers "$@"; sleep 0.6; }

# Ten overflows at Set > Timer 1, the focus where $overflow says.
overflow_runs() {
    xdotool type --delay 10 "q0 B 1 q0 R"
    key alt+s
    key t
    key t
    key Return
    key ctrl+a
    xdotool type --delay 20 "1"
    key Return
    case "$overflow" in
    start) key Tab ;;
    tape) key Tab Tab Tab ;;
    esac
    for _ in $(seq 10); do
        # Set > Table: state q0, a blank tape; the focus comes back.
        key alt+s
        key t
        key Return
        key ctrl+a
        xdotool type --delay 10 "q0"
        key Return
        case "$overflow" in
        start) xdotool key space ;;
        tape) xdotool key --delay 40 shift+Tab shift+Tab space Tab Tab ;;
        program) xdotool key --delay 40 Tab space shift+Tab ;;
        esac
        sleep 5
        key Return # the "Table Overflow!!" box
    done
}
if [ -n "$overflow" ]; then
    overflow_runs
    sleep 2
    cleanup
    trap - EXIT
    spoken=$(grep -a "SPEECH OUTPUT" "$log" | grep -c "ran off the right end" || true)
    echo "Ends of an overflow spoken: $spoken of 10 (focus: $overflow)"
    grep -a "SPEECH OUTPUT" "$log" | grep -a "overflow" | tail -12 || true
    exit 0
fi
# The menus: F10, Right to Set, Left back to File, Esc, Esc.
for k in F10 Right Left Escape Escape; do key "$k"; done
# The program box has the focus: the binary counter of the examples.
for line in "r # # r R" "r 0 0 r R" "r 1 1 r R" "r B B i L" "i 1 0 i L" "i 0 1 l L" \
    "i # # e R" "e 0 B e R" "e B B h R" "l 0 0 l L" "l 1 1 l L" "l # # r R"; do
    xdotool type --delay 10 "$line"
    key Return
done
# Set > Table: state r, the tape #00000 (a few hundred steps).
key alt+s
key t
key Return
key ctrl+a
xdotool type --delay 10 "r"
key shift+Tab
for symbol in "#" 0 0 0 0 0; do
    xdotool type --delay 10 "$symbol"
    key Return
done
key Tab
key Return
# Set > Timer: 5 ms.
key alt+s
key t
key t
key Return
key ctrl+a
xdotool type --delay 20 "5"
key Return
sleep 1
# The tape picture (Tab from the program box: Start, Stop, the picture); the
# reading cursor to the third cell.
key Tab
key Tab
key Tab
key ctrl+Home
key Right
key Right
# Start by its button, then back to the picture while the machine runs.
key shift+Tab
key shift+Tab
key space
key Tab
key Tab
sleep 15
key Right
key h
sleep 3
cleanup
trap - EXIT
echo "Orca's speech:"
grep -a "SPEECH OUTPUT" "$log" | tail -40 || true
