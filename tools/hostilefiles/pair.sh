#!/usr/bin/env bash
# Environment: HOSTILE_WORK (default /tmp/hostilefiles: files/, roots/, logs/, results/),
# HOSTILE_REPO (default this repository), HOSTILE_TOOLS (default this folder).
: "${HOSTILE_TOOLS:=$(cd "$(dirname "$0")" && pwd)}"; : "${HOSTILE_REPO:=$(cd "$HOSTILE_TOOLS/../.." && pwd)}"; : "${HOSTILE_WORK:=/tmp/hostilefiles}"
export HOSTILE_TOOLS HOSTILE_REPO HOSTILE_WORK
# pair.sh CASE [extra play.sh args...]: builds CASE and a plain twin, plays both at once
c="$1"; shift
a=$($HOSTILE_TOOLS/case.sh "$c")
$HOSTILE_TOOLS/case.sh "plain-for-$c" >/dev/null
pa=""; case "$a" in *--war*) pa="$pa --war";; esac; case "$a" in *--disk*) pa="$pa --disk";; esac
if [[ "$a" == --args=* ]]; then
  $HOSTILE_TOOLS/play.sh "plain-for-$c" $HOSTILE_WORK/roots/plain-for-$c "$a" "$@" >/dev/null &
  $HOSTILE_TOOLS/play.sh "$c" $HOSTILE_WORK/roots/$c "$a" --timeout 300 "$@" >/dev/null
else
  $HOSTILE_TOOLS/play.sh "plain-for-$c" $HOSTILE_WORK/roots/plain-for-$c $pa >/dev/null &
  $HOSTILE_TOOLS/play.sh "$c" $HOSTILE_WORK/roots/$c $a --timeout 300 "$@" >/dev/null
fi
wait
cat $HOSTILE_WORK/results/$c; cat $HOSTILE_WORK/results/plain-for-$c | cut -c1-120
