#!/usr/bin/env bash
# Plays a watched game of the default scenario whose context lists font
# files that stress registering and looking up a scenario's fonts (written
# by build/bin/fontcases into a copy of a_default) and tells how long the
# game took, the driver's peak resident memory and address space, and how
# it ended. For checking that such fonts end within their bounds; not part
# of CI.
#   scripts/font_case.sh CASE [--heights N] [--frames N] [--seed S]
#                        [--as BYTES] [--term-after SECONDS] [--debug]
#                        [--driver PATH]
# CASE: links, small or names (see tools/fontcases/FontCases.cpp), or none
# (the unchanged game). A case that names a family sets every font key of
# the context to it; --heights N besides has a script ask for the talk font
# at N heights (10, 11, ...), a talk at each. --as runs the driver under
# that address-space limit (prlimit). --term-after sends SIGTERM to the
# driver that many seconds after its start and tells how long it then
# took to end. --debug plays in debug mode, which names every font file
# refused (the log's lines about them are counted).
set -uo pipefail
cd "$(dirname "$0")/.."
driver="$PWD/build/bin/driver"
cases="$PWD/build/bin/fontcases"
frames=2000
seed=3
heights=0
limit=""
term=""
debug=""
kind="${1:-}"
[ -n "$kind" ] && shift
while [ $# -gt 0 ]; do
  case "$1" in
    --frames) frames="$2"; shift ;;
    --seed) seed="$2"; shift ;;
    --heights) heights="$2"; shift ;;
    --as) limit="$2"; shift ;;
    --term-after) term="$2"; shift ;;
    --debug) debug=1 ;;
    --driver) driver="$2"; shift ;;
    *) kind=""; break ;;
  esac
  shift
done
case "$kind" in links | small | names | none) ;; *)
  echo "usage: scripts/font_case.sh links|small|names|none [--heights N] [--frames N]" \
    "[--seed S] [--as BYTES] [--term-after SECONDS] [--debug] [--driver PATH]" >&2
  exit 2 ;;
esac
[ -x "$driver" ] || { echo "no driver at $driver: build it first" >&2; exit 2; }
[ "$kind" = none ] || [ -x "$cases" ] || { echo "no fontcases at $cases: build it first" >&2; exit 2; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
mkdir -p "$root"
for folder in a_default a_system; do cp -r "$folder" "$root/$folder"; done
scenario="$root/a_default"
context="$scenario/script/main/context.dat"
if [ "$kind" != none ]; then
  "$cases" "$kind" "$scenario/image" >"$work/lines" 2>"$work/written" || exit 2
  list="$(grep '^font_file = ' "$work/lines")"
  family="$(sed -n 's/^family = //p' "$work/lines")"
  # The context's lines are ASCII here, so the file stays code page 932.
  printf '%s\n' "$list" | sed 's/^/\t/' >"$work/list"
  sed -i "/^context {/r $work/list" "$context"
  if [ -n "$family" ]; then
    for key in font10 font12 font14 font16 font20 font_text font_title; do
      sed -i "s/^\t$key = .*/\t$key = $family/" "$context"
    done
    if [ "$heights" -gt 0 ]; then
      {
        echo "event font_case {"
        for ((h = 10; h < 10 + heights; ++h)); do
          echo "	font($family, $h)"
          echo "	msg(talk at $h)"
        done
        echo "}"
      } >"$scenario/script/main/zz_font_case.dat"
      sed -i '0,/^world frontier_world {/s//world frontier_world {\n\tif (yet(font_case)) {\n\t\tevent(font_case)\n\t}/' \
        "$scenario/script/main/event_world.dat"
    fi
  fi
fi
[ -n "$debug" ] && printf 'a_default\n' >"$root/debug_paper.txt"
command=("$driver" --root "$root" --out "$work/out" --watch --seed "$seed" --frames "$frames"
  --draw-all)
[ -n "$limit" ] && command=(prlimit --as="$limit" "${command[@]}")
start=$(date +%s.%N)
"${command[@]}" >"$work/log" 2>&1 &
pid=$!
# The driver's own peaks, read from its status until it ends (prlimit
# runs it in its own process).
peakRss=0
peakVm=0
termAt=""
while kill -0 "$pid" 2>/dev/null; do
  if [ -r "/proc/$pid/status" ]; then
    read -r vm < <(awk '/^VmPeak:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    read -r rss < <(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    [ -n "${vm:-}" ] && [ "$vm" -gt "$peakVm" ] && peakVm=$vm
    [ -n "${rss:-}" ] && [ "$rss" -gt "$peakRss" ] && peakRss=$rss
  fi
  if [ -n "$term" ] && [ -z "$termAt" ] &&
    awk -v s="$start" -v t="$term" -v n="$(date +%s.%N)" 'BEGIN { exit !(n - s >= t) }'; then
    termAt=$(date +%s.%N)
    kill -TERM "$pid"
  fi
  sleep 0.05
done
wait "$pid"
code=$?
end=$(date +%s.%N)
seconds=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", e - s }')
echo "exit $code, $seconds s, peak $((peakRss / 1024)) MB resident, $((peakVm / 1024)) MB address space"
if [ -n "$termAt" ]; then
  awk -v t="$termAt" -v e="$end" 'BEGIN { printf "SIGTERM to exit: %.2f s\n", e - t }'
fi
if [ -n "$debug" ]; then
  refused=$(grep -c -a -E '\.(ttf|ttc|otf)' "$work/log")
  echo "font files named in the log: $refused"
  grep -a -B1 -E '\.(ttf|ttc|otf)' "$work/log" | head -n 4
fi
[ "$heights" -gt 0 ] && echo "talks shown: $(grep -c -a 'talk at' "$work/log")"
grep -v "^driver: saved" "$work/log" | tail -n 4
