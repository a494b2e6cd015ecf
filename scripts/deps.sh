#!/usr/bin/env bash
# Installs the Debian packages the engine builds and runs with, when any is
# missing, and builds. Sourced by run.sh and test.sh.
set -euo pipefail

ENGINE_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev libfreetype-dev zlib1g-dev
  libpng-dev libjpeg-dev
  libvorbis-dev libogg-dev libmpg123-dev libfluidsynth-dev timgm6mb-soundfont
  fonts-ipafont-gothic fonts-ipafont-mincho
  libglm-dev libgtest-dev libgmock-dev libbenchmark-dev
)

# Runs one phase of the package step with its output appended to the log;
# on failure prints the log's tail and fails.
engine_package_phase() {
  local log="$1" title="$2"
  shift 2
  echo "Packages: $title"
  echo "=== $title: $*" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    echo "Packages: $title failed; the last lines of $log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
}

# Installs what is missing. The package manager's output goes to
# $1/packages.log ($1: the build folder, below the repository unless absolute;
# default build); one line is printed per phase.
engine_install_deps() {
  local build_dir="${1:-build}"
  local missing=()
  for pkg in "${ENGINE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  local folder="$build_dir"
  if [[ "$folder" != /* ]]; then
    folder="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/$build_dir"
  fi
  mkdir -p "$folder"
  local log="$folder/packages.log"
  : >"$log"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  engine_package_phase "$log" "updating the package lists" \
    "${sudo[@]}" apt-get update
  engine_package_phase "$log" "installing ${missing[*]}" \
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
  echo "Packages: done (log: $log)"
}

# Configures and builds into $1 (default: build); further arguments go to
# cmake's configuration. ENGINE_TARGETS (when set) names the only targets
# to build, for example "engine" for the game alone.
engine_build() {
  local build_dir="${1:-build}"
  shift || true
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  # The cache is shared between clones in different folders: paths below the
  # root are hashed relative to it, and the build folder itself (which the
  # compiler's debug information names) is left out of the hash.
  export CCACHE_BASEDIR="$root"
  export CCACHE_NOHASHDIR=true
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  export CCACHE_COMPILERCHECK=content
  # The precompiled headers may be taken from the cache: their use is hashed
  # by content, not by the defines and time macros ccache would otherwise
  # refuse them for.
  export CCACHE_SLOPPINESS=pch_defines,time_macros
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake -S "$root" -B "$root/$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  local targets=()
  if [ -n "${ENGINE_TARGETS:-}" ]; then
    read -r -a names <<<"$ENGINE_TARGETS"
    targets=(--target "${names[@]}")
  fi
  cmake --build "$root/$build_dir" -j "$jobs" "${targets[@]}"
}
