#!/usr/bin/env bash
# Times Ambermill2's kernel paths (and a few of the first edition and of
# Pebblemill) beside other Linux VST 2.4 dynamics plug-ins, all measured the
# same way by `qelhost bench` in one run on one machine: stereo noise with
# transients, 44100 Hz, blocks of 512, only the process calls timed, best of
# several runs. The other plug-ins come from Debian (lsp-plugins-vst,
# zam-plugins), are installed when missing and run at their defaults as
# black boxes.
#   bench/compare.sh [--runs N] [--seconds S] [--build DIR]
# (DIR: the build folder to use, build/ by default)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

runs=5
seconds=10
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "compare.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup.sh" "$build"
"$root/scripts/build.sh" "$build" qelhost QelAmbermill2 QelAmbermill QelPebblemill
qelhost="$build/tools/qelhost"
ours=$(find "$build" -name QelAmbermill2.so -print -quit)
first_edition=$(find "$build" -name QelAmbermill.so -print -quit)
pebblemill=$(find "$build" -name QelPebblemill.so -print -quit)

# The comparison plug-ins, as root or through sudo.
missing=()
for package in lsp-plugins-vst zam-plugins; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "compare: installing ${missing[*]}" >&2
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq >/dev/null
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A package's VST 2.4 library whose file name matches the pattern. LSP ships
# one small .so per plug-in (lsp-plugins/limiter-stereo.so, in older releases
# lsp-plugins-vst-limiter-stereo.so) in front of a shared core library.
library_of() {
  local package=$1 pattern=$2
  dpkg -L "$package" 2>/dev/null | grep -E "$pattern" | grep -v '/vst3/' | head -n 1
}
lsp_limiter=$(library_of lsp-plugins-vst '/(lsp-plugins-vst-)?limiter-stereo\.so$')
lsp_compressor=$(library_of lsp-plugins-vst '/(lsp-plugins-vst-)?compressor-stereo\.so$')
zam_compressor=$(library_of zam-plugins '/ZamCompX2(-vst)?\.so$')
zam_multiband=$(library_of zam-plugins '/ZaMultiCompX2(-vst)?\.so$')

# Our plug-in reads per-user settings; the measurement must not depend on them.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
export XDG_CONFIG_HOME="$settings"

declare -A nanoseconds
failures=0

# measure LABEL PLUGIN [qelhost bench arguments...]: one table row.
measure() {
  local label=$1 plugin=$2
  shift 2
  local output best
  if [ -z "$plugin" ] || [ ! -f "$plugin" ]; then
    printf '%-48s %12s\n' "$label" "not found"
    return
  fi
  if ! output=$("$qelhost" bench "$plugin" --runs "$runs" --seconds "$seconds" "$@" 2>&1); then
    printf '%-48s %12s  %s\n' "$label" "failed" "$(echo "$output" | tail -n 1)"
    failures=$((failures + 1))
    return
  fi
  # "Best:     99.80 ns per stereo frame, 227.2x real time"
  best=$(echo "$output" | awk '/^Best:/ { print $2, $7 }')
  nanoseconds[$label]=${best%% *}
  printf '%-48s %12s %14s\n' "$label" "${best%% *}" "${best##* }"
}

# ambermill LABEL NAME=VALUE...: one of our kernel paths, chosen by parameters.
ambermill() {
  local label=$1
  shift
  local sets=(--set "process=1" --set "l r=0")
  for assignment in "$@"; do sets+=(--set "$assignment"); done
  measure "$label" "$ours" "${sets[@]}"
}

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
echo
echo "Stereo noise with transients, 44100 Hz, blocks of 512, best of $runs runs of $seconds s each"
echo "Machine: ${cpu:-unknown processor}, $(nproc) cores; $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
printf '%-48s %12s %14s\n' "plug-in / path" "ns / frame" "x real time"
printf '%-48s %12s %14s\n' "------------------------------------------------" "------------" "--------------"
ambermill "Ambermill2 process off (pass-through)"    "process=0"
ambermill "Ambermill2 mono single-band"              "mode=0" "mono stereo=0" "link=0" "fat=0" "brickwall=0"
ambermill "Ambermill2 stereo unlinked single-band"   "mode=0" "mono stereo=1" "link=0" "fat=0" "brickwall=0"
ambermill "Ambermill2 stereo linked single-band"     "mode=0" "mono stereo=1" "link=1" "fat=0" "brickwall=0"
ambermill "Ambermill2 stereo linked single-band FAT" "mode=0" "mono stereo=1" "link=1" "fat=1" "brickwall=0"
ambermill "Ambermill2 mono multiband"                "mode=1" "mono stereo=0" "link=0" "fat=0" "brickwall=0"
ambermill "Ambermill2 stereo unlinked multiband"     "mode=1" "mono stereo=1" "link=0" "fat=0" "brickwall=0"
ambermill "Ambermill2 stereo linked multiband"       "mode=1" "mono stereo=1" "link=1" "fat=0" "brickwall=0"
ambermill "Ambermill2 stereo linked multiband FAT"   "mode=1" "mono stereo=1" "link=1" "fat=1" "brickwall=0"
ambermill "Ambermill2 stereo linked multiband FAT BW" "mode=1" "mono stereo=1" "link=1" "fat=1" "brickwall=1"
# The first edition runs the same kernels on rings a quarter the size and
# without FAT; Pebblemill is its own, smaller engine.
measure "Ambermill stereo linked single-band" "$first_edition" --set "process=1" --set "l r=0" --set "mode=0" \
  --set "mono stereo=1" --set "link=1" --set "brickwall=0"
measure "Ambermill stereo linked multiband BW" "$first_edition" --set "process=1" --set "l r=0" --set "mode=1" \
  --set "mono stereo=1" --set "link=1" --set "brickwall=1"
measure "Pebblemill mono"            "$pebblemill" --set "process=1" --set "stereo-mono=0"
measure "Pebblemill stereo linked"   "$pebblemill" --set "process=1" --set "stereo-mono=1" --set "link=1"
measure "LSP Limiter Stereo (defaults)"    "$lsp_limiter"
measure "LSP Compressor Stereo (defaults)" "$lsp_compressor"
measure "ZamCompX2 (defaults)"             "$zam_compressor"
measure "ZaMultiCompX2 (defaults)"         "$zam_multiband"

# The goals: each ratio from this one run, so machine and moment are shared.
ratio() {
  local ours_ns=${nanoseconds[$1]:-} theirs_ns=${nanoseconds[$2]:-}
  if [ -z "$ours_ns" ] || [ -z "$theirs_ns" ]; then echo "n/a"; return; fi
  awk -v a="$ours_ns" -v b="$theirs_ns" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "n/a" }'
}
limiter="LSP Limiter Stereo (defaults)"
echo
echo "Goals:"
echo "  stereo linked single-band / LSP Limiter Stereo:        $(ratio "Ambermill2 stereo linked single-band" "$limiter") (at most 1.2x)"
echo "  stereo linked multiband / ZaMultiCompX2:               $(ratio "Ambermill2 stereo linked multiband" "ZaMultiCompX2 (defaults)") (at most 1.0x)"
echo "  linked multiband FAT BrickWall / LSP Limiter Stereo:   $(ratio "Ambermill2 stereo linked multiband FAT BW" "$limiter") (at most 7x)"
echo "  linked multiband FAT / linked multiband:               $(ratio "Ambermill2 stereo linked multiband FAT" "Ambermill2 stereo linked multiband") (at most 2.3x)"
echo "  Pebblemill stereo linked / ZamCompX2:                  $(ratio "Pebblemill stereo linked" "ZamCompX2 (defaults)") (at most 1.0x)"

if [ "$failures" -gt 0 ]; then
  echo "compare: $failures measurement(s) failed" >&2
  exit 1
fi
