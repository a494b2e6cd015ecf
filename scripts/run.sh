#!/usr/bin/env bash
# Installs what is missing, builds the game (not the tests), and starts it in
# build/bin/, where the build links the default scenario (a_default/) and the
# engine's own files (a_system/). Extra words go to the game's command line (for example:
# scripts/run.sh s 1024 768).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
engine_install_deps build
# The game alone: the tests and benchmarks are scripts/test.sh's.
ENGINE_TARGETS=engine engine_build build
cd build/bin
exec ./engine "$@"
