#!/usr/bin/env bash
# A seeded watched game of the default scenario from its first turn to its
# ending, played twice by the headless driver built under AddressSanitizer
# and UndefinedBehaviorSanitizer (in build-asan/, removed afterwards unless
# --keep is given). Fails on any sanitizer report, on a run that does not
# reach the ending, and on two runs whose automatic saves or final worlds
# differ in anything but the header's time of writing (judged by savediff,
# built with the driver). Each run says whether its game
# reached the ending, was cut by the frame cap first, or failed. Slow; not
# part of CI.
#   scripts/sanitize.sh [--keep] [--seed S] [--frames N] [--jobs N]
# The default cap lets the seeds 1 to 12 play to their endings with
# room to spare (the longest, seed 5, ends at turn 82 after 28,603 frames;
# seed 7 at turn 56 after 25,078).
# SANITIZE_LOG_DIR, when set, receives each run's driver output.
set -euo pipefail
cd "$(dirname "$0")/.."
root_dir="$PWD"
keep=0
seed=3
frames=150000
jobs="$(nproc 2>/dev/null || echo 2)"
while [ $# -gt 0 ]; do
  case "$1" in
    --keep) keep=1 ;;
    --seed) seed="$2"; shift ;;
    --frames) frames="$2"; shift ;;
    --jobs) jobs="$2"; shift ;;
    *) echo "usage: scripts/sanitize.sh [--keep] [--seed S] [--frames N] [--jobs N]" >&2; exit 2 ;;
  esac
  shift
done
build_dir=build-asan
source scripts/deps.sh
engine_install_deps "$build_dir"

export CCACHE_BASEDIR="$root_dir" CCACHE_NOHASHDIR=true CCACHE_COMPILERCHECK=content
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENGINE_SANITIZE=ON \
  -DENGINE_BUILD_TESTS=OFF -DENGINE_BUILD_BENCH=OFF >/dev/null
build_start=$(date +%s)
cmake --build "$build_dir" -j "$jobs" --target driver savediff
build_end=$(date +%s)

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root_dir/scripts/sanitize/lsan.supp:print_suppressions=0"

work="$(mktemp -d)"
cleanup() {
  rm -rf "$work"
  if [ "$keep" = 0 ]; then rm -rf "$root_dir/$build_dir"; fi
}
trap cleanup EXIT
for folder in a_default a_system; do cp -r "$folder" "$work/$folder"; done

status=0  # 1: a fault (a sanitizer report, a failed run, saves that differ)
cut=0     # 1: a game still going at the cap
for run in first second; do
  rm -f "$work/a_default/auto.sav"
  start=$(date +%s)
  set +e
  "$build_dir/bin/driver" --root "$work" --out "$work/out_$run" --watch --seed "$seed" \
    --frames "$frames" --save "$work/${run}_end.sav" >"$work/$run.txt" 2>&1
  code=$?
  set -e
  end=$(date +%s)
  cp "$work/a_default/auto.sav" "$work/${run}_auto.sav" 2>/dev/null || true
  if [ -n "${SANITIZE_LOG_DIR:-}" ]; then
    mkdir -p "$SANITIZE_LOG_DIR"
    cp "$work/$run.txt" "$SANITIZE_LOG_DIR/sanitize-$run.txt"
  fi
  echo "== $run run: exit $code, $((end - start)) s"
  grep -E "watched|ended at turn|wars|frames" "$work/$run.txt" | tail -n 6 || true
  if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/$run.txt"; then
    echo "== $run run FAILED: sanitizer report" >&2
    grep -E -A 30 "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/$run.txt" | head -n 80 >&2
    status=1
  fi
  turn=$(sed -n 's/^driver: watched \([0-9]*\) turns in \([0-9]*\) frames$/\1/p' "$work/$run.txt" | tail -n 1)
  played=$(sed -n 's/^driver: watched \([0-9]*\) turns in \([0-9]*\) frames$/\2/p' "$work/$run.txt" | tail -n 1)
  if [ "$code" != 0 ]; then
    echo "== $run run FAILED: the driver exited with $code" >&2
    tail -n 20 "$work/$run.txt" >&2
    status=1
  elif grep -q "the game ended at turn" "$work/$run.txt"; then
    echo "== $run run reached the ending"
  elif [ -n "$played" ] && [ "$played" -ge "$frames" ]; then
    # Not a fault of the engine: the game was still going when the cap came.
    echo "== $run run was CUT by the cap of $frames frames at turn ${turn:-?} before the ending" >&2
    echo "   (give a larger --frames or another --seed)" >&2
    cut=1
  else
    echo "== $run run FAILED: it stopped after ${played:-?} of $frames frames without the ending" >&2
    tail -n 20 "$work/$run.txt" >&2
    status=1
  fi
done

for kind in auto end; do
  a="$work/first_$kind.sav"
  b="$work/second_$kind.sav"
  if [ ! -f "$a" ] || [ ! -f "$b" ]; then
    echo "== the $kind saves are missing" >&2
    status=1
    continue
  fi
  # Only the time of writing may differ: the runs end in other minutes.
  if verdict="$("$build_dir/bin/savediff" "$a" "$b" 2>&1)"; then
    echo "== the $kind saves: $verdict"
  else
    echo "== the $kind saves: $verdict" >&2
    status=1
  fi
done
if [ $status != 0 ]; then
  result=FAILED
elif [ $cut != 0 ]; then
  result="no fault found, but the game was cut by the frame cap before its ending"
else
  result=clean
fi
echo "== seed $seed, build $((build_end - build_start)) s; result: $result"
[ $status = 0 ] && [ $cut = 0 ]
