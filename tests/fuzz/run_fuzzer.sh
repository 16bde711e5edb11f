#!/bin/sh
# Builds the preset image fuzz target with clang's libFuzzer, AddressSanitizer
# and UBSan straight from the sources, then runs it for a bounded time.
#   run_fuzzer.sh [work folder] [seconds]
# Exits non-zero when the build fails or the fuzzer finds a crash; the
# crashing input is left in the work folder.
set -eu

work=${1:-${TMPDIR:-/tmp}/qel-preset-fuzz}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
compiler=${CLANGXX:-clang++-14}

mkdir -p "$work/corpus"
binary="$work/preset_image_fuzzer"

# Every host source except the exported entry point (the fuzzer has its own main).
sources=$(ls "$root"/host/*.cpp "$root"/presets/*.cpp "$root"/platform/*.cpp | grep -v '/host/PluginEntry\.cpp$')

rebuild=yes
if [ -x "$binary" ] && [ -z "$(find "$root/host" "$root/presets" "$root/platform" "$root/tests/presets_files" \
        "$root/tests/fuzz" -newer "$binary" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; then
    rebuild=no
fi
if [ "$rebuild" = yes ]; then
    # shellcheck disable=SC2086 # the source list is meant to split
    "$compiler" -std=c++20 -g -O1 -fno-omit-frame-pointer \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I "$root" -I "$root/tests" \
        "$root/tests/fuzz/preset_image_fuzzer.cpp" $sources -o "$binary.new"
    mv "$binary.new" "$binary"
fi

exec "$binary" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/corpus"
