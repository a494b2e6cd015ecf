#!/usr/bin/env bash
# Builds an attack case's scenario in a temporary folder and plays it with
# the given driver, then tells in one line what happened:
#   - the game: wall time, peak memory (/usr/bin/time -v), exit code or signal,
#     the unchanged game's wall time and peak measured just before;
#   - every save it wrote (auto.sav, and the driver's --save at the end)
#     loaded with --load and played on for 300 frames;
#   - SIGTERM sent at the moments given, the time from the signal to the exit.
#
#   tools/boundcases/run_case.sh DRIVER CASE [watch|war|long] [SIGTERM_SECONDS...]
#
# watch: --watch --seed 3 --frames 2000 --draw-all
# war:   --war crossroads --seed 3 --frames 2000 --draw-all
# long:  --watch --seed 3 --frames 16000 --draw-all
# Environment: WAR_SPOT=NAME attacks that territory instead of the crossroads;
# KEEP=1 keeps the folder; DEBUG=1 plays in debug mode; FRAMES overrides the
# frame count; BOUNDCASES_TMP is where the folder is made (/dev/shm);
# BOUNDCASES_CACHE is the folder of the big files (tools/boundcases/gen.py).
set -uo pipefail
# The whole script is one function, read before it runs: editing the file
# while a case plays does not change the running copy.
main() {
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
local driver case_name mode
  driver="$(realpath "$1")"
case_name="$2"
mode="${3:-watch}"
shift 3 2>/dev/null || shift $#
terms=("$@")
[ ${#terms[@]} -eq 0 ] && terms=(3 8)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work="$(mktemp -d "${BOUNDCASES_TMP:-/dev/shm}/boundcases_run.XXXXXX")"
cleanup() { [ "${KEEP:-0}" = 1 ] || rm -rf "$work"; }
trap cleanup EXIT

frames=2000
[ "$mode" = long ] && frames=16000
frames="${FRAMES:-$frames}"
game=(--seed 3 --frames "$frames" --draw-all)
case "$mode" in
  watch | long) game=(--watch "${game[@]}") ;;
  war) game=(--war "${WAR_SPOT:-crossroads}" "${game[@]}") ;;
  *) echo "run_case.sh: mode watch, war or long" >&2; exit 2 ;;
esac

# One timed run: prints "wall rss_kb exit" (exit is "signal N" when killed).
timed() {
  local log="$1"
  shift
  /usr/bin/time -v "$@" >"$log.out" 2>"$log.err"
  local wall rss status sig
  wall="$(grep 'Elapsed (wall clock)' "$log.err" | awk '{print $NF}')"
  rss="$(grep 'Maximum resident set size' "$log.err" | awk '{print $NF}')"
  status="$(grep 'Exit status' "$log.err" | awk '{print $NF}')"
  sig="$(grep 'Command terminated by signal' "$log.err" | awk '{print $NF}')"
  if [ -n "$sig" ]; then status="signal $sig"; fi
  echo "$wall $rss ${status:-?}"
}
to_s() { awk -F: '{ if (NF==3) print $1*3600+$2*60+$3; else if (NF==2) print $1*60+$2; else print $1 }' <<<"$1"; }

# The unchanged game, measured now.
mkdir -p "$work/base"
cp -r "$repo/a_default" "$repo/a_system" "$work/base/"
read -r bwall brss bstatus < <(timed "$work/base/run" "$driver" --root "$work/base" --out "$work/base/out" "${game[@]}")
rm -rf "$work/base"

# The case.
python3 "$here/gen.py" "$case_name" "$work/root" >"$work/gen.log" 2>&1 || {
  cat "$work/gen.log" >&2
  exit 2
}
# DEBUG=1: debug mode (the refusals named in the terminal).
[ "${DEBUG:-0}" = 1 ] && printf 'a_default\n' >"$work/root/debug_paper.txt"
read -r wall rss status < <(timed "$work/game" "$driver" --root "$work/root" --out "$work/out" "${game[@]}" --save "$work/end.sav")
tail_line="$(grep -v '^\s' "$work/game.err" | grep -E 'driver: (watched|world|the battle|war|winner|script error|error)|エラー|大きすぎ|多すぎ|長すぎ' | tail -n 3 | tr '\n' ' ' | cut -c1-400)"

# Every save it wrote, loaded and played on.
loads=""
for sav in "$work/root/a_default/auto.sav" "$work/end.sav" "$work"/root/a_default/save*.sav; do
  [ -f "$sav" ] || continue
  size=$(stat -c %s "$sav")
  cp "$sav" "$work/load.sav"
  read -r lwall lrss lstatus < <(timed "$work/load" "$driver" --root "$work/root" --out "$work/out" \
    --load "$work/load.sav" --watch --frames 300 --draw-all)
  msg="$(grep -E 'driver: (watched|world)|セーブ|damaged|refused' "$work/load.err" | tail -n 1 | cut -c1-200)"
  loads+="$(basename "$sav")(${size}B): exit $lstatus ${lwall}s ${lrss}KB [$msg]; "
done
[ -z "$loads" ] && loads="no save written"

# SIGTERM at each moment (seconds after the start): time to the exit.
termrep=""
for t in "${terms[@]}"; do
  rm -f "$work/root/a_default/auto.sav"
  "$driver" --root "$work/root" --out "$work/out" "${game[@]}" >"$work/term.out" 2>"$work/term.err" &
  pid=$!
  sleep "$t"
  if kill -0 "$pid" 2>/dev/null; then
    t0=$(date +%s.%N)
    kill -TERM "$pid"
    wait "$pid"
    code=$?
    t1=$(date +%s.%N)
    termrep+="at ${t}s: exit $code after $(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.2f", b-a}')s; "
  else
    wait "$pid"
    termrep+="at ${t}s: already ended; "
  fi
done

echo "CASE $case_name $mode | wall $(to_s "$wall")s (unchanged $(to_s "$bwall")s, ${brss}KB) | peak ${rss}KB | exit $status | $tail_line | loads: $loads | SIGTERM: $termrep"
[ "${KEEP:-0}" = 1 ] && echo "kept $work"
return 0
}
main "$@"; exit $?
