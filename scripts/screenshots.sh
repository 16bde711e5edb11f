#!/usr/bin/env bash
# Pictures of the editors for the README, taken with `qelhost editor
# --screenshot` while the editor plays the demo mix, at 1x and at 2x
# (QEL_UI_SCALE=2), into docs/. Uses a private X server when there is no
# display. Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
qelhost="$build/tools/qelhost"
docs="$root/docs"
plugins=(ambermill2/QelAmbermill2)

for tool in "$qelhost" "$build/tools/qel_demomix"; do
  if [ ! -x "$tool" ]; then
    echo "screenshots: $tool is missing; build qelhost and qel_demomix first" >&2
    exit 1
  fi
done

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  for number in $(seq 90 120); do
    if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
      Xvfb ":$number" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$number"
      sleep 1
      break
    fi
  done
fi

mix="$scratch/demo-mix.wav"
"$build/tools/qel_demomix" "$mix"
mkdir -p "$docs"
for plugin in "${plugins[@]}"; do
  name=$(basename "$plugin" | sed 's/^Qel//' | tr 'A-Z' 'a-z')
  for scale in 1 2; do
    suffix=$([ "$scale" = 1 ] && echo "" || echo "@${scale}x")
    # A fresh settings folder: the pictures show the factory state.
    XDG_CONFIG_HOME="$scratch/settings" QEL_UI_SCALE=$scale \
      "$qelhost" editor "$build/$plugin.so" --audio "$mix" --after 3000 \
      --screenshot "$docs/$name-editor$suffix.png"
    echo "$docs/$name-editor$suffix.png"
  done
done
