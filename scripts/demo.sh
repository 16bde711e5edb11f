#!/usr/bin/env bash
# The main job: build the three plug-ins, install them where Linux hosts
# look for VST 2.4 plug-ins and show what a host sees of each; then
# synthesise a short demo mix, render it through the plug-ins with a
# handful of factory presets, draw a picture of every render and print the
# levels of every render with the files it wrote.
#   scripts/demo.sh [OUTPUT_FOLDER]     (./demo-output by default)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
output_dir=${1:-"$PWD/demo-output"}
"$root/scripts/setup.sh" "$root/build"
"$root/scripts/build.sh" "$root/build" QelAmbermill2 QelAmbermill QelPebblemill qelhost qel_demomix qel_waveplot
qelhost="$root/build/tools/qelhost"

install_dir="$HOME/.vst"
mkdir -p "$install_dir"
for plugin in QelAmbermill2 QelAmbermill QelPebblemill; do
  library=$(find "$root/build" -name "$plugin.so" -print -quit)
  install -m 0755 "$library" "$install_dir/$plugin.so"
done
echo "Installed to $install_dir"

for plugin in QelAmbermill2 QelAmbermill QelPebblemill; do
  echo
  "$qelhost" info "$install_dir/$plugin.so"
done

"$root/scripts/demo-renders.sh" "$root/build" "$install_dir" "$output_dir"
