#!/usr/bin/env bash
# The whole test suite, as CI runs it: the plain build, then the same tests
# under AddressSanitizer and UBSan, then the concurrency tests under
# ThreadSanitizer.
#   scripts/test.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

echo "== plain build"
"$root/scripts/setup.sh" "$root/build"
"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" -j"$jobs" --output-on-failure

echo "== AddressSanitizer + UBSan"
"$root/scripts/setup.sh" "$root/build-asan" -DQEL_SANITIZE=ON -DQEL_BUILD_BENCH=OFF
"$root/scripts/build.sh" "$root/build-asan"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$root/tests/lsan-suppressions.txt:print_suppressions=0 \
  ctest --test-dir "$root/build-asan" -j"$jobs" --output-on-failure

if grep -rqs 'LABELS "concurrency"\|LABELS concurrency' "$root/tests"; then
  echo "== ThreadSanitizer (concurrency tests)"
  "$root/scripts/setup.sh" "$root/build-tsan" -DQEL_TSAN=ON -DQEL_BUILD_BENCH=OFF
  "$root/scripts/build.sh" "$root/build-tsan"
  TSAN_OPTIONS=halt_on_error=1 ctest --test-dir "$root/build-tsan" -L concurrency -j"$jobs" --output-on-failure
fi
