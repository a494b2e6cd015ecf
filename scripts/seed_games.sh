#!/usr/bin/env bash
# Plays the watched games of the default scenario on seeds 1 to 12 (or the
# seeds given) under the headless driver (build/bin/driver, built
# beforehand), a few at a time, and tells each one's last line, the turn and
# frame it ended on. Each game's save after its last frame goes into OUT.
# With --compare DIR, each save is compared with DIR's save of the same
# seed by savediff (only the time of writing may differ), so that a change
# that must not alter the games' course can be checked against the saves
# of an earlier build. With --draw-all every frame is drawn as the game
# draws it (the driver's --draw-all), so that a drawn game can be compared
# with an undrawn one. Not part of CI: the twelve games take some minutes
# (drawn, some minutes each).
#   scripts/seed_games.sh OUT [--compare DIR] [--frames N] [--jobs N]
#                             [--draw-all] [--driver PATH] [SEED...]
set -uo pipefail
start="$PWD"
cd "$(dirname "$0")/.."
from_start() { case "$1" in /*) echo "$1" ;; *) echo "$start/$1" ;; esac; }
driver="$PWD/build/bin/driver"
frames=150000
jobs=4
compare=""
drawing=()
out="${1:-}"
[ -n "$out" ] && shift
seeds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --compare) compare="$(from_start "$2")"; shift ;;
    --frames) frames="$2"; shift ;;
    --jobs) jobs="$2"; shift ;;
    --draw-all) drawing=(--draw-all) ;;
    --driver) driver="$(from_start "$2")"; shift ;;
    [0-9]*) seeds+=("$1") ;;
    *) out="" ; break ;;
  esac
  shift
done
if [ -z "$out" ]; then
  echo "usage: scripts/seed_games.sh OUT [--compare DIR] [--frames N] [--jobs N]" \
    "[--draw-all] [--driver PATH] [SEED...]" >&2
  exit 2
fi
[ ${#seeds[@]} -eq 0 ] && seeds=(1 2 3 4 5 6 7 8 9 10 11 12)
out="$(from_start "$out")"
[ -x "$driver" ] || { echo "no driver at $driver: build it first" >&2; exit 2; }
savediff="$(dirname "$driver")/savediff"
[ -x "$savediff" ] || { echo "no savediff at $savediff: build it first" >&2; exit 2; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

play() {
  local seed="$1" root="$work/root_$1"
  mkdir -p "$root"
  for folder in a_default a_system; do cp -r "$folder" "$root/$folder"; done
  "$driver" --root "$root" --out "$work/out_$seed" --watch --seed "$seed" \
    --frames "$frames" "${drawing[@]}" --save "$out/seed$seed.sav" >"$out/seed$seed.log" 2>&1
  echo $? >"$out/seed$seed.code"
  rm -rf "$root" "$work/out_$seed"
}

running=0
for seed in "${seeds[@]}"; do
  play "$seed" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
for seed in "${seeds[@]}"; do
  line="$(grep -v "^driver: saved" "$out/seed$seed.log" | tail -n 1)"
  frames_line="$(grep -o "watched [0-9]* turns in [0-9]* frames" "$out/seed$seed.log" | tail -n 1)"
  [ -n "$frames_line" ] && line="$frames_line; $line"
  verdict=""
  if [ -n "$compare" ]; then
    if [ -f "$compare/seed$seed.sav" ]; then
      verdict="$("$savediff" "$compare/seed$seed.sav" "$out/seed$seed.sav" 2>&1)" || status=1
      verdict=" | $verdict"
    else
      verdict=" | no save of seed $seed in $compare"
      status=1
    fi
  fi
  echo "seed $seed: exit $(cat "$out/seed$seed.code"): $line$verdict"
done
exit "$status"
