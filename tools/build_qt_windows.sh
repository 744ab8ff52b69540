#!/usr/bin/env bash
# Builds the Qt for Windows that tools/build_windows.sh builds the program
# against: QtCore, QtGui (with the Windows and the offscreen platform
# plugins) and QtWidgets 6.4.2, from Debian 12's own qt6-base source, with
# Debian's MinGW-w64 (posix threads) and Debian's host tools (moc, rcc, uic).
#
#   tools/build_qt_windows.sh PREFIX [WORK]
#
# Installs into PREFIX (keep it outside the checkout: it is used again by
# every later build); WORK (default PREFIX.work) holds the source and the
# build and may be removed afterwards. About 30 minutes on a quiet two-core
# machine, more than an hour on a busy one. Needs root or sudo for the
# packages and, once, for a deb-src entry beside the deb ones.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 1 ]; then
    echo "usage: $0 PREFIX [WORK]" >&2
    exit 2
fi
PREFIX=$(realpath -m "$1")
WORK=$(realpath -m "${2:-$PREFIX.work}")
JOBS=${JOBS:-$(nproc)}
QT_SOURCE_VERSION=6.4.2+dfsg-10
SRC=$WORK/qt6-base-6.4.2+dfsg
BUILD=$WORK/build
source "$HERE/ensure_packages.sh"
step() { echo "== $(date -u +%T) $*"; }

step "packages"
ensure_packages g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
    qt6-base-dev qt6-base-dev-tools cmake ninja-build perl dpkg-dev

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

step "Debian's qt6-base source $QT_SOURCE_VERSION"
mkdir -p "$WORK"
if [ ! -d "$SRC" ]; then
    if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        # Source entries beside the binary ones: the same hosts and suites.
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -e "$f" ] || continue
            sed 's/^Types: *deb$/Types: deb-src/' "$f" |
                "${sudo[@]}" tee "/etc/apt/sources.list.d/src-$(basename "$f")" >/dev/null
        done
        if [ -e /etc/apt/sources.list ]; then
            sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
                "${sudo[@]}" tee /etc/apt/sources.list.d/src.list >/dev/null
        fi
        "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
    fi
    # Unpacks and applies Debian's patches.
    (cd "$WORK" && apt-get source -q "qt6-base=$QT_SOURCE_VERSION")
fi
# Qt 6.4 compiles its DirectWrite font database into QtGui only with
# Direct2D, but the Windows platform plugin uses it whenever DirectWrite 3
# is there: without Direct2D, qwindows.dll does not link.
patch -d "$SRC" -p1 -N -r - <"$HERE/windows/qt-no-direct2d.patch" || true

step "configure"
# The toolchain file at the root of the prefix, where Qt's own toolchain file
# (lib/cmake/Qt6/qt.toolchain.cmake) then finds it by a relative path.
mkdir -p "$PREFIX"
cp "$HERE/windows/mingw-w64-x86_64.cmake" "$PREFIX/"
# The DFSG source drops src/3rdparty/wintab, which tablet input needs:
# tabletevent off. The bundled third-party code for the rest; freetype for
# the offscreen platform plugin, on which the tests run.
cmake -S "$SRC" -B "$BUILD" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PREFIX/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_direct2d=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_testlib=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_androiddeployqt=OFF -DFEATURE_windeployqt=OFF \
    -DFEATURE_zstd=OFF -DFEATURE_icu=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_doubleconversion=OFF \
    >"$WORK/configure.log" 2>&1 || { tail -40 "$WORK/configure.log"; exit 1; }

step "build (log: $WORK/build.log)"
if ! nice cmake --build "$BUILD" --parallel "$JOBS" >"$WORK/build.log" 2>&1; then
    grep -E -A5 '^FAILED' "$WORK/build.log" | head -40
    exit 1
fi

step "install"
cmake --install "$BUILD" --strip >"$WORK/install.log"
step "done: $PREFIX"
