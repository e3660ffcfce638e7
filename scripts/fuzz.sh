#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for the
# given number of seconds (default 60), several at once. Seeds come from the
# built pack (build/game, see tools/fuzz-seeds.sh); the corpora grow in
# build/fuzz-corpus/<target>/. Any crash, hang, leak or over-large allocation
# is kept under build/fuzz-findings/<target>/ and fails the run.
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}
shift || true
jobs=${MF_FUZZ_JOBS:-$(nproc)}

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DMF_FUZZ=ON -DMF_BENCHMARKS=OFF > /dev/null
cmake --build build-fuzz --parallel "${MF_BUILD_JOBS:-$(nproc)}" --target fuzzers

if [ ! -d build/fuzz-corpus ]; then
  if [ -f build/game/mf.cfg ]; then
    bash tools/fuzz-seeds.sh build/game build/fuzz-corpus
  else
    echo "fuzz: no pack in build/game, starting from empty corpora" >&2
  fi
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in build-fuzz/fuzz/fuzz_*; do
    [ -f "$f" ] && [ -x "$f" ] && [ "$(basename "$f")" != fuzz_dictgen ] && targets+=("$(basename "$f")")
  done
fi

mkdir -p build/fuzz-findings build/fuzz-logs
started=build/fuzz-logs/.started
touch "$started"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export QT_QPA_PLATFORM=offscreen
# The targets' game folders live here (in memory when /dev/shm exists).
MF_FUZZ_TMP=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/mf-fuzz-run.XXXXXX")
export MF_FUZZ_TMP
trap 'rm -rf "$MF_FUZZ_TMP"' EXIT

run_one() {
  local t=$1
  local corpus=build/fuzz-corpus/$t findings=build/fuzz-findings/$t
  mkdir -p "$corpus" "$findings"
  # A read must end in time (-timeout) and allocate nothing a file's count
  # could blow up (-malloc_limit_mb); a whole level is under 1 MB.
  build-fuzz/fuzz/"$t" "$corpus" \
    -dict=build-fuzz/fuzz-dicts/"$t".dict \
    -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
    -max_len=1200000 -print_final_stats=1 \
    -artifact_prefix="$findings/" > "build/fuzz-logs/$t.log" 2>&1
}

status=0
pids=()
names=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_one "$t" &
  pids+=($!)
  names+=("$t")
done
for i in "${!pids[@]}"; do
  t=${names[$i]}
  if wait "${pids[$i]}"; then
    rc=0
  else
    rc=$?
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz-logs/$t.log" | grep -o '[0-9]*$' || true)
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "build/fuzz-logs/$t.log" | grep -o '[0-9]*$' || true)
  printf '%-16s %12s runs %8s/s  %s\n' "$t" "${runs:-?}" "${speed:-?}" "$([ $rc -eq 0 ] && echo ok || echo FAILED)"
  if [ $rc -ne 0 ]; then
    status=1
    tail -n 40 "build/fuzz-logs/$t.log" >&2
  fi
done
if [ -n "$(find build/fuzz-findings -type f -newer "$started" -print -quit)" ]; then
  echo "fuzz: findings kept in build/fuzz-findings/" >&2
  status=1
fi
exit $status
