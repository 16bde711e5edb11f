#!/usr/bin/env bash
# The demo's renders: synthesises a short demo mix, renders it through the
# plug-ins with a handful of factory presets, draws one picture per render
# (input and output waveforms with the gain reduction under them) and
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

# Editor screenshots, one per product, taken while its editor plays the
# mix. A product is listed here once its editor is finished; until then the
# demo shows no picture of it rather than a half-drawn one.
editor_screenshot_plugins=()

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

# Starts a private X server for the screenshots when there is no display.
ensure_display() {
  if [ -n "${DISPLAY:-}" ] || [ -n "$xvfb_pid" ]; then return 0; fi
  local number
  for number in $(seq 90 120); do
    if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
      Xvfb ":$number" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$number"
      for _ in $(seq 50); do
        if xdpyinfo >/dev/null 2>&1; then return 0; fi
        sleep 0.1
      done
      return 1
    fi
  done
  return 1
}

screenshots=()
for plugin in "${editor_screenshot_plugins[@]}"; do
  product=${plugin#Qel}
  screenshot="$(echo "$product" | tr 'A-Z' 'a-z')-editor.png"
  if ensure_display && XDG_CONFIG_HOME="$settings" "$qelhost" editor "$plugin_dir/$plugin.so" --audio "$mix" \
       --screenshot "$output_dir/$screenshot" --after 3000 >"$scratch/editor.log" 2>&1; then
    screenshots+=("$product|$screenshot")
  else
    screenshots+=("$product|(no screenshot: $(tail -n 1 "$scratch/editor.log" 2>/dev/null || echo "no display"))")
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
  IFS='|' read -r product screenshot <<<"$row"
  printf '%-14s %-24s %s\n' "Qel$product" "editor" "$screenshot"
done
echo "(levels in dBFS over both channels; the renders and pictures are in $output_dir)"
[ "$failures" -eq 0 ]
