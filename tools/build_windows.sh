#!/usr/bin/env bash
# Cross-builds Quintape.exe and quintape-run.exe for Windows x86-64 with
# Debian's MinGW-w64 and packs them with what they need into
# Quintape-<version>-windows-x64.zip (the portable form) and
# Quintape-<version>-windows-x64-setup.exe (the per-user setup program, made
# with NSIS).
#
#   QT_WIN_PREFIX=/path/to/qt-win tools/build_windows.sh
#
# QT_WIN_PREFIX names a Qt 6.4 built for Windows (its lib/cmake/Qt6 holds
# qt.toolchain.cmake). Without one, the Qt that tools/build_qt_windows.sh
# builds from Debian's source is used, and built first when it is not there
# yet: in QT_WIN_HOME (default ~/.cache/quintape/qt-win), outside the
# checkout, so that later runs find it.
#
# Builds in BUILD_DIR (default build-win); the zip, the setup program and
# the folder they are made of end up there. Release, only the two programs.
# The files' times and the PE time stamps are SOURCE_DATE_EPOCH (default: the
# time of the last commit), so that the same source makes the same files.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
source tools/ensure_packages.sh
BUILD_DIR=$(realpath -m "${BUILD_DIR:-build-win}")
JOBS=${JOBS:-2}

ensure_packages g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 \
    qt6-base-dev-tools qt6-translations-l10n cmake ninja-build zip nsis \
    fonts-ipafont-gothic fonts-liberation2 zlib1g libpcre2-16-0 libpng16-16 libfreetype6 \
    libharfbuzz0b libmd4c0 libdouble-conversion3 \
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
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y LICENSE)
fi
export SOURCE_DATE_EPOCH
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
    "$STAGE/licenses" "$STAGE/fonts" "$STAGE/source"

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
# 23 MB of them). strip writes a new PE time stamp: SOURCE_DATE_EPOCH's.
x86_64-w64-mingw32-strip --strip-unneeded "$STAGE"/*.dll "$STAGE"/*.exe

# Qt's folders relative to the program's own.
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$STAGE/qt.conf"
cp /usr/share/qt6/translations/qtbase_ja.qm "$STAGE/translations/"
cp examples/*.txt "$STAGE/examples/"
# The layouts' fonts are Windows' MS PGothic and Courier New; where they are
# missing (MS PGothic outside Japanese Windows), the program loads these,
# their twins of the same metrics, which the Linux build uses.
cp -L /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf \
    /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf "$STAGE/fonts/"
sed "s/@VERSION@/$VERSION/g" tools/windows/README-Windows.txt | sed 's/$/\r/' >"$STAGE/README.txt"

# Licences: the program's own, Qt's (LGPL-3, which builds on the GPL-3) and
# those of the libraries built into Qt's DLLs, giflib's (in quintape-run),
# the GCC runtime's (GPL-3 with the runtime library exception) and
# MinGW-w64's, and the fonts' (IPA Font License, SIL Open Font License).
sed 's/$/\r/' LICENSE >"$STAGE/LICENSE.txt"
cp /usr/share/common-licenses/LGPL-3 "$STAGE/licenses/Qt-LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$STAGE/licenses/GPL-3.txt"
QT_VERSION=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")/\1/p' \
    "$QT_WIN_PREFIX"/lib/cmake/Qt6/Qt6ConfigVersion*.cmake | head -n 1)
cat >"$STAGE/licenses/Qt-SOURCE.txt" <<EOT
Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins in platforms\\ and
styles\\ are Qt ${QT_VERSION:-6}, (c) The Qt Company Ltd. and other
contributors, under the GNU Lesser General Public License version 3
(Qt-LGPL-3.txt, which adds to GPL-3.txt). They are built from Debian's
source package qt6-base 6.4.2+dfsg-10:

  https://deb.debian.org/debian/pool/main/q/qt6-base/
  https://snapshot.debian.org/package/qt6-base/6.4.2%2Bdfsg-10/

unchanged but for one patch: source\\qt-no-direct2d.patch, in the folder
"source" beside this one. source\\build_qt_windows.sh there is the script
that fetched, patched, configured and built them (on Debian 12 with its
MinGW-w64 cross compiler). You may replace these DLLs with your own build of
the same Qt version.

Built into Qt's DLLs are zlib, PCRE2, libpng, FreeType, HarfBuzz, md4c and
double-conversion; their notices are in the files named after them here
(Debian's copyright files of the same libraries, which hold the licence
texts).
EOT
cp tools/windows/qt-no-direct2d.patch tools/build_qt_windows.sh "$STAGE/source/"
for notice in zlib:zlib1g PCRE2:libpcre2-16-0 libpng:libpng16-16 FreeType:libfreetype6 \
    HarfBuzz:libharfbuzz0b md4c:libmd4c0 double-conversion:libdouble-conversion3; do
    cp "/usr/share/doc/${notice#*:}/copyright" "$STAGE/licenses/Qt-${notice%%:*}.txt"
done
cp /usr/share/doc/fonts-ipafont-gothic/copyright "$STAGE/licenses/IPAfont-License.txt"
cp /usr/share/doc/fonts-ipafont-gothic/Readme_IPAfont00303.txt "$STAGE/licenses/IPAfont-Readme.txt"
cp /usr/share/doc/fonts-liberation2/copyright "$STAGE/licenses/Liberation-OFL.txt"
cp third_party/giflib/COPYING "$STAGE/licenses/giflib-COPYING.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$STAGE/licenses/GCC-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$STAGE/licenses/MinGW-w64-copyright.txt"
for f in "$STAGE"/licenses/*.txt; do sed -i 's/\r*$/\r/' "$f"; done

# The zip: its entries in one order, with one time.
find "$STAGE" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$BUILD_DIR" && find "$NAME" | LC_ALL=C sort | zip -q -9 -X -D "$NAME.zip" -@)
echo "build_windows.sh: $BUILD_DIR/$NAME.zip ($(du -k "$BUILD_DIR/$NAME.zip" | cut -f1) KiB):"
(cd "$STAGE" && find . -type f | LC_ALL=C sort | sed 's/^\.\//  /')

# The setup program: what it installs and what its uninstaller removes, file
# by file (a folder the user chose may hold other files).
NSIS=$BUILD_DIR/nsis
rm -rf "$NSIS"
mkdir -p "$NSIS"
winname() { echo "$1" | sed 's|/|\\|g'; }
(
    cd "$STAGE"
    find . -type d | LC_ALL=C sort | sed 's|^\.||' | while read -r dir; do
        echo "SetOutPath \"\$INSTDIR$(winname "$dir")\""
        find ".$dir" -maxdepth 1 -type f | LC_ALL=C sort | while read -r file; do
            echo "File \"$STAGE/${file#./}\""
        done
    done
) >"$NSIS/files.nsh"
(
    cd "$STAGE"
    find . -type f | LC_ALL=C sort | sed 's|^\./||' | while read -r file; do
        echo "Delete \"\$INSTDIR\\$(winname "$file")\""
    done
    find . -mindepth 1 -type d | LC_ALL=C sort -r | sed 's|^\./||' | while read -r dir; do
        echo "RMDir \"\$INSTDIR\\$(winname "$dir")\""
    done
) >"$NSIS/unfiles.nsh"
SETUP=$BUILD_DIR/$NAME-setup.exe
makensis -V2 -DVERSION="$VERSION" -DICON="$ROOT/ui/resources/quintape.ico" \
    -DSIZE_KB="$(du -sk "$STAGE" | cut -f1)" -DFILES="$NSIS/files.nsh" \
    -DUNFILES="$NSIS/unfiles.nsh" -DOUTFILE="$SETUP" tools/windows/Quintape.nsi \
    || { echo "build_windows.sh: making the setup program failed" >&2; exit 1; }
echo "build_windows.sh: $SETUP ($(du -k "$SETUP" | cut -f1) KiB)"
