#!/usr/bin/env bash
# Builds the given targets (all when none are named) quietly; on failure the
# compiler's output is shown.
#   scripts/build.sh BUILD_DIR [target ...]
set -euo pipefail
build=$1
shift
targets=()
for target in "$@"; do targets+=(--target "$target"); done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake --build "$build" -j"$(nproc)" "${targets[@]}" >"$log" 2>&1; then
  cat "$log"
  echo "build failed" >&2
  exit 1
fi
