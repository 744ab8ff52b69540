#!/usr/bin/env bash
# Tests the Windows build under Wine:
#  1. cross-builds the unit tests (GoogleTest from Debian's /usr/src/googletest)
#     and runs them under Wine, each test program once, through ctest;
#  2. clones the checkout afresh (with its uncommitted changes to tracked
#     files) and runs tools/build_windows.sh there as a contributor would,
#     which makes the zip and the setup program;
#  3. unpacks the zip into a fresh Wine prefix, checks every example with
#     quintape-run.exe, and starts Quintape.exe on a virtual X server: loads
#     an example with File > Load, sets its state and tape with Set > Table
#     and Set > Timer 1, runs it to its end and takes a screenshot
#     (build-win/shots/<example>-<n>.png); the program must leave the user's
#     registry and profile as they were;
#  4. in a prefix that sees no Japanese and no Windows font (the program's
#     own fonts stand in), draws the first example's tape with
#     quintape-run.exe and compares it with its picture in the system's
#     fonts, and runs the first example in the window again;
#  5. installs with the setup program silently in a fresh prefix, starts the
#     program from its Start-menu entry and uninstalls silently: nothing it
#     made may be left.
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
    qt6-base-dev-tools qt6-translations-l10n libgtest-dev cmake ninja-build zip unzip nsis git \
    wine wine64 xvfb xdotool imagemagick fontconfig fonts-ipafont-gothic fonts-liberation2 fonts-dejavu-core \
    || { echo "test_windows.sh: package installation failed" >&2; exit 1; }

step() { echo "== test_windows.sh $(date -u +%T) $*"; }
xvfb=""
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
    [ -n "${bare_prefix:-}" ] && WINEPREFIX=$bare_prefix FONTCONFIG_FILE=$bare_fonts \
        wineserver -k 2>/dev/null || true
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
# of the same metrics (Liberation Mono is Courier New's). With "bare", the
# prefix has no such names: as a Windows PC without MS PGothic.
new_wine_prefix() {
    export WINEPREFIX=$1
    [ -n "$WINEPREFIX" ] && rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    local pair
    [ "${2:-}" = bare ] ||
        for pair in "MS PGothic=IPAPGothic" "MS Gothic=IPAGothic" "Courier New=Liberation Mono"; do
            wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" \
                /d "${pair#*=}" /f >/dev/null 2>&1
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

step "2. the build script in a fresh clone"
# As the README tells a contributor: clone, then the script from the clone's
# top folder, with no build folder there yet.
clone=$BUILD_DIR/fresh-clone
rm -rf "$clone"
git clone -q --no-hardlinks "$ROOT" "$clone"
# The changes not yet committed, so that they are what gets tested.
git -C "$ROOT" diff HEAD --binary | git -C "$clone" apply --allow-empty
(cd "$ROOT" && git ls-files --others --exclude-standard -z) |
    (cd "$ROOT" && tar --null -T - -cf -) | tar -xf - -C "$clone"
(cd "$clone" && QT_WIN_PREFIX="$QT_WIN_PREFIX" tools/build_windows.sh >"$BUILD_DIR/build-windows.log" 2>&1) \
    || { tail -30 "$BUILD_DIR/build-windows.log"; echo "test_windows.sh: tools/build_windows.sh failed in a fresh clone" >&2; exit 1; }
zip=$(ls -t "$clone"/build-win/Quintape-*-windows-x64.zip | head -n 1)
setup=$(ls -t "$clone"/build-win/Quintape-*-windows-x64-setup.exe | head -n 1)

step "3. the zip"
new_wine_prefix "$BUILD_DIR/wine-app"
unset WINEPATH
app_dir=$BUILD_DIR/unpacked
rm -rf "$app_dir"
mkdir -p "$app_dir"
unzip -q "$zip" -d "$app_dir"
app_dir=$(ls -d "$app_dir"/Quintape-*)
cd "$app_dir"
wine quintape-run.exe examples || { echo "test_windows.sh: quintape-run.exe examples failed" >&2; exit 1; }
# The tape's picture after a run of the first example, in the system's
# fonts (step 4 draws it again without them).
shots=$BUILD_DIR/shots
mkdir -p "$shots"
tape_picture() { # the picture's file name
    local file=examples/${examples[0]}
    wine quintape-run.exe --state "$(sed -n 's/^\*state: *//p' "$file" | tr -d '\r' | head -n 1)" \
        --tape "$(sed -n 's/^\*tape: *//p' "$file" | tr -d '\r' | head -n 1)" \
        --picture "$(winpath "$1")" "$file" >/dev/null \
        || { echo "test_windows.sh: quintape-run.exe --picture failed" >&2; exit 1; }
}
tape_picture "$shots/tape-system-fonts.png"

# The user's registry before and after, keys only and without their times.
# Windows' own file dialog keeps the folders it last showed under the
# shell's key (Explorer\ComDlg32), as it does for every program: that is the
# system's, not the program's.
registry_keys() {
    sed -n 's/^\(\[.*\]\) [0-9]*$/\1/p' "$WINEPREFIX/user.reg" |
        grep -v '^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer' | sort
}
main=""
start_window() { # the command line that starts the program, in the background
    ("$@" >/dev/null 2>&1 &) # not a job of this script: wineserver -k ends it
    main=$(timeout 120 xdotool search --sync --name '^Quintape$' | head -n 1)
    [ -n "$main" ] || { echo "test_windows.sh: the window did not appear" >&2; exit 1; }
    sleep 2
}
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
set_timer_1() { # Set > Timer: its interval box has the focus, its text selected
    open_menu 1 1
    type_text 1
    xdotool key Return
    sleep 0.5
}
# Loads FILE, runs it from STATE on TAPE and takes the window's picture SHOT.
run_in_window() {
    local file=$1 state=$2 tape=$3 shot=$4
    open_menu 0 2 # File > Load (Windows' dialog: the file name box has the focus)
    type_text "$(winpath "$file")"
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
    wait_still || { echo "test_windows.sh: $file did not come to rest" >&2; exit 1; }
    import -window "$main" "$shot"
}

step "3. the window"
registry_keys >"$BUILD_DIR/user-keys-before.txt"
start_window wine Quintape.exe
set_timer_1
runs=0
first_run=()
for example in "${examples[@]}"; do
    file=examples/$example
    [ -f "$file" ] || { echo "test_windows.sh: no example $example" >&2; exit 1; }
    state=$(sed -n 's/^\*state: *//p' "$file" | tr -d '\r' | head -n 1)
    n=0
    while IFS= read -r tape; do
        n=$((n + 1))
        run_in_window "$app_dir/$file" "$state" "$tape" "$shots/${example%.txt}-$n.png"
        echo "test_windows.sh: $example tape $tape: $shots/${example%.txt}-$n.png"
        [ ${#first_run[@]} -gt 0 ] || first_run=("$file" "$state" "$tape" "${example%.txt}-$n")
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

step "4. the window without Japanese and Windows fonts"
# Wine sees the Linux fonts through fontconfig: here only DejaVu Sans, and
# Wine's own (Tahoma and the like). MS PGothic, Courier New and their Linux
# twins are all missing, as on a Windows PC without the Japanese fonts, and
# the program takes its own copies of the twins.
bare_fonts=$BUILD_DIR/fonts-bare.conf
mkdir -p "$BUILD_DIR/fonts-bare"
cp -L /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$BUILD_DIR/fonts-bare/"
cat >"$bare_fonts" <<EOT
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$BUILD_DIR/fonts-bare</dir>
  <cachedir>$BUILD_DIR/fonts-bare/cache</cachedir>
</fontconfig>
EOT
bare_prefix=$BUILD_DIR/wine-bare
FONTCONFIG_FILE=$bare_fonts new_wine_prefix "$bare_prefix" bare
export FONTCONFIG_FILE=$bare_fonts
if fc-list : family | grep -i -E 'IPA|Liberation|Gothic|Courier|Mincho'; then
    echo "test_windows.sh: the bare prefix still sees the fonts above" >&2
    exit 1
fi
# The tape's text in the program's own fonts: the same pixels as in the
# system's, but for a few that a different rasteriser path may set
# differently (in the fallback fonts, about 450 differ).
tape_picture "$shots/tape-own-fonts.png"
differing=$(compare -metric AE "$shots/tape-system-fonts.png" "$shots/tape-own-fonts.png" \
    "$shots/tape-own-fonts-diff.png" 2>&1 >/dev/null || true)
echo "test_windows.sh: the tape in the program's own fonts: $differing pixels differ"
case "$differing" in
'' | *[!0-9]*) echo "test_windows.sh: comparing the pictures failed: $differing" >&2; exit 1 ;;
esac
if [ "$differing" -gt 40 ]; then
    echo "test_windows.sh: the tape looks different without the system's fonts" \
        "(see $shots/tape-own-fonts-diff.png)" >&2
    exit 1
fi
# And the whole window, to look at.
start_window wine Quintape.exe
set_timer_1
run_in_window "$app_dir/${first_run[0]}" "${first_run[1]}" "${first_run[2]}" \
    "$shots/${first_run[3]}-own-fonts.png"
echo "test_windows.sh: the window in the program's own fonts: $shots/${first_run[3]}-own-fonts.png"
wineserver -k
unset FONTCONFIG_FILE bare_prefix

step "5. the setup program"
new_wine_prefix "$BUILD_DIR/wine-setup"
# What the prefix holds before: the user's files and registry keys, and the
# machine's registry keys.
prefix_state() {
    (cd "$WINEPREFIX/drive_c" && find users ProgramData -path '*/Temp' -prune -o -print | sort)
    sed -n 's/^\(\[.*\]\) [0-9]*$/user \1/p' "$WINEPREFIX/user.reg" | sort
}
wineserver -k || true # (each of these fails when no server is left to stop)
prefix_state >"$BUILD_DIR/setup-before.txt"
wine "$(winpath "$setup")" /S || { echo "test_windows.sh: the silent install failed" >&2; exit 1; }
wineserver -w || true
install_dir=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')\\Programs\\Quintape
unix_install_dir=$(winepath -u "$install_dir" 2>/dev/null)
[ -f "$unix_install_dir/Quintape.exe" ] && [ -f "$unix_install_dir/fonts/ipagp.ttf" ] \
    || { echo "test_windows.sh: nothing installed in $install_dir" >&2; exit 1; }
diff -r "$app_dir" "$unix_install_dir" -x Uninstall.exe >/dev/null \
    || { echo "test_windows.sh: the installed files differ from the zip's" >&2; exit 1; }
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quintape' /v UninstallString \
    >/dev/null 2>&1 || { echo "test_windows.sh: no entry among the installed programs" >&2; exit 1; }
shortcut=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')'\Microsoft\Windows\Start Menu\Programs\Quintape.lnk'
[ -f "$(winepath -u "$shortcut" 2>/dev/null)" ] \
    || { echo "test_windows.sh: no Start-menu entry at $shortcut" >&2; exit 1; }
start_window wine start "$shortcut"
wineserver -k || true
wine "$install_dir\\Uninstall.exe" /S || { echo "test_windows.sh: the silent uninstall failed" >&2; exit 1; }
wineserver -w || true # the uninstaller goes on from a copy of itself
wineserver -k || true
prefix_state >"$BUILD_DIR/setup-after.txt"
if ! diff "$BUILD_DIR/setup-before.txt" "$BUILD_DIR/setup-after.txt"; then
    echo "test_windows.sh: installing and uninstalling left the files or keys above" >&2
    exit 1
fi
step "done: $runs runs in the window, shots in $shots"
