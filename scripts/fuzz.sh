#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour sanitizers) in
# build-fuzz/ and runs each for the given number of seconds, two at a time on two cores, from
# its seed corpus in fuzz/corpus. Fails when any target reports a crash, a sanitizer finding
# or a broken property. Usage: scripts/fuzz.sh [seconds per target, default 20] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift $(($# > 0 ? 1 : 0))

scripts/install-dependencies.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -DBRISKLET_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"$(nproc)"

targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets <build-fuzz/fuzz/targets.txt
runs=build-fuzz/runs
export UBSAN_OPTIONS=print_stacktrace=1

# New inputs go to the run's own corpus; the seeds in fuzz/corpus are only read.
fuzzOne() {
  local target=$1 dir=$runs/$1 options=()
  mkdir -p "$dir/corpus"
  rm -f "$dir/crash-"* "$dir/leak-"* "$dir/timeout-"* "$dir/oom-"*
  [ -f "fuzz/dictionaries/$target.dict" ] && options+=(-dict="fuzz/dictionaries/$target.dict")
  if build-fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/" "${options[@]}" "$dir/corpus" \
    "fuzz/corpus/$target" >"$dir/log" 2>&1; then
    echo passed >"$dir/result"
  else
    echo failed >"$dir/result"
  fi
}

echo "Fuzzing ${#targets[@]} targets for ${seconds} s each"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  fuzzOne "$target" &
done
wait

passed=0
failed=0
for target in "${targets[@]}"; do
  dir=$runs/$target
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
  if [ "$(cat "$dir/result")" = passed ]; then
    passed=$((passed + 1))
    echo "fuzz_$target: passed, ${executions:-?} inputs"
  else
    failed=$((failed + 1))
    echo "fuzz_$target: FAILED; the finding input is kept as:"
    ls "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-* 2>/dev/null || true
    tail -n 40 "$dir/log"
  fi
done
echo "fuzz targets: $passed clean, $failed with findings"
[ "$failed" -eq 0 ]
