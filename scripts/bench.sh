#!/usr/bin/env bash
# make bench: builds Release in build-bench, writes the large logs there once, runs the Google
# benchmarks (the core, and the window under Qt's offscreen platform), then times vantor-report
# against the I/O floor (cat) and against the tools a user would pick instead (last, evtexport,
# and evtxexport on the largest real .evtx beside the project), all on the same files, measures
# the peak memory of each of its formats, then holds each reader to its floors (cat, and for a
# .evtx the header and checksum walks of bench/evtx_floor) and to its peer with its peak memory at
# 10,000, 1,000,000 and 3,000,000 records, and prints every goal as MET or MISSED. Each time of a
# command is the median of BENCH_RUNS runs (default 11; 3 for the slow evtexport) after one
# untimed run that puts the file in the page cache.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh core gui bench
. scripts/real-logs.sh

runs=${BENCH_RUNS:-11}
build=build-bench
logs=$build/large-logs
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVANTOR_BUILD_BENCH=ON -DVANTOR_BUILD_GUI=ON \
  >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target vantor-report make_large_logs vantor_core_bench \
  vantor_report_bench vantor_window_bench window_start window_close evtx_bench evtx_floor
report=$build/src/report/vantor-report
evt=$logs/large.evt
wtmp=$logs/large.wtmp
evtx_large=$logs/large.evtx
sessions=$logs/sessions-10000.wtmp
many_sessions=$logs/sessions-100000.wtmp
[ -s "$evt" ] && [ -s "$wtmp" ] && [ -s "$evtx_large" ] && [ -s "$logs/large.wtmpdb" ] &&
  [ -s "$logs/large-journal/system.journal" ] && [ -s "$sessions" ] && [ -s "$many_sessions" ] ||
  "$build/bench/make_large_logs" "$logs"
# The same logs of 10,000 and of 3,000,000 records, for the peak memory as the log grows.
for records in 10000 3000000; do
  [ -s "$logs-$records/large-journal/system.journal" ] ||
    "$build/bench/make_large_logs" "$logs-$records" "$records" >/dev/null
done

export QT_QPA_PLATFORM=offscreen
"$build/bench/vantor_core_bench"
"$build/bench/vantor_report_bench"
"$build/bench/vantor_window_bench" --benchmark_out="$build/window-bench.csv" \
  --benchmark_out_format=csv 2> >(grep -v 'XDG_RUNTIME_DIR\|propagateSizeHints' >&2)

# Median wall time in seconds of $1 runs of the rest, output thrown away.
median_seconds() {
  local count=$1 start end i
  shift
  "$@" >/dev/null 2>&1
  local times=()
  for ((i = 0; i < count; i++)); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n |
    awk '{ t[NR] = $1 } END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2;
                            printf "%.4f", m / 1e9 }'
}

# One line: what, its value, what it is held against and that one's value, the goal for their
# ratio, MET or MISSED.
ratio_line() {
  awk -v what="$1" -v a="$2" -v base="$3" -v b="$4" -v goal="$5" 'BEGIN {
    r = a / b
    printf "%-44s %8.3f s  vs %-22s %8.3f s  ratio %7.4fx  goal <= %sx  %s\n",
           what, a, base, b, r, goal, (r <= goal ? "MET" : "MISSED") }'
}

# One line: what, a value, its unit, the limit it must stay under, MET or MISSED.
limit_line() {
  awk -v what="$1" -v v="$2" -v unit="$3" -v limit="$4" 'BEGIN {
    printf "%-44s %8.1f %-3s goal < %s %s  %s\n", what, v, unit, limit, unit,
           (v < limit ? "MET" : "MISSED") }'
}

# Real time in ms of one benchmark of the window, by its name.
window_ms() {
  awk -F, -v name="\"BM_WindowRefresh/sessions:$1/real_time\"" \
    '$1 == name { printf "%.1f", $5 == "ms" ? $3 : $5 == "us" ? $3 / 1000 : $3 / 1e6 }' \
    "$build/window-bench.csv"
}

# Median ms from the start of the program on the log $1 until its window is painted: line $2 of
# what window_start prints, 1 for the first paint (the empty window while the log is read), 2
# for the paint with the full list.
window_start_ms() {
  local times=() start shown i
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    shown=$("$build/bench/window_start" "$1" 2>/dev/null | sed -n "$2p")
    times+=($((shown - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
    printf "%.1f", (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2) / 1e6 }'
}

# Median ms from closing the window $2 ms into a read of $1 to the end of the process; fails
# when the read was over before the close.
window_close_ms() {
  local times=() said ended i
  for ((i = 0; i < runs; i++)); do
    said=$(VANTOR_CLOSE_AFTER_MS=$2 "$build/bench/window_close" "$1" 2>/dev/null)
    ended=$(date +%s%N)
    [ "$(sed -n 2p <<<"$said")" = 1 ] || { echo "window_close: $1 was read within $2 ms" >&2; return 1; }
    times+=($((ended - $(sed -n 1p <<<"$said"))))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
    printf "%.1f", (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2) / 1e6 }'
}

sessions_of() { "$report" --format csv "$1" | tail -n +2 | wc -l; }

peak_mib() {
  /usr/bin/time -f %M -o "$build/peak-rss" "$@" >/dev/null
  awk '{ printf "%.1f", $1 / 1024 }' "$build/peak-rss"
}

echo
echo "vantor-report on $(basename "$evt") ($(du -m "$evt" | cut -f1) MB) and $(basename "$wtmp")" \
  "($(du -m "$wtmp" | cut -f1) MB), medians of $runs runs:"
# A report that stopped early would be timed doing less: each must read its file to the end.
"$report" --format csv "$evt" >/dev/null
"$report" --format csv "$wtmp" >/dev/null

report_evt=$(median_seconds "$runs" "$report" --format csv "$evt")
cat_evt=$(median_seconds "$runs" cat "$evt")
evtexport=$(median_seconds 3 evtexport "$evt")
report_wtmp=$(median_seconds "$runs" "$report" --format csv "$wtmp")
cat_wtmp=$(median_seconds "$runs" cat "$wtmp")
last=$(median_seconds "$runs" last -x -f "$wtmp")

ratio_line "vantor-report --format csv, .evt" "$report_evt" "cat > /dev/null" "$cat_evt" 3
ratio_line "vantor-report --format csv, .evt" "$report_evt" "evtexport" "$evtexport" 0.02
ratio_line "vantor-report --format csv, wtmp" "$report_wtmp" "cat > /dev/null" "$cat_wtmp" 3
ratio_line "vantor-report --format csv, wtmp" "$report_wtmp" "last -x -f" "$last" 0.1
# JSON is written straight to the stream as CSV is, so it keeps close to CSV's time; every
# format stays well under last's.
for format in json table; do
  "$report" --format "$format" "$wtmp" >/dev/null
  took=$(median_seconds "$runs" "$report" --format "$format" "$wtmp")
  ratio_line "vantor-report --format $format, wtmp" "$took" "--format csv" "$report_wtmp" 1.3
  ratio_line "vantor-report --format $format, wtmp" "$took" "last -x -f" "$last" 0.1
done
# Every format is written while the log is read: the peak must stay under the goal on both
# large logs and must not grow with the log, compared here on two wtmp files (a MiB of slack for
# the allocator's own ups and downs).
n_small=$(sessions_of "$sessions")
n_large=$(sessions_of "$wtmp")
for format in csv json table; do
  limit_line "peak resident memory, --format $format, .evt" \
    "$(peak_mib "$report" --format "$format" "$evt")" MiB 64
  large=$(peak_mib "$report" --format "$format" "$wtmp")
  limit_line "peak resident memory, --format $format, wtmp" "$large" MiB 64
  awk -v small="$(peak_mib "$report" --format "$format" "$sessions")" -v large="$large" \
    -v n_small="$n_small" -v n_large="$n_large" -v format="$format" 'BEGIN {
      printf "%-44s %8.1f MiB from %d to %d sessions (%.1f to %.1f MiB)  goal < 1 MiB  %s\n",
             "peak memory growth, --format " format ", wtmp", large - small, n_small, n_large,
             small, large, (large - small < 1 ? "MET" : "MISSED") }'
done
limit_line "Refresh in the window, 10,000 sessions" "$(window_ms 10000)" ms 100
limit_line "Refresh in the window, 100,000 sessions" "$(window_ms 100000)" ms 1000
limit_line "window first painted, 10,000 sessions, from start" "$(window_start_ms "$sessions" 1)" ms 100
limit_line "window with 10,000 sessions painted, from start" "$(window_start_ms "$sessions" 2)" ms 100
limit_line "window first painted, 100,000 sessions, from start" \
  "$(window_start_ms "$many_sessions" 1)" ms 100
limit_line "window with 100,000 sessions painted, from start" \
  "$(window_start_ms "$many_sessions" 2)" ms 300
# The reader gets through this log in about half a second: the close comes well inside the read.
evtx_longest=$logs-3000000/large.evtx
limit_line "window closed 0.2 s into $(basename "$evtx_longest") ($(du -m "$evtx_longest" | cut -f1) MB)" \
  "$(window_close_ms "$evtx_longest" 200)" ms 1000

# The largest real .evtx beside the project, against evtxexport, which renders every record
# where the report decodes only the values of the records that count.
evtx=$(ls -S "$real_logs"/*.[Ee][Vv][Tt][Xx] 2>/dev/null | head -n 1 || true)
if [ -n "$evtx" ]; then
  limit_line "window first painted, $(basename "$evtx"), from start" "$(window_start_ms "$evtx" 1)" \
    ms 100
  printf '%-44s %8.1f ms\n' "window with $(basename "$evtx") painted, from start" \
    "$(window_start_ms "$evtx" 2)"
  echo
  echo "vantor-report on $(basename "$evtx") ($(du -k "$evtx" | cut -f1) KiB), medians of $runs runs:"
  report_evtx=$(median_seconds "$runs" "$report" --format csv "$evtx")
  evtxexport=$(median_seconds "$runs" evtxexport -f xml "$evtx")
  ratio_line "vantor-report --format csv, .evtx" "$report_evtx" "evtxexport -f xml" "$evtxexport" 0.02
fi
# The .evtx reader alone against a walk of the headers and against evtxexport, on that log and a
# generated one of 100,000 records.
echo
"$build/bench/evtx_bench"

# --- Each reader against its floors and its peer, and its peak memory as the log grows ---
# A floor is what any reader of the file must pay: reading it (cat), for a .evtx also walking its
# chunk and record headers, and a checking reader taking zlib's CRC-32 of every chunk and its
# records (bench/evtx_floor). A peer is the tool a user would pick instead. Every ratio is of the
# medians of the same number of runs, the file in the page cache; evtxexport takes seconds on
# the generated .evtx, so its median is of 3.
floor=$build/bench/evtx_floor
# One line: what, its value, what it is held against and that one's value, their ratio.
floor_line() {
  awk -v what="$1" -v a="$2" -v base="$3" -v b="$4" 'BEGIN {
    printf "%-44s %8.3f s  vs %-22s %8.3f s  ratio %7.4fx\n", what, a, base, b, a / b }'
}
echo
echo "Each reader against its floors and its peer, medians of $runs runs:"
report_evtx_large=$(median_seconds "$runs" "$report" --format csv "$evtx_large")
floor_line "vantor-report --format csv, generated .evtx" "$report_evtx_large" "cat > /dev/null" \
  "$(median_seconds "$runs" cat "$evtx_large")"
floor_line "vantor-report --format csv, generated .evtx" "$report_evtx_large" "the header walk" \
  "$(median_seconds "$runs" "$floor" headers "$evtx_large")"
ratio_line "vantor-report --format csv, generated .evtx" "$report_evtx_large" "the checksum walk" \
  "$(median_seconds "$runs" "$floor" checksums "$evtx_large")" 3
ratio_line "vantor-report --format csv, generated .evtx" "$report_evtx_large" "evtxexport -f xml" \
  "$(median_seconds 3 evtxexport -f xml "$evtx_large")" 0.02
# On the real logs, a few MB each, both programs' start-up is much of their time: evtx_bench
# above holds the readers themselves to the goal. A log cut short ends the report with status 3.
any_status() { "$@" || true; }
for real in "$real_logs"/*.[Ee][Vv][Tt][Xx]; do
  [ -f "$real" ] || continue
  floor_line "vantor-report --format csv, $(basename "$real")" \
    "$(median_seconds "$runs" any_status "$report" --format csv "$real")" "the checksum walk" \
    "$(median_seconds "$runs" "$floor" checksums "$real")"
done
if command -v wtmpdb >/dev/null; then
  floor_line "vantor-report --format csv, wtmpdb" \
    "$(median_seconds "$runs" "$report" --format csv "$logs/large.wtmpdb")" "wtmpdb last" \
    "$(median_seconds "$runs" wtmpdb last -f "$logs/large.wtmpdb")"
else
  echo "wtmpdb is not installed (Debian 12 has no package of it): its line is left out"
fi
echo
echo "Peak resident memory of vantor-report --format csv, at 10,000 / 1,000,000 / 3,000,000 records"
echo "(the journal a tenth as many entries):"
for log in large.evtx large.evt large.wtmp large.wtmpdb large-journal; do
  peaks=()
  for dir in "$logs-10000" "$logs" "$logs-3000000"; do
    if [ "$log" = large-journal ]; then
      peaks+=("$(peak_mib "$report" --format csv --journal-dir "$dir/$log")")
    else
      peaks+=("$(peak_mib "$report" --format csv "$dir/$log")")
    fi
  done
  limit_line "peak memory, $log, ${peaks[0]} / ${peaks[1]} MiB, then" "${peaks[2]}" MiB 64
done


# The formats and the window on 100,000 sessions with a remote login each: JSON and the table
# against CSV on the same log, and the window, held whole, against the same bounds.
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target vantor >/dev/null
echo
echo "$(basename "$many_sessions") ($(sessions_of "$many_sessions") sessions), medians of $runs runs:"
csv_many=$(median_seconds "$runs" "$report" --format csv "$many_sessions")
ratio_line "vantor-report --format json, 100,000 sessions" \
  "$(median_seconds "$runs" "$report" --format json "$many_sessions")" "--format csv" "$csv_many" 1.3
ratio_line "vantor-report --format table, 100,000 sessions" \
  "$(median_seconds "$runs" "$report" --format table "$many_sessions")" "--format csv" "$csv_many" \
  1.2
limit_line "peak memory of the window, 100,000 sessions" \
  "$(VANTOR_SHOW=notice peak_mib "$build/src/mainwindow/vantor" "$many_sessions" 2>/dev/null)" MiB 100
ratio_line "window's full list painted, 100,000 sessions" \
  "$(awk -v ms="$(window_start_ms "$many_sessions" 2)" 'BEGIN { printf "%.4f", ms / 1000 }')" \
  "--format csv" "$csv_many" 1.5
