#!/usr/bin/env bash
# Tests the Windows build under Wine:
#  1. cross-builds the unit tests (GoogleTest from Debian's /usr/src/googletest)
#     and runs them under Wine, each test program once, through ctest;
#  2. makes the zip with tools/build_windows.sh, unpacks it into a fresh Wine
#     prefix, checks every example with quintape-run.exe, and starts
#     Quintape.exe on a virtual X server: loads an example with File > Load,
#     sets its state and tape with Set > Table and Set > Timer 1, runs it to
#     its end and takes a screenshot (build-win/shots/<example>-<n>.png).
#
#   QT_WIN_PREFIX=/path/to/qt-win tools/test_windows.sh [EXAMPLE...]
#
# EXAMPLE names a file in examples/ (default: binary_increment.txt); each of
# its *tape: lines is run in the window. --all runs every example.
# BUILD_DIR (default build-win) holds the builds, the Wine prefixes and the
# shots. Wine prints nothing unless WINEDEBUG says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
source tools/ensure_packages.sh
BUILD_DIR=$(realpath -m "${BUILD_DIR:-build-win}")
JOBS=${JOBS:-2}
export WINEDEBUG=${WINEDEBUG:--all}
# No debugger dialog when a program crashes under Wine: it would wait.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winedbg.exe=d"

examples=()
for arg in "$@"; do
    case "$arg" in
    --all) for f in examples/*.txt; do examples+=("$(basename "$f")"); done ;;
    *) examples+=("$arg") ;;
    esac
done
[ ${#examples[@]} -gt 0 ] || examples=(binary_increment.txt)

[ -n "${QT_WIN_PREFIX:-}" ] || { echo "test_windows.sh: QT_WIN_PREFIX is not set" >&2; exit 2; }
QT_WIN_PREFIX=$(realpath "$QT_WIN_PREFIX")

ensure_packages g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 \
    qt6-base-dev-tools qt6-translations-l10n libgtest-dev cmake ninja-build zip unzip \
    wine wine64 xvfb xdotool imagemagick fonts-ipafont-gothic fonts-liberation2 fonts-dejavu-core \
    || { echo "test_windows.sh: package installation failed" >&2; exit 1; }

step() { echo "== test_windows.sh $(date -u +%T) $*"; }
xvfb=""
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
    [ -n "$xvfb" ] && { kill "$xvfb" && wait "$xvfb"; } 2>/dev/null || true
}
trap cleanup EXIT

# A virtual X server of its own: Qt's Windows platform needs Wine's desktop.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$BUILD_DIR.display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$BUILD_DIR.display" ] && break; sleep 0.1; done
[ -s "$BUILD_DIR.display" ] || { echo "test_windows.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$BUILD_DIR.display")"
rm -f "$BUILD_DIR.display"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# A fresh Wine prefix. Wine has none of Windows' fonts, but passes on
# Linux's: it gives the Windows families the program names the Linux ones
# of the same metrics (Liberation Mono is Courier New's).
new_wine_prefix() {
    export WINEPREFIX=$1
    [ -n "$WINEPREFIX" ] && rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    local pair
    for pair in "MS PGothic=IPAPGothic" "MS Gothic=IPAGothic" "Courier New=Liberation Mono"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /d "${pair#*=}" \
            /f >/dev/null 2>&1
    done
    # Wine's services up once and kept: otherwise each program waits for them.
    wineserver -w
    wineserver -p
    wine cmd /c exit >/dev/null 2>&1
}
winpath() { echo "Z:$(realpath -m "$1" | sed 's|/|\\|g')"; }

step "1. unit tests"
mkdir -p "$BUILD_DIR"
new_wine_prefix "$BUILD_DIR/wine-tests"
cmake -S . -B "$BUILD_DIR/tests" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTAPE_TESTS=ON \
    -DQUINTAPE_GTEST_SOURCE=/usr/src/googletest -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DCMAKE_TOOLCHAIN_FILE="$QT_WIN_PREFIX/lib/cmake/Qt6/qt.toolchain.cmake" \
    >"$BUILD_DIR/tests-configure.log" 2>&1 \
    || { tail -30 "$BUILD_DIR/tests-configure.log"; echo "test_windows.sh: configuring failed" >&2; exit 1; }
programs=(machine_tests codec_tests view_tests raster_tests files_tests platform_tests ui_tests
    home_tests cli_tests)
cmake --build "$BUILD_DIR/tests" -j "$JOBS" --target "${programs[@]}" \
    || { echo "test_windows.sh: building the tests failed" >&2; exit 1; }
# Qt's DLLs and the GCC runtime from where they are; Qt's plugins and its
# Japanese texts through a qt.conf beside the test programs.
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPATH="$(winpath "$QT_WIN_PREFIX/bin");$(winpath "$gcc_runtime");$(winpath /usr/x86_64-w64-mingw32/lib)"
printf '[Paths]\nPrefix = %s\nTranslations = %s\n' "$(winpath "$QT_WIN_PREFIX" | sed 's|\\|/|g')" \
    "$(winpath /usr/share/qt6/translations | sed 's|\\|/|g')" >"$BUILD_DIR/tests/tests/qt.conf"
# The tests draw off screen, as on Linux; on Windows Qt's off-screen platform
# reads fonts from QT_QPA_FONTDIR alone: the Linux stand-ins of the Windows
# fonts (the tests put them in for the Windows names). Wine passes no QT_
# variable on from Linux: the prefix's own environment sets them.
mkdir -p "$BUILD_DIR/fonts"
cp -L /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf \
    /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf \
    /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf \
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$BUILD_DIR/fonts/"
wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f >/dev/null 2>&1
wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d "$(winpath "$BUILD_DIR/fonts")" /f >/dev/null 2>&1
wineserver -k; wineserver -w; wineserver -p; wine cmd /c exit >/dev/null 2>&1
(cd "$BUILD_DIR/tests" && ctest --output-on-failure --timeout 900) \
    || { echo "test_windows.sh: unit tests failed under Wine" >&2; exit 1; }

step "2. the zip"
BUILD_DIR="$BUILD_DIR" QT_WIN_PREFIX="$QT_WIN_PREFIX" tools/build_windows.sh >/dev/null \
    || { echo "test_windows.sh: tools/build_windows.sh failed" >&2; exit 1; }
zip=$(ls -t "$BUILD_DIR"/Quintape-*-windows-x64.zip | head -n 1)
new_wine_prefix "$BUILD_DIR/wine-app"
unset WINEPATH
app_dir=$BUILD_DIR/unpacked
rm -rf "$app_dir"
mkdir -p "$app_dir"
unzip -q "$zip" -d "$app_dir"
app_dir=$(ls -d "$app_dir"/Quintape-*)
cd "$app_dir"
wine quintape-run.exe examples || { echo "test_windows.sh: quintape-run.exe examples failed" >&2; exit 1; }

step "3. the window"
shots=$BUILD_DIR/shots
mkdir -p "$shots"
# The user's registry before and after, keys only and without their times.
# Windows' own file dialog keeps the folders it last showed under the
# shell's key (Explorer\ComDlg32), as it does for every program: that is the
# system's, not the program's.
registry_keys() {
    sed -n 's/^\(\[.*\]\) [0-9]*$/\1/p' "$WINEPREFIX/user.reg" |
        grep -v '^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer' | sort
}
registry_keys >"$BUILD_DIR/user-keys-before.txt"
(wine Quintape.exe >/dev/null 2>&1 &) # not a job of this script: wineserver -k ends it
main=$(xdotool search --sync --name '^Quintape$' | head -n 1)
sleep 2

open_menu() { # Rights from File, then Downs
    # A click into the program box first: under Wine a click on the menu bar
    # of a window that is not yet active only activates it.
    xdotool mousemove --window "$main" 60 150 click 1
    sleep 0.3
    xdotool key F10
    sleep 0.5
    for ((i = 0; i < $1; i++)); do xdotool key Right; done
    for ((i = 0; i < $2; i++)); do xdotool key Down; done
    xdotool key Return
    sleep 1.5
}
type_text() { xdotool type --delay 20 "$1"; }
# Until the window's picture has stopped changing for two seconds.
wait_still() {
    local last="" now still=0
    for _ in $(seq 600); do
        now=$(import -window "$main" rgb:- 2>/dev/null | md5sum)
        if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0; fi
        [ "$still" -ge 4 ] && return 0
        last=$now
        sleep 0.5
    done
    return 1
}

open_menu 1 1 # Set > Timer: its interval box has the focus, its text selected
type_text 1
xdotool key Return
sleep 0.5

runs=0
for example in "${examples[@]}"; do
    file=examples/$example
    [ -f "$file" ] || { echo "test_windows.sh: no example $example" >&2; exit 1; }
    state=$(sed -n 's/^\*state: *//p' "$file" | tr -d '\r' | head -n 1)
    n=0
    while IFS= read -r tape; do
        n=$((n + 1))
        open_menu 0 2 # File > Load (Windows' dialog: the file name box has the focus)
        type_text "$(winpath "$app_dir/$file")"
        xdotool key Return
        sleep 1.5
        open_menu 1 0 # Set > Table: the state box has the focus, its text selected
        type_text "$state"
        xdotool key Tab Tab Tab # past OK and Cancel to the tape box
        xdotool key ctrl+a Delete
        for ((i = 0; i < ${#tape}; i++)); do # one symbol a line
            [ "$i" -gt 0 ] && xdotool key Return
            type_text "${tape:$i:1}"
        done
        xdotool key Tab Return # back to the state box, where Enter presses OK
        sleep 1
        xdotool mousemove --window "$main" 60 150 click 1 # into the program box
        xdotool key Tab space                             # from there to Start
        wait_still || { echo "test_windows.sh: $example did not come to rest" >&2; exit 1; }
        import -window "$main" "$shots/${example%.txt}-$n.png"
        echo "test_windows.sh: $example tape $tape: $shots/${example%.txt}-$n.png"
        runs=$((runs + 1))
    done < <(sed -n 's/^\*tape: *//p' "$file" | tr -d '\r')
done
sleep 2
wineserver -k # the registry is written out as Wine's server stops
sleep 1
registry_keys >"$BUILD_DIR/user-keys-after.txt"
if ! diff "$BUILD_DIR/user-keys-before.txt" "$BUILD_DIR/user-keys-after.txt"; then
    echo "test_windows.sh: the program wrote to the user's registry (keys above)" >&2
    exit 1
fi
if find "$WINEPREFIX/drive_c/users" -newer "$BUILD_DIR/user-keys-before.txt" -type f \
    ! -name '*.reg' | grep .; then
    echo "test_windows.sh: the program wrote into the user's profile (files above)" >&2
    exit 1
fi
step "done: $runs runs in the window, shots in $shots"
