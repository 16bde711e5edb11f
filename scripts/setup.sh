#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, then
# configures the given build folder. Quiet and quick when everything is
# already there; safe to run again.
#   scripts/setup.sh BUILD_DIR [extra cmake arguments]
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsndfile1-dev
  clang libclang-rt-14-dev
  dpf-source libx11-dev libxext-dev libxtst-dev libcairo2-dev
  libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core
  xvfb xdotool x11-utils
  lsp-plugins-vst  # another maker's editor, opened by qelhost's editor tests
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq >/dev/null
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$root/build"}
shift || true
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
