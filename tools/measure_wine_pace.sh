#!/usr/bin/env bash
# Measures in one sitting the Windows build's pace under Wine beside the
# ceiling Wine sets: the 4,008-step sweep at Set > Timer 1 in a real window
# (tools/measure_sweep.sh, driving Quintape.exe under Wine), and a bare 1 ms
# waitable timer (tools/windows/bare_timer.c) in the same Wine prefix,
# before and after the sweeps. With --linux, the Linux build's sweep too.
#
# Usage: tools/measure_wine_pace.sh [--runs N] [--linux QUINTAPE] [--interval MS] APP_DIR
#   APP_DIR      the unpacked zip: the folder holding Quintape.exe
#   --runs N     sweeps of each build (default 3); the medians come last
#   --linux Q    also sweeps the Linux program Q, in turn with the Windows one
#   --interval MS sweeps at Set > Timer MS instead of 1
#
# WINEPREFIX names the prefix (default: a new one in a scratch folder).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/ensure_packages.sh"

usage() {
    sed -n '/^# Usage:/,/^# WINEPREFIX/p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

runs=3
linux=""
interval=1
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs="${2:?}"; shift 2 ;;
    --linux) linux="$(realpath "${2:?}")"; shift 2 ;;
    --interval) interval="${2:?}"; shift 2 ;;
    -h | --help) usage ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ $# -eq 1 ] || usage
app_dir="$(realpath "$1")"
[ -f "$app_dir/Quintape.exe" ] || { echo "measure_wine_pace: no Quintape.exe in $1" >&2; exit 2; }

ensure_packages wine wine64 gcc-mingw-w64-x86-64-posix xvfb ||
    { echo "measure_wine_pace: package installation failed" >&2; exit 1; }

work="$(mktemp -d)"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d"
export WINEPREFIX="${WINEPREFIX:-$work/prefix}"
[ -d "$WINEPREFIX" ] || DISPLAY= wineboot -i >/dev/null 2>&1

x86_64-w64-mingw32-gcc-posix -O2 -o "$work/bare_timer.exe" "$here/windows/bare_timer.c"
bare() { wine "$work/bare_timer.exe" 5 | tr -d '\r'; }

# measure_sweep.sh starts the program it is given; this one starts the
# Windows build under Wine, in its own folder as a user would.
cat >"$work/quintape-wine" <<EOF
#!/bin/sh
cd "$app_dir" && exec wine Quintape.exe "\$@"
EOF
chmod +x "$work/quintape-wine"

sweep() { # program and measure_sweep's options; prints the steps per second
    "$here/measure_sweep.sh" --interval "$interval" "${@:2}" "$1" | sed -n 's/.*: \([0-9]*\) steps\/s$/\1/p'
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

bare
windows=()
linux_figures=()
for run in $(seq "$runs"); do
    figure="$(sweep "$work/quintape-wine" --menu-key F10)"
    echo "Run $run: the Windows build under Wine: $figure steps/s"
    windows+=("$figure")
    if [ -n "$linux" ]; then
        figure="$(sweep "$linux")"
        echo "Run $run: the Linux build: $figure steps/s"
        linux_figures+=("$figure")
    fi
done
bare
echo "Median of the Windows build under Wine (${windows[*]}): $(median "${windows[@]}") steps/s"
[ -z "$linux" ] ||
    echo "Median of the Linux build (${linux_figures[*]}): $(median "${linux_figures[@]}") steps/s"
