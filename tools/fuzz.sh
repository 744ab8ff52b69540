#!/usr/bin/env bash
# Builds the fuzz targets as libFuzzer programs with clang (in build-fuzz) and
# runs them.
#
#   tools/fuzz.sh replay                      each target over its corpus, once
#   tools/fuzz.sh TARGET [SECONDS] [OPTION...] fuzz TARGET for SECONDS (600)
#
# TARGET is machine, program_file or cp932; OPTIONs go to libFuzzer (for
# example -jobs=1). New inputs go to build-fuzz/corpus/TARGET, and an input
# that breaks something to build-fuzz/findings/TARGET: once the fault is
# mended, copy that input into tests/fuzz/corpus/TARGET under a name that
# says what it found, so that every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh

targets=(machine program_file cp932)
cxx="${FUZZ_CXX:-clang++}"
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "fuzz.sh: $cxx not found; the fuzzers need clang (apt-get install clang)" >&2
    exit 1
fi

# libFuzzer's run-time comes with clang's run-time library package, which a
# clang installed without its recommended packages lacks.
can_link_fuzzer() {
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
        "$cxx" -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null
}
if ! can_link_fuzzer; then
    major="$("$cxx" -dumpversion | cut -d. -f1)"
    ensure_packages "libclang-rt-$major-dev" && can_link_fuzzer || {
        echo "fuzz.sh: $cxx cannot link libFuzzer programs" >&2
        exit 1
    }
fi

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUINTAPE_FUZZ=ON -DQUINTAPE_TESTS=OFF -DQUINTAPE_GUI=OFF -DQUINTAPE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j 2 --target "${targets[@]/%/_fuzzer}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
fuzzer() { echo "build-fuzz/tests/fuzz/$1_fuzzer"; }

if [ "${1:-replay}" = replay ]; then
    for target in "${targets[@]}"; do
        inputs=(tests/fuzz/corpus/"$target"/*)
        if ! "$(fuzzer "$target")" "${inputs[@]}" >"build-fuzz/replay-$target.log" 2>&1; then
            cat "build-fuzz/replay-$target.log" >&2
            echo "fuzz.sh: $target fails on its corpus" >&2
            exit 1
        fi
        echo "fuzz.sh: $target: ${#inputs[@]} inputs replayed"
    done
    exit 0
fi

target="$1"
seconds="${2:-600}"
shift $(($# < 2 ? $# : 2))
case " ${targets[*]} " in *" $target "*) ;; *)
    echo "fuzz.sh: no target $target; there are: ${targets[*]}" >&2
    exit 1
    ;;
esac
root="$PWD"
options=(-max_total_time="$seconds" -artifact_prefix="$root/build-fuzz/findings/$target/")
if [ -f "tests/fuzz/$target.dict" ]; then
    options+=(-dict="$root/tests/fuzz/$target.dict")
fi
if [ "$target" = machine ]; then
    options+=(-max_len=8192) # room for programs of 600 lines
fi
mkdir -p "build-fuzz/corpus/$target" "build-fuzz/findings/$target"
# In build-fuzz, where libFuzzer's -jobs writes its logs.
cd build-fuzz
exec "$root/$(fuzzer "$target")" "${options[@]}" "$@" "$root/build-fuzz/corpus/$target" \
    "$root/tests/fuzz/corpus/$target"
