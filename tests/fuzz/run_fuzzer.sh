#!/bin/sh
# Builds a fuzz target with clang's libFuzzer, AddressSanitizer and UBSan
# straight from the sources, then runs it for a bounded time.
#   run_fuzzer.sh target [work folder] [seconds]
# target: preset_image (the preset system alone, on a small test product) or
# chunk (the three products, from their own sources).
# Exits non-zero when the build fails or the fuzzer finds a crash; the
# crashing input is left in the work folder.
set -eu

target=${1:?target: preset_image or chunk}
work=${2:-${TMPDIR:-/tmp}/qel-$target-fuzz}
seconds=${3:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
compiler=${CLANGXX:-clang++-14}

mkdir -p "$work/corpus"
binary="$work/${target}_fuzzer"

# Every host source except the exported entry point (the fuzzer has its own
# main), and the layers under the preset system. Sources that draw on the
# window toolkit (the strip's dialogs, editors) stay out: the fuzzers run
# headless.
headless() {
    # shellcheck disable=SC2068 # the file list is meant to split
    grep -L '#include "toolkit/' $@
}
sources=$(headless "$root"/host/*.cpp "$root"/presets/*.cpp "$root"/platform/*.cpp | grep -v '/host/PluginEntry\.cpp$')
folders="$root/host $root/presets $root/platform $root/tests/presets_files $root/tests/fuzz"
case "$target" in
preset_image) ;;
chunk)
    # The engines without their libraries' entry files: the fuzzer builds
    # each product itself.
    sources="$sources $(headless "$root"/dsp/*.cpp "$root"/ambermill2/*.cpp "$root"/ambermill/*.cpp \
        "$root"/pebblemill/*.cpp | grep -v 'Entry\.cpp$')"
    folders="$folders $root/dsp $root/ambermill2 $root/ambermill $root/pebblemill"
    ;;
*)
    echo "run_fuzzer.sh: unknown target $target" >&2
    exit 2
    ;;
esac

rebuild=yes
# shellcheck disable=SC2086 # the folder list is meant to split
if [ -x "$binary" ] && [ -z "$(find $folders -newer "$binary" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; then
    rebuild=no
fi
if [ "$rebuild" = yes ]; then
    # shellcheck disable=SC2086 # the source list is meant to split
    "$compiler" -std=c++20 -g -O1 -fno-omit-frame-pointer \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I "$root" -I "$root/tests" \
        "$root/tests/fuzz/${target}_fuzzer.cpp" $sources -o "$binary.new"
    mv "$binary.new" "$binary"
fi

exec "$binary" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/corpus"
