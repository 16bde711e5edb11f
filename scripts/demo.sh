#!/usr/bin/env bash
# The main job: build the three plug-ins, install them where Linux hosts
# look for VST 2.4 plug-ins, and show what a host sees of each.
#   scripts/demo.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" "$root/build"
"$root/scripts/build.sh" "$root/build" QelAmbermill2 QelAmbermill QelPebblemill qelhost

install_dir="$HOME/.vst"
mkdir -p "$install_dir"
for plugin in QelAmbermill2 QelAmbermill QelPebblemill; do
  library=$(find "$root/build" -name "$plugin.so" -print -quit)
  install -m 0755 "$library" "$install_dir/$plugin.so"
done
echo "Installed to $install_dir"

for plugin in QelAmbermill2 QelAmbermill QelPebblemill; do
  echo
  "$root/build/tools/qelhost" info "$install_dir/$plugin.so"
done
