#!/usr/bin/env bash
# Builds the web page into build-web/site: the machine, the tape picture's
# composition and the program-file codecs compiled to WebAssembly with
# Debian's clang and its wasm32 C++ library, beside the page's own files,
# the fonts and the icons. Serve the folder from any static host.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh

ensure_packages clang-16 lld-16 libc++-16-dev-wasm32 libc++abi-16-dev-wasm32 \
    libclang-rt-16-dev-wasm32 wasi-libc binaryen fonts-ipafont-gothic fonts-liberation2 \
    python3-fonttools \
    || { echo "build_web.sh: package installation failed" >&2; exit 1; }

out=build-web/site
obj=build-web/obj
mkdir -p "$out" "$obj"

sources=(machine/Machine.cpp view/TapePicture.cpp files/AnsiCodec.cpp files/Cp932Codec.cpp
    files/ProgramText.cpp web/core/BoxRows.cpp web/core/DeviceOps.cpp web/core/ProgramBytes.cpp web/core/WebCore.cpp)
flags=(--target=wasm32-wasi --sysroot=/usr -nostdinc++
    -isystem /usr/lib/llvm-16/include/wasm32-wasi/c++/v1
    -std=c++20 -Os -fno-exceptions -Wall -Wextra -Werror -I.)
objects=()
for src in "${sources[@]}"; do
    o="$obj/$(echo "$src" | tr / _).o"
    if [ ! -f "$o" ] || [ "$src" -nt "$o" ] || [ -n "$(find machine view files web/core raster \
        -name '*.h' -newer "$o" -print -quit)" ]; then
        clang++-16 "${flags[@]}" -c "$src" -o "$o"
    fi
    objects+=("$o")
done
# A reactor: no main, the C functions exported, nothing imported but what
# the C library needs of the system (which the page stubs).
clang++-16 --target=wasm32-wasi --sysroot=/usr -mexec-model=reactor \
    -L/usr/lib/llvm-16/lib/wasm32-wasi -Wl,--strip-all -fuse-ld=lld \
    "${objects[@]}" -o "$obj/quintape.wasm"
wasm-opt -Os --enable-sign-ext --enable-mutable-globals --enable-bulk-memory "$obj/quintape.wasm" -o "$out/quintape.wasm"

cp web/*.html web/*.css web/*.js web/*.webmanifest "$out/"
cp ui/resources/usage.txt "$out/"
mkdir -p "$out/fonts" "$out/icons"
# The tape's font whole (6 MB), and the part that most tapes need (ASCII,
# Latin-1, kana and full-width forms, 0.2 MB): the page loads the whole one
# only for the characters outside that part.
ipagp=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
cp "$ipagp" "$out/fonts/ipagp.ttf"
if [ ! -f "$out/fonts/ipagp-basic.ttf" ] || [ "$ipagp" -nt "$out/fonts/ipagp-basic.ttf" ]; then
    /usr/bin/python3 -m fontTools.subset "$ipagp" --output-file="$out/fonts/ipagp-basic.ttf" \
        --unicodes="U+0020-007E,U+00A0-00FF,U+3000-30FF,U+FF00-FFEF" --layout-features='*'
fi
cp /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf "$out/fonts/"
cp ui/resources/icons/quintape-*.png "$out/icons/"
mkdir -p "$out/examples"
cp examples/*.txt "$out/examples/"
( cd "$out/examples" && ls *.txt > index.txt )
# The offline copy is named after what it holds, so that a new build
# replaces it in the browsers that kept the old one.
build_id=$(cd "$out" && find . -type f ! -name sw.js | sort | xargs cat | sha256sum | cut -c1-16)
sed -i "s/BUILD_ID/$build_id/" "$out/sw.js"
echo "build_web.sh: built $out ($(du -sk "$out" | cut -f1) KB)"
