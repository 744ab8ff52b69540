#!/usr/bin/env bash
# Installs what the tests need, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them headless.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure_packages.sh

ensure_packages cmake g++ pkg-config libgtest-dev libbenchmark-dev qt6-base-dev libgif-dev \
    qt6-base-dev-tools fonts-ipafont-gothic fonts-liberation2 fonts-dejavu-core \
    qt6-translations-l10n appstream desktop-file-utils groff-base lintian dpkg-dev file \
    xvfb dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 debhelper git xz-utils \
    libxml2-utils ninja-build \
    || { echo "test.sh: package installation failed" >&2; exit 1; }

# Node, npm and Chromium for the web page's tests.
ensure_packages chromium || { echo "test.sh: package installation failed" >&2; exit 1; }
command -v node >/dev/null 2>&1 || ensure_packages nodejs \
    || { echo "test.sh: package installation failed" >&2; exit 1; }
command -v npm >/dev/null 2>&1 || ensure_packages npm \
    || { echo "test.sh: package installation failed" >&2; exit 1; }

linux_start=$(date +%s)
# Ninja for a new build folder; one made before keeps the generator it has.
generator=(-G Ninja)
[ -f build-test/CMakeCache.txt ] && generator=()
# Sources compiled eight to a unit take about half the time; every other
# build (./run.sh's, the package's, the Windows one) still compiles each
# source on its own, so none leans on another's includes.
cmake -S . -B build-test "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DQUINTAPE_SANITIZE=ON \
    -DQUINTAPE_TESTS=ON -DQUINTAPE_BENCH=ON -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 \
    || { echo "test.sh: configuring the build failed" >&2; exit 1; }

cmake --build build-test -j "$(nproc)" \
    || { echo "test.sh: the build failed" >&2; exit 1; }

# The web page, for its tests: the WebAssembly build, and the npm packages
# that drive Debian's Chromium.
tools/build_web.sh || { echo "test.sh: the web page's build failed" >&2; exit 1; }
tools/web_test_modules.sh || { echo "test.sh: installing the web tests' npm packages failed" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd build-test
# Every test but the package's, side by side (each window test has its own
# offscreen or virtual display); then the Debian package, which builds a
# Release of its own on every core and runs lintian, by itself at the end.
# (Run beside the build and the tests instead, it took as long in all: the
# builds keep both cores busy.)
ctest --output-on-failure -j "$(nproc)" --label-exclude package
ctest --output-on-failure --label-regex package
cd ..

# The fuzz targets once more, as libFuzzer programs, where clang is there.
if command -v clang++ >/dev/null 2>&1; then
    tools/fuzz.sh replay || { echo "test.sh: the libFuzzer replay failed" >&2; exit 1; }
fi

echo "test.sh: the Linux part took $(($(date +%s) - linux_start)) s"

# The Windows build under Wine, whenever a Qt for Windows is at hand: the one
# QT_WIN_PREFIX names, or the prebuilt one in ../shared/windows beside the
# checkout, unpacked into build-win.
qt_win=${QT_WIN_PREFIX:-}
qt_win_tarball=../shared/windows/qt-6.4.2-mingw-w64-x86_64.tar.xz
if [ -z "$qt_win" ] && [ -f "$qt_win_tarball" ]; then
    if [ ! -f build-win/qt-win/lib/cmake/Qt6/qt.toolchain.cmake ]; then
        mkdir -p build-win
        tar -xJf "$qt_win_tarball" -C build-win \
            || { echo "test.sh: unpacking $qt_win_tarball failed" >&2; exit 1; }
    fi
    qt_win=$PWD/build-win/qt-win
fi
if [ -n "$qt_win" ]; then
    ensure_packages g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 \
        wine wine64 zip unzip ninja-build xdotool imagemagick nsis fontconfig \
        || { echo "test.sh: package installation failed" >&2; exit 1; }
    windows_start=$(date +%s)
    QT_WIN_PREFIX="$qt_win" tools/test_windows.sh \
        || { echo "test.sh: the Windows build failed its tests under Wine" >&2; exit 1; }
    echo "test.sh: the Windows build under Wine took $(($(date +%s) - windows_start)) s"
else
    echo "test.sh: SKIPPED the Windows build under Wine: no Qt for Windows" \
        "(set QT_WIN_PREFIX, or put $(basename "$qt_win_tarball") into ../shared/windows)"
fi
