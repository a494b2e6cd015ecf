#!/usr/bin/env bash
# Environment: HOSTILE_WORK (default /tmp/hostilefiles: files/, roots/, logs/, results/),
# HOSTILE_REPO (default this repository), HOSTILE_TOOLS (default this folder).
: "${HOSTILE_TOOLS:=$(cd "$(dirname "$0")" && pwd)}"; : "${HOSTILE_REPO:=$(cd "$HOSTILE_TOOLS/../.." && pwd)}"; : "${HOSTILE_WORK:=/tmp/hostilefiles}"
export HOSTILE_TOOLS HOSTILE_REPO HOSTILE_WORK
# play.sh NAME ROOT [--war] [--term SECONDS] [--as BYTES] [--disk] [--timeout S] [--frames N]
# Plays ROOT under the driver; prints one line into $HOSTILE_WORK/results/NAME.
set -u
name="$1"; root="$2"; shift 2
driver=$HOSTILE_REPO/build/bin/driver
args=(--watch --seed 3)
term=""; limit=""; tmo=400; frames=2000; audio=dummy
while [ $# -gt 0 ]; do
  case "$1" in
    --war) args=(--war crossroads --seed 3) ;;
    --term) term="$2"; shift ;;
    --as) limit="$2"; shift ;;
    --disk) audio=disk ;;
    --timeout) tmo="$2"; shift ;;
    --frames) frames="$2"; shift ;;
    --args=*) IFS=" " read -r -a args <<<"${1#--args=}" ;;
  esac
  shift
done
mkdir -p $HOSTILE_WORK/results $HOSTILE_WORK/logs
out=$HOSTILE_WORK/logs/$name.out; rm -rf "$out"; mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=$audio SDL_DISKAUDIOFILE=/dev/null
cmd=("$driver" --root "$root" --out "$out" "${args[@]}" --frames "$frames" --draw-all)
[ -n "$limit" ] && cmd=(prlimit --as="$limit" "${cmd[@]}")
start=$(date +%s.%N)
"${cmd[@]}" >$HOSTILE_WORK/logs/$name.log 2>&1 &
pid=$!
peakRss=0; peakVm=0; termAt=""; killed=""
while kill -0 "$pid" 2>/dev/null; do
  if [ -r "/proc/$pid/status" ]; then
    vm=$(awk '/^VmPeak:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    rss=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    [ -n "${vm:-}" ] && [ "$vm" -gt "$peakVm" ] && peakVm=$vm
    [ -n "${rss:-}" ] && [ "$rss" -gt "$peakRss" ] && peakRss=$rss
  fi
  now=$(date +%s.%N)
  if [ -n "$term" ] && [ -z "$termAt" ] && awk -v s="$start" -v t="$term" -v n="$now" 'BEGIN{exit !(n-s>=t)}'; then
    termAt=$now; kill -TERM "$pid"
  fi
  if [ -z "$killed" ] && awk -v s="$start" -v t="$tmo" -v n="$now" 'BEGIN{exit !(n-s>=t)}'; then
    killed=1; kill -KILL "$pid"
  fi
  sleep 0.05
done
wait "$pid"; code=$?
end=$(date +%s.%N)
secs=$(awk -v s="$start" -v e="$end" 'BEGIN{printf "%.1f", e-s}')
line="$name: exit $code, ${secs} s, peak $((peakRss/1024)) MB rss, $((peakVm/1024)) MB VmPeak"
[ -n "$killed" ] && line="$line, KILLED at timeout ${tmo}s"
[ -n "$termAt" ] && line="$line, SIGTERM at ${term}s -> exit $(awk -v t="$termAt" -v e="$end" 'BEGIN{printf "%.2f", e-t}') s later"
drawn=$(grep -a -o "drew [0-9]* frames\|[0-9]* frames drawn" $HOSTILE_WORK/logs/$name.log | tail -1)
line="$line; $(grep -v '^driver: saved' $HOSTILE_WORK/logs/$name.log | tail -n 2 | tr '\n' '|' | cut -c1-300)"
echo "$line" | tee $HOSTILE_WORK/results/$name
