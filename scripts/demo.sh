#!/usr/bin/env bash
# The main job: build the three plug-ins, install them where Linux hosts
# look for VST 2.4 plug-ins and show what a host sees of each; then
# synthesise a short demo mix, render it through the plug-ins with a
# handful of factory presets and print the levels of every render.
#   scripts/demo.sh [OUTPUT_FOLDER]     (./demo-output by default)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
output_dir=${1:-"$PWD/demo-output"}
"$root/scripts/setup.sh" "$root/build"
"$root/scripts/build.sh" "$root/build" QelAmbermill2 QelAmbermill QelPebblemill qelhost qel_demomix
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

# The renders, one row each: plug-in library, factory preset.
renders=(
  "QelAmbermill2|Default"
  "QelAmbermill2|Mastering First Aid"
  "QelAmbermill2|Mix Finalize 2"
  "QelAmbermill2|MultiBandLimiter Fast"
  "QelAmbermill2|Mix heavyDriven Tape"
  "QelAmbermill|Mastering First Aid"
  "QelPebblemill|Bass Line Track"
)

mkdir -p "$output_dir"
output_dir=$(cd "$output_dir" && pwd)
mix="$output_dir/demo-mix.wav"
"$root/build/tools/qel_demomix" "$mix"

# Factory presets as shipped: the renders do not see the user's stored
# default bank or settings.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT

echo
echo "Rendering $mix (10 s of drums, bass and a chord, stereo, 44100 Hz) into $output_dir"
rows=()
failures=0
for render in "${renders[@]}"; do
  plugin=${render%%|*}
  preset=${render#*|}
  name="$(echo "$plugin" | tr 'A-Z' 'a-z' | sed 's/^qel//')-$(echo "$preset" | tr 'A-Z ' 'a-z-').wav"
  if summary=$(XDG_CONFIG_HOME="$settings" "$qelhost" render "$install_dir/$plugin.so" "$mix" \
                 "$output_dir/$name" --preset "$preset" 2>&1); then
    # The level row of all channels: "both" for stereo, "mono" for mono.
    levels=$(echo "$summary" | awk '$1 == "both" || $1 == "mono" { print $2, $3, $4, $5 }' | tail -n 1)
    rows+=("$plugin|$preset|$levels|$name")
  else
    rows+=("$plugin|$preset|failed: $(echo "$summary" | tail -n 1)|")
    failures=$((failures + 1))
  fi
done

echo
printf '%-14s %-24s %8s %8s %8s %8s  %s\n' "plug-in" "preset" "peak in" "RMS in" "peak out" "RMS out" "file"
for row in "${rows[@]}"; do
  IFS='|' read -r plugin preset levels name <<<"$row"
  if [[ $levels == failed* ]]; then
    printf '%-14s %-24s %s\n' "$plugin" "$preset" "$levels"
  else
    read -r peak_in rms_in peak_out rms_out <<<"$levels"
    printf '%-14s %-24s %8s %8s %8s %8s  %s\n' "$plugin" "$preset" "$peak_in" "$rms_in" "$peak_out" "$rms_out" "$name"
  fi
done
echo "(levels in dBFS over both channels; the renders are in $output_dir)"
[ "$failures" -eq 0 ]
