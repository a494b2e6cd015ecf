#!/usr/bin/env bash
# Runs the charge benchmark (build/bench/bench_ScriptChargeBench, built
# beforehand) twice in a row and compares the two tables it writes: every
# row must be charged the same units per statement in both, none may fail
# and none may take more than the bound (100 ns) a unit in either. It lists
# the rows whose ns per unit differ by more than a factor between the runs
# (2 by default; told, not failed: a loaded machine moves them), and each
# run's worst rows with the date and the load average before and after.
# Exit 0 when the tables agree and keep the bound, 1 when not, 2 on misuse.
#   scripts/charge_compare.sh [--bench PATH] [--cpu N] [--filter REGEX]
#                             [--factor F] [--bound NS] [--worst N] [--keep DIR]
#   scripts/charge_compare.sh --tables FIRST.tsv SECOND.tsv [--factor F] ...
# --cpu N runs the benchmark on that core alone (taskset); --keep DIR keeps
# the tables and the benchmark's output there; --tables compares two tables
# written before (the benchmark's --charge_table=FILE).
set -uo pipefail
start="$PWD"
cd "$(dirname "$0")/.."
from_start() { case "$1" in /*) echo "$1" ;; *) echo "$start/$1" ;; esac; }
bench="$PWD/build/bench/bench_ScriptChargeBench"
cpu=""
filter=""
factor=2
bound=100
worst=10
keep=""
tables=()
while [ $# -gt 0 ]; do
  case "$1" in
    --bench) bench="$(from_start "$2")"; shift ;;
    --cpu) cpu="$2"; shift ;;
    --filter) filter="$2"; shift ;;
    --factor) factor="$2"; shift ;;
    --bound) bound="$2"; shift ;;
    --worst) worst="$2"; shift ;;
    --keep) keep="$(from_start "$2")"; shift ;;
    --tables) tables=("$(from_start "$2")" "$(from_start "$3")"); shift 2 ;;
    *)
      echo "usage: scripts/charge_compare.sh [--bench PATH] [--cpu N] [--filter REGEX]" \
        "[--factor F] [--bound NS] [--worst N] [--keep DIR] | --tables FIRST SECOND" >&2
      exit 2
      ;;
  esac
  shift
done

# The load average's three figures.
load() { cut -d' ' -f1-3 /proc/loadavg; }

if [ ${#tables[@]} -eq 0 ]; then
  if [ ! -x "$bench" ]; then
    echo "charge_compare: no benchmark at $bench (build it first)" >&2
    exit 2
  fi
  if [ -n "$keep" ]; then
    mkdir -p "$keep" || exit 2
    dir="$keep"
  else
    dir="$(mktemp -d)"
    trap 'rm -rf "$dir"' EXIT
  fi
  runner=()
  [ -n "$cpu" ] && runner=(taskset -c "$cpu")
  args=()
  [ -n "$filter" ] && args=("--benchmark_filter=$filter")
  for run in 1 2; do
    before="$(load)"
    began=$(date +%s)
    if ! "${runner[@]}" "$bench" "${args[@]}" "--charge_table=$dir/run$run.tsv" \
      >"$dir/run$run.out" 2>&1; then
      echo "charge_compare: run $run failed; its last lines:" >&2
      tail -5 "$dir/run$run.out" >&2
      exit 1
    fi
    echo "run $run: $(date '+%Y-%m-%d %H:%M'), $(($(date +%s) - began)) s," \
      "load average $before before, $(load) after"
  done
  tables=("$dir/run1.tsv" "$dir/run2.tsv")
fi

awk -F'\t' -v factor="$factor" -v bound="$bound" -v worst="$worst" '
  FNR == 1 { file++; next }
  {
    key = $1 " / " $2
    if (file == 1) { first[key] = $0; order[++rows] = key } else { second[key] = $0 }
  }
  function field(line, i,   parts) { split(line, parts, "\t"); return parts[i] }
  function measured(line) { return field(line, 5) != "-" }
  function worstOf(table, name,   key, n, i, j, keys, t) {
    n = 0
    for (key in table) if (measured(table[key])) keys[++n] = key
    for (i = 2; i <= n; i++) {
      t = keys[i]
      for (j = i - 1; j >= 1 && field(table[keys[j]], 5) + 0 < field(table[t], 5) + 0; j--)
        keys[j + 1] = keys[j]
      keys[j + 1] = t
    }
    printf "%s, worst rows (ns a unit):", name
    for (i = 1; i <= n && i <= worst; i++) printf "%s %s %s", (i > 1 ? ";" : ""), keys[i], field(table[keys[i]], 5)
    printf "\n"
  }
  END {
    bad = 0
    for (key in second) if (!(key in first)) { print "only in the second run: " key; bad++ }
    for (i = 1; i <= rows; i++) {
      key = order[i]
      if (!(key in second)) { print "only in the first run: " key; bad++; continue }
      a = first[key]; b = second[key]
      if (field(a, 7) ~ /FAILED/ || field(b, 7) ~ /FAILED/) {
        print "failed: " key ": " (field(a, 7) ~ /FAILED/ ? field(a, 7) : field(b, 7)); bad++
        continue
      }
      if (!measured(a) || !measured(b)) continue
      if (field(a, 4) != field(b, 4)) {
        printf "units per statement differ: %s: %s, then %s\n", key, field(a, 4), field(b, 4); bad++
      }
      if (field(a, 5) + 0 > bound || field(b, 5) + 0 > bound) {
        printf "over %s ns a unit: %s: %s, then %s\n", bound, key, field(a, 5), field(b, 5); bad++
      }
      x = field(a, 5) + 0; y = field(b, 5) + 0
      if (x > 0 && y > 0 && (x / y > factor || y / x > factor)) {
        printf "ns a unit differ by more than %sx: %s: %s, then %s\n", factor, key, x, y
        moved++
      }
      compared++
    }
    worstOf(first, "first run")
    worstOf(second, "second run")
    printf "%d rows compared: %d wrong (units per statement, failures, the bound), %d moved more than %sx\n",
      compared, bad, moved + 0, factor
    exit bad > 0 ? 1 : 0
  }
' "${tables[0]}" "${tables[1]}"
