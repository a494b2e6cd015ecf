#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in this folder, where
# the bundled default scenario lies. Extra words go to the game's command
# line (for example: scripts/run.sh s 1024 768).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
engine_install_deps
engine_build build
cd build/bin
exec ./engine "$@"
