#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh              the normal build in build/
#   scripts/test.sh --sanitize   the whole suite under AddressSanitizer and
#                                UndefinedBehaviorSanitizer, built in
#                                build-asan/ (slow; not part of CI)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
build_dir=build
cmake_args=()
timeout=300
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  # scripts/sanitize.sh --keep leaves the same folder configured without
  # the tests.
  cmake_args=(-DENGINE_SANITIZE=ON -DENGINE_BUILD_TESTS=ON)
  timeout=1500
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize/lsan.supp:print_suppressions=0"
fi
engine_install_deps "$build_dir"
engine_build "$build_dir" "${cmake_args[@]}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout "$timeout"
