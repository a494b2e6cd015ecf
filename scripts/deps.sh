#!/usr/bin/env bash
# Installs the Debian packages the engine builds and runs with, when any is
# missing. Sourced by run.sh and test.sh.
set -euo pipefail

ENGINE_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev zlib1g-dev
  libvorbis-dev libogg-dev libmpg123-dev libfluidsynth-dev timgm6mb-soundfont
  fonts-ipafont-gothic fonts-ipafont-mincho
  libglm-dev libgtest-dev libgmock-dev libbenchmark-dev
)

engine_install_deps() {
  local missing=()
  for pkg in "${ENGINE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds into $1 (default: build).
engine_build() {
  local build_dir="${1:-build}"
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  # The cache is shared between clones in different folders.
  export CCACHE_BASEDIR="$root"
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  export CCACHE_COMPILERCHECK=content
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake -S "$root" -B "$root/$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$root/$build_dir" -j "$jobs"
}
