#!/usr/bin/env bash
# A seeded watched game played twice by the headless driver (build/bin/
# driver, built beforehand): once as it runs, once stopped (SIGSTOP) for a
# while after every short stretch of its running and let go again (SIGCONT),
# as a suspended laptop, a debugger or an overloaded machine stops it.
# Nothing in the game's course may depend on the clock: fails when the two
# runs end differently (exit code, last lines told) or their saves differ
# in anything but the header's time of writing (judged by savediff, built
# beside the driver). Slow (the stops add up); not part of CI.
#   scripts/paused_game.sh [--root DIR] [--seed S] [--frames N]
#                          [--stop SECONDS] [--every SECONDS] [--driver PATH]
#                          [--keep DIR]
# --keep: the two runs' saves are kept in DIR (plain.sav, stopped.sav).
# --root: the folder holding the scenario folders (default: a copy of
# a_default and a_system); its a_default/auto.sav is overwritten.
set -uo pipefail
# Relative paths given are read from the caller's folder.
called_from="$PWD"
cd "$(dirname "$0")/.."
from_start() { case "$1" in /*) echo "$1" ;; *) echo "$called_from/$1" ;; esac; }
driver="$PWD/build/bin/driver"
root=""
seed=1
frames=2000
stop=3.5
every=0.25
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --root) root="$(from_start "$2")"; shift ;;
    --seed) seed="$2"; shift ;;
    --frames) frames="$2"; shift ;;
    --stop) stop="$2"; shift ;;
    --every) every="$2"; shift ;;
    --driver) driver="$(from_start "$2")"; shift ;;
    --keep) keep="$(from_start "$2")"; shift ;;
    *)
      echo "usage: scripts/paused_game.sh [--root DIR] [--seed S] [--frames N]" \
        "[--stop SECONDS] [--every SECONDS] [--driver PATH] [--keep DIR]" >&2
      exit 2
      ;;
  esac
  shift
done
[ -x "$driver" ] || { echo "no driver at $driver: build it first" >&2; exit 2; }
savediff="$(dirname "$driver")/savediff"
[ -x "$savediff" ] || { echo "no savediff at $savediff: build it first" >&2; exit 2; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ -z "$root" ]; then
  root="$work/root"
  mkdir -p "$root"
  for folder in a_default a_system; do cp -r "$folder" "$root/$folder"; done
fi
last_lines() { grep -v "^driver: saved" "$1" | tail -n 4; }
for run in plain stopped; do
  rm -f "$root/a_default/auto.sav"
  start=$(date +%s.%N)
  "$driver" --root "$root" --out "$work/out_$run" --watch --seed "$seed" --frames "$frames" \
    --save "$work/$run.sav" >"$work/$run.txt" 2>&1 &
  pid=$!
  stops=0
  if [ "$run" = stopped ]; then
    while kill -0 "$pid" 2>/dev/null; do
      sleep "$every"
      kill -STOP "$pid" 2>/dev/null || break
      stops=$((stops + 1))
      sleep "$stop"
      kill -CONT "$pid" 2>/dev/null || break
    done
  fi
  wait "$pid"
  echo $? >"$work/$run.code"
  end=$(date +%s.%N)
  echo "== $run run: exit $(cat "$work/$run.code"), $(echo "$end - $start" | bc) s," \
    "stopped $stops times"
  last_lines "$work/$run.txt"
done
status=0
cmp -s "$work/plain.code" "$work/stopped.code" || { echo "== the exit codes differ"; status=1; }
if ! diff <(last_lines "$work/plain.txt") <(last_lines "$work/stopped.txt") >/dev/null; then
  echo "== the last lines differ"
  status=1
fi
if [ -f "$work/plain.sav" ] && [ -f "$work/stopped.sav" ]; then
  # Only the time of writing may differ: the stopped run ends minutes later.
  verdict="$("$savediff" "$work/plain.sav" "$work/stopped.sav" 2>&1)" || status=1
  echo "== $verdict"
  if [ -n "$keep" ]; then
    mkdir -p "$keep" && cp "$work/plain.sav" "$work/stopped.sav" "$keep/"
  fi
elif [ -f "$work/plain.sav" ] || [ -f "$work/stopped.sav" ]; then
  echo "== only one run saved"
  status=1
fi
exit $status
