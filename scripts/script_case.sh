#!/usr/bin/env bash
# Runs a script of a scenario author's in a watched game of the default
# scenario and tells how long the game took, how much memory it held at most
# and how it ended: the script's statements (a UTF-8 file, the body of an
# event) run once from the strategy map's world event, in a copy of
# a_default, under the headless driver (build/bin/driver, built beforehand),
# which draws every frame as the game does (--draw-all).
# For checking that a heavy or hostile script ends with a named error or
# plays on, within its bounds; not part of CI.
#   scripts/script_case.sh CASE [--frames N] [--seed S] [--driver PATH]
#                          [--add FILE:DEST]... [--hook COMMAND]
# CASE: the event's statements. --add copies FILE into the scenario copy at
# DEST (a path below a_default, e.g. image/big.png, or script/main/x.dat
# for definitions, UTF-8, converted like CASE). --hook runs COMMAND with the
# scenario copy's folder as its argument before the game starts (to add
# territories and roads to its scenario, say).
set -uo pipefail
start="$PWD"
cd "$(dirname "$0")/.."
# Paths given are taken from where the script was started.
from_start() { case "$1" in /*) echo "$1" ;; *) echo "$start/$1" ;; esac; }
driver="$PWD/build/bin/driver"
frames=2000
seed=1
adds=()
hook=""
case_file="${1:-}"
[ -n "$case_file" ] && shift
while [ $# -gt 0 ]; do
  case "$1" in
    --frames) frames="$2"; shift ;;
    --seed) seed="$2"; shift ;;
    --driver) driver="$2"; shift ;;
    --add) adds+=("$2"); shift ;;
    --hook) hook="$2"; shift ;;
    *) case_file="" ; break ;;
  esac
  shift
done
[ -n "$case_file" ] && case_file="$(from_start "$case_file")"
if [ -z "$case_file" ] || [ ! -f "$case_file" ]; then
  echo "usage: scripts/script_case.sh CASE [--frames N] [--seed S] [--driver PATH]" \
    "[--add FILE:DEST]... [--hook COMMAND]" >&2
  exit 2
fi
[ -x "$driver" ] || { echo "no driver at $driver: build it first" >&2; exit 2; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
mkdir -p "$root"
for folder in a_default a_system; do cp -r "$folder" "$root/$folder"; done
scripts="$root/a_default/script/main"
to_cp932() { iconv -f UTF-8 -t CP932 "$1"; }
{
  echo "event script_case {"
  cat "$case_file"
  echo "}"
} >"$work/case.dat"
to_cp932 "$work/case.dat" >"$scripts/zz_script_case.dat" || exit 2
for add in "${adds[@]}"; do
  from="$(from_start "${add%%:*}")"
  dest="$root/a_default/${add#*:}"
  mkdir -p "$(dirname "$dest")"
  if [[ "$dest" == *.dat ]]; then to_cp932 "$from" >"$dest"; else cp "$from" "$dest"; fi
done
if [ -n "$hook" ]; then $hook "$root/a_default" || exit 2; fi
# The world event starts the case once, before anything else it does.
sed -i '0,/^world frontier_world {/s//world frontier_world {\n\tif (yet(script_case)) {\n\t\tevent(script_case)\n\t}/' \
  "$scripts/event_world.dat"
/usr/bin/time -f "%e %M" -o "$work/time" "$driver" --root "$root" --out "$work/out" --watch \
  --seed "$seed" --frames "$frames" --draw-all >"$work/log" 2>&1
code=$?
# time writes "Command exited with non-zero status N" first when it did.
read -r seconds kilobytes < <(tail -n 1 "$work/time")
echo "exit $code, $seconds s, peak $((kilobytes / 1024)) MB"
grep -v "^driver: saved" "$work/log" | tail -n 6
