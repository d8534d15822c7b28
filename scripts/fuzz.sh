#!/usr/bin/env bash
# scripts/fuzz.sh SECONDS: builds the libFuzzer targets with clang, writes their seeds and runs
# every target for SECONDS on a fresh copy of its seeds, several at once. Exits 1 when a target
# finds a crash, a sanitizer fault, a leak, a hang or a memory bomb; the input that shows it is
# kept in build-fuzz/findings/ and the target's log in build-fuzz/logs/.
set -euo pipefail
seconds=${1:?usage: scripts/fuzz.sh SECONDS}
cd "$(dirname "$0")/.."

scripts/install-deps.sh core fuzz
. scripts/real-logs.sh

build=build-fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTOR_BUILD_FUZZ=ON -DVANTOR_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target fuzzers -j "$(nproc)"

seeds=$build/seeds corpus=$build/corpus findings=$build/findings logs=$build/logs
rm -rf "$seeds" "$corpus" "$findings" "$logs"
mkdir -p "$findings" "$logs"
"$build/fuzz/vantor_fuzz_seeds" "$seeds"

# The real saved .evt logs beside the project seed the .evt reader. Not the report: a 2 MB
# input runs some twenty times slower and reaches no more of the pipeline than the small
# generated logs do.
for log in "$real_logs"/*.[Ee][Vv][Tt]; do
  [ -f "$log" ] && cp --no-preserve=mode "$log" "$seeds/fuzz_evt_file_source/"
done
# The real .evtx logs seed the .evtx reader and the report, each cut to its header and first
# chunk: the reader reads every chunk of a file, so a smaller input runs many times faster, and
# the cut is one of the damages to reach.
for log in "$real_logs"/*.[Ee][Vv][Tt][Xx]; do
  [ -f "$log" ] || continue
  for target in fuzz_evtx_file_source fuzz_report_json; do
    head -c $((4096 + 65536)) "$log" >"$seeds/$target/$(basename "$log")"
  done
done

export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# AddressSanitizer holds up to 256 MiB of freed memory back by default, which the memory limit
# below would count as the input's: 32 MiB leaves the limit to what a reader holds.
export ASAN_OPTIONS="quarantine_size_mb=32${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

run_target() {
  local target=$1
  mkdir -p "$corpus/$target"
  cp "$seeds/$target"/* "$corpus/$target/" 2>/dev/null || true
  # Inputs as long as the largest seed: libFuzzer would cut them at 1 MiB, and a real log cut
  # short is refused at once. At least 64 KiB, room for logs of a hundred records and more.
  local largest
  largest=$(find "$corpus/$target" -type f -printf '%s\n' | sort -n | tail -1)
  # An input may take at most 512 MiB, and no allocation 256 MiB or more: the readers hold far
  # less by construction (docs/hostile-files.md), so one that makes them hold more is a finding.
  "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=256 \
    -timeout=10 \
    -max_len="$(( ${largest:-0} > 65536 ? largest : 65536 ))" \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" "$corpus/$target" \
    >"$logs/$target.log" 2>&1
}

targets=()
for binary in "$build"/fuzz/fuzz_*; do targets+=("$(basename "$binary")"); done
declare -A pids
for target in "${targets[@]}"; do
  # No more targets at once than cores, so each keeps a core of its own.
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  run_target "$target" &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  if wait "${pids[$target]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$target.log" | grep -o '[0-9]*$' || true)
    echo "fuzz: $target: no finding in ${seconds}s (${runs:-?} runs)"
  else
    failed=1
    echo "fuzz: $target: FINDING, see $logs/$target.log"
    grep -E 'ERROR|SUMMARY|Test unit written' "$logs/$target.log" | head -20 || true
  fi
done
exit "$failed"
