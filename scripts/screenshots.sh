#!/usr/bin/env bash
# Pictures of the editors for the README, taken with `qelhost editor
# --screenshot` while the editor plays the demo mix, at 1x and at 2x
# (QEL_UI_SCALE=2), into docs/: each editor's main page, and its settings
# page, reached by a click on the spot given below (in 1x pixels). Uses a
# private X server when there is no display.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
qelhost="$build/tools/qelhost"
docs="$root/docs"
plugins=(ambermill2/QelAmbermill2 ambermill/QelAmbermill pebblemill/QelPebblemill)
# Where a click shows each plug-in's settings page (the logo), at 1x.
declare -A settings_click=([ambermill2/QelAmbermill2]="150 412" [ambermill/QelAmbermill]="150 412"
  [pebblemill/QelPebblemill]="190 327")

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
  read -r click_x click_y <<<"${settings_click[$plugin]}"
  for scale in 1 2; do
    suffix=$([ "$scale" = 1 ] && echo "" || echo "@${scale}x")
    for page in main settings; do
      clicks=()
      if [ "$page" = settings ]; then
        clicks=(--click "$((click_x * scale)),$((click_y * scale))")
      fi
      out="$docs/$name-$page$suffix.png"
      # A fresh settings folder: the pictures show the factory state.
      XDG_CONFIG_HOME="$scratch/settings" QEL_UI_SCALE=$scale \
        "$qelhost" editor "$build/$plugin.so" --audio "$mix" --after 3000 \
        "${clicks[@]}" --screenshot "$out"
      echo "$out"
    done
  done
done
