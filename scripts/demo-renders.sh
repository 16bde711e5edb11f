#!/usr/bin/env bash
# The demo's renders: synthesises a short demo mix, renders it through the
# plug-ins with a handful of factory presets, draws one picture per render
# (input and output waveforms with the gain, output / input, under them) and
# prints the levels of every render with the files it wrote. Called by
# demo.sh after the build and install; the demo's test calls it directly.
#   scripts/demo-renders.sh BUILD_DIR PLUGIN_DIR OUTPUT_DIR
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 BUILD_DIR PLUGIN_DIR OUTPUT_DIR" >&2
  exit 2
fi
build=$1
plugin_dir=$2
output_dir=$3
qelhost="$build/tools/qelhost"
waveplot="$build/tools/qel_waveplot"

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

# Editor screenshots, one row per product: plug-in library, factory preset,
# the meter source set to the output (parameter index=value). Each is taken
# while the editor plays the mix with that preset, a few seconds in, so the
# meters show the music: on their default source, the gain reduction, they
# would rest at 0 with a preset that hardly reduces.
editor_screenshot_plugins=(
  "QelAmbermill2|Mix heavyDriven Tape|21=1"
  "QelAmbermill|Mastering First Aid|21=1"
  "QelPebblemill|Bass Line Track|14=1"
)
editor_moment_ms=3000

mkdir -p "$output_dir"
output_dir=$(cd "$output_dir" && pwd)
mix="$output_dir/demo-mix.wav"
"$build/tools/qel_demomix" "$mix"

# Factory presets as shipped: the renders do not see the user's stored
# default bank or settings.
scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
settings="$scratch/settings"
mkdir -p "$settings"

echo
echo "Rendering $mix (10 s of drums, bass and a chord, stereo, 44100 Hz) into $output_dir"
rows=()
failures=0
for render in "${renders[@]}"; do
  plugin=${render%%|*}
  preset=${render#*|}
  product=${plugin#Qel}
  stem="$(echo "$product" | tr 'A-Z' 'a-z')-$(echo "$preset" | tr 'A-Z ' 'a-z-')"
  name="$stem.wav"
  picture="$stem.png"
  if summary=$(XDG_CONFIG_HOME="$settings" "$qelhost" render "$plugin_dir/$plugin.so" "$mix" \
                 "$output_dir/$name" --preset "$preset" 2>&1); then
    # The level row of all channels: "both" for stereo, "mono" for mono.
    levels=$(echo "$summary" | awk '$1 == "both" || $1 == "mono" { print $2, $3, $4, $5 }' | tail -n 1)
    if ! "$waveplot" "$mix" "$output_dir/$name" "$output_dir/$picture" \
           --title "$product · $preset" >"$scratch/waveplot.log" 2>&1; then
      picture="(no picture: $(tail -n 1 "$scratch/waveplot.log"))"
      failures=$((failures + 1))
    fi
    rows+=("$plugin|$preset|$levels|$name|$picture")
  else
    rows+=("$plugin|$preset|failed: $(echo "$summary" | tail -n 1)||")
    failures=$((failures + 1))
  fi
done

# Starts a private X server for the screenshots when there is no display
# that answers.
ensure_display() {
  if [ -n "$xvfb_pid" ]; then return 0; fi
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  unset DISPLAY
  # The server picks a free display number itself and writes it out.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  local number=
  for _ in $(seq 100); do
    number=$(tr -dc '0-9' <"$scratch/display" 2>/dev/null || true)
    if [ -n "$number" ] && DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
      export DISPLAY=":$number"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

screenshots=()
for row in "${editor_screenshot_plugins[@]}"; do
  IFS='|' read -r plugin preset meter_source <<<"$row"
  product=${plugin#Qel}
  screenshot="$(echo "$product" | tr 'A-Z' 'a-z')-editor.png"
  if ! ensure_display; then
    echo "no X display, and Xvfb could not be started" >"$scratch/editor.log"
  fi
  if [ -n "${DISPLAY:-}" ] &&
     XDG_CONFIG_HOME="$settings" "$qelhost" editor "$plugin_dir/$plugin.so" --audio "$mix" --preset "$preset" \
       --set "$meter_source" --screenshot "$output_dir/$screenshot" --after "$editor_moment_ms" >"$scratch/editor.log" 2>&1; then
    screenshots+=("$product|$preset|$screenshot")
  else
    screenshots+=("$product|$preset|(no screenshot: $(tail -n 1 "$scratch/editor.log"))")
    failures=$((failures + 1))
  fi
done

echo
printf '%-14s %-24s %8s %8s %8s %8s  %s\n' "plug-in" "preset" "peak in" "RMS in" "peak out" "RMS out" "audio, picture"
for row in "${rows[@]}"; do
  IFS='|' read -r plugin preset levels name picture <<<"$row"
  if [[ $levels == failed* ]]; then
    printf '%-14s %-24s %s\n' "$plugin" "$preset" "$levels"
  else
    read -r peak_in rms_in peak_out rms_out <<<"$levels"
    printf '%-14s %-24s %8s %8s %8s %8s  %s, %s\n' "$plugin" "$preset" "$peak_in" "$rms_in" "$peak_out" "$rms_out" \
      "$name" "$picture"
  fi
done
for row in "${screenshots[@]}"; do
  IFS='|' read -r product preset screenshot <<<"$row"
  printf '%-14s %-24s %s\n' "Qel$product" "$preset" "editor at $((editor_moment_ms / 1000)) s: $screenshot"
done
echo "(levels in dBFS over both channels; the renders and pictures are in $output_dir)"
[ "$failures" -eq 0 ]
