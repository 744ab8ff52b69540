#!/usr/bin/env bash
# Cross-builds Quintape.exe and quintape-run.exe for Windows x86-64 with
# Debian's MinGW-w64 and packs them with what they need into
# Quintape-<version>-windows-x64.zip.
#
#   QT_WIN_PREFIX=/path/to/qt-win tools/build_windows.sh
#
# QT_WIN_PREFIX names a Qt 6.4 built for Windows (its lib/cmake/Qt6 holds
# qt.toolchain.cmake). Without one, the Qt that tools/build_qt_windows.sh
# builds from Debian's source is used, and built first when it is not there
# yet: in QT_WIN_HOME (default ~/.cache/quintape/qt-win), outside the
# checkout, so that later runs find it.
#
# Builds in BUILD_DIR (default build-win); the zip and the folder it is made
# of end up there. Release, only the two programs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
source tools/ensure_packages.sh
BUILD_DIR=$(realpath -m "${BUILD_DIR:-build-win}")
JOBS=${JOBS:-2}

ensure_packages g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 \
    qt6-base-dev-tools qt6-translations-l10n cmake ninja-build zip \
    || { echo "build_windows.sh: package installation failed" >&2; exit 1; }

if [ -z "${QT_WIN_PREFIX:-}" ]; then
    QT_WIN_PREFIX=${QT_WIN_HOME:-${XDG_CACHE_HOME:-$HOME/.cache}/quintape/qt-win}
    if [ ! -f "$QT_WIN_PREFIX/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
        echo "build_windows.sh: no Qt for Windows given (QT_WIN_PREFIX); building one in $QT_WIN_PREFIX"
        tools/build_qt_windows.sh "$QT_WIN_PREFIX"
    fi
fi
QT_WIN_PREFIX=$(realpath "$QT_WIN_PREFIX")
TOOLCHAIN=$QT_WIN_PREFIX/lib/cmake/Qt6/qt.toolchain.cmake
[ -f "$TOOLCHAIN" ] || { echo "build_windows.sh: $TOOLCHAIN is missing" >&2; exit 1; }
# A fresh clone has no build folder yet, and the configure log goes there.
mkdir -p "$BUILD_DIR"

cmake -S . -B "$BUILD_DIR/app" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTAPE_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" >"$BUILD_DIR/configure.log" 2>&1 \
    || { tail -30 "$BUILD_DIR/configure.log"; echo "build_windows.sh: configuring failed" >&2; exit 1; }
cmake --build "$BUILD_DIR/app" -j "$JOBS" --target Quintape quintape-run \
    || { echo "build_windows.sh: the build failed" >&2; exit 1; }

VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/app/CMakeCache.txt")
NAME=Quintape-$VERSION-windows-x64
STAGE=$BUILD_DIR/$NAME
rm -rf "$STAGE" "$BUILD_DIR/$NAME.zip"
mkdir -p "$STAGE/platforms" "$STAGE/styles" "$STAGE/translations" "$STAGE/examples" \
    "$STAGE/licenses"

OBJDUMP=x86_64-w64-mingw32-objdump
GCC_RUNTIME=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
# Where the DLLs that the programs and plugins import come from; a DLL found
# in none of them is the system's own (KERNEL32, USER32, ...).
DLL_DIRS=("$QT_WIN_PREFIX/bin" "$GCC_RUNTIME" /usr/x86_64-w64-mingw32/lib)

cp "$BUILD_DIR/app/Quintape.exe" "$BUILD_DIR/app/quintape-run.exe" "$STAGE/"
cp "$QT_WIN_PREFIX/plugins/platforms/qwindows.dll" "$STAGE/platforms/"
cp "$QT_WIN_PREFIX/plugins/styles/qwindowsvistastyle.dll" "$STAGE/styles/"

# Only the DLLs that something in the folder imports, and what they import.
copy_imports() {
    local file dll dir
    for file in "$@"; do
        for dll in $("$OBJDUMP" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
            [ -e "$STAGE/$dll" ] && continue
            for dir in "${DLL_DIRS[@]}"; do
                if [ -f "$dir/$dll" ]; then
                    cp "$dir/$dll" "$STAGE/"
                    copy_imports "$STAGE/$dll"
                    break
                fi
            done
        done
    done
}
copy_imports "$STAGE"/*.exe "$STAGE"/platforms/*.dll "$STAGE"/styles/*.dll
# Debian's GCC runtime DLLs carry their debugging symbols (libstdc++ alone
# 23 MB of them).
x86_64-w64-mingw32-strip --strip-unneeded "$STAGE"/*.dll "$STAGE"/*.exe

# Qt's folders relative to the program's own.
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$STAGE/qt.conf"
cp /usr/share/qt6/translations/qtbase_ja.qm "$STAGE/translations/"
cp examples/*.txt "$STAGE/examples/"
sed "s/@VERSION@/$VERSION/g" tools/windows/README-Windows.txt | sed 's/$/\r/' >"$STAGE/README.txt"

# Licences: the program's own, Qt's (LGPL-3, which builds on the GPL-3),
# giflib's (in quintape-run), and the GCC runtime's (GPL-3 with the runtime
# library exception) and MinGW-w64's.
sed 's/$/\r/' LICENSE >"$STAGE/LICENSE.txt"
cp /usr/share/common-licenses/LGPL-3 "$STAGE/licenses/Qt-LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$STAGE/licenses/GPL-3.txt"
QT_VERSION=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")/\1/p' \
    "$QT_WIN_PREFIX"/lib/cmake/Qt6/Qt6ConfigVersion*.cmake | head -n 1)
cat >"$STAGE/licenses/Qt-SOURCE.txt" <<EOT
Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins in platforms\\ and
styles\\ are Qt ${QT_VERSION:-6}, (c) The Qt Company Ltd. and other
contributors, under the GNU Lesser General Public License version 3
(Qt-LGPL-3.txt, which adds to GPL-3.txt). They are built unchanged but for
one patch (in Quintape's source, tools/windows/qt-no-direct2d.patch) from
Debian's source package qt6-base 6.4.2+dfsg-10:

  https://deb.debian.org/debian/pool/main/q/qt6-base/
  https://snapshot.debian.org/package/qt6-base/6.4.2%2Bdfsg-10/

Quintape's source, with tools/build_qt_windows.sh, which builds this Qt, is
where this program came from. You may replace these DLLs with your own build
of the same Qt version.
EOT
cp third_party/giflib/COPYING "$STAGE/licenses/giflib-COPYING.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$STAGE/licenses/GCC-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$STAGE/licenses/MinGW-w64-copyright.txt"
for f in "$STAGE"/licenses/*.txt; do sed -i 's/\r*$/\r/' "$f"; done

(cd "$BUILD_DIR" && zip -q -r -9 -X "$NAME.zip" "$NAME")
echo "build_windows.sh: $BUILD_DIR/$NAME.zip ($(du -k "$BUILD_DIR/$NAME.zip" | cut -f1) KiB):"
(cd "$STAGE" && find . -type f | sort | sed 's/^\.\//  /')
