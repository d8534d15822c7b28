#!/usr/bin/env bash
# Times vantor-report on sixteen copies of one large .evtx against one copy, read in parallel,
# and prints the goal: sixteen copies take at most 1.5 x 16 / min(cores, 8) times one. Each
# time is the median of BENCH_RUNS runs (default 5) after one untimed run that puts the files
# in the page cache. Builds Release in build-bench, as scripts/bench.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${BENCH_RUNS:-5}
build=build-bench
records=${BENCH_RECORDS:-60000}
logs=$build/many-logs
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVANTOR_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target vantor-report make_large_logs >/dev/null
report=$build/src/report/vantor-report
[ -s "$logs/one/large.evtx" ] || {
  mkdir -p "$logs/one"
  "$build/bench/make_large_logs" "$logs/one" "$records" >/dev/null
}
rm -rf "$logs/sixteen"
for i in $(seq -w 1 16); do
  mkdir -p "$logs/sixteen/copy-$i"
  cp "$logs/one/large.evtx" "$logs/sixteen/copy-$i/System.evtx"
done

# The median of the wall times, in seconds to the millisecond, of runs runs of the command: one
# copy takes some hundredths of a second, finer than /usr/bin/time tells.
median() {
  "$@" >/dev/null 2>&1 || true
  local TIMEFORMAT=%3R
  for _ in $(seq "$runs"); do
    { time "$@" >/dev/null 2>&1 || true; } 2>&1
  done | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

cores=$(nproc)
threads=$((cores < 8 ? cores : 8))
one=$(median "$report" -f jsonl "$logs/one/large.evtx")
sixteen=$(median "$report" -f jsonl "$logs/sixteen")
size=$(du -m "$logs/one/large.evtx" | cut -f1)
echo "one ${size} MB .evtx: ${one} s; sixteen copies: ${sixteen} s; ${cores} cores"
awk -v one="$one" -v sixteen="$sixteen" -v threads="$threads" 'BEGIN {
  goal = 1.5 * 16 / threads * one
  printf "sixteen copies within 1.5 x 16 / %d x one (%.2f s): %s\n", threads, goal,
         sixteen <= goal ? "MET" : "MISSED"
}'
