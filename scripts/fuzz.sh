#!/usr/bin/env bash
# Fuzzes each target of tests/fuzz with libFuzzer for SECONDS (default 60) each, at most QV_JOBS
# (default 4) at once, one process each, with the sanitizer build's programs
# (build-asan/, clang: the fuzz targets are libFuzzer programs there; scripts/test.sh builds the
# same folder the same way, so after it nothing is built again).
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 600 picture plist
# New interesting inputs go to build-asan/fuzz-out/<target>/new (a scratch folder: copy the ones
# worth keeping to tests/fuzz/corpus/<target>/); an input that crashed, leaked, hung or ran out of
# memory is written to build-asan/fuzz-out/<target>/ and named at the end, and the run fails.
# Replay one with build-asan/tests/fuzz/<target>_fuzz FILE, or with the plain build's program.
# QV_JOBS=N builds with N jobs at once and fuzzes N targets at once (default: the machine's cores
# for the build, 4 targets).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
# Read before build-settings.sh gives QV_JOBS its default (the cores) for the build.
parallel=${QV_JOBS:-4}
dir=build-asan

scripts/install-deps.sh --tests
. scripts/build-settings.sh
qv_configure "$dir" sanitize
cmake --build "$dir" --target qv_fuzz_targets -j "$QV_JOBS"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$src" _fuzz.cpp)
    targets+=("$name")
  done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fuzz_one() {
  local name=$1 out=$dir/fuzz-out/$1 flags=()
  mkdir -p "$out/new"
  # The targets that drive the whole application reach tens of thousands of edges an input, and
  # libFuzzer's entropic schedule then spends more time keeping its feature counts than running
  # inputs: the plain schedule runs them three times as fast.
  case $name in reply | push) flags=(-entropic=0) ;; esac
  # Bounded twice: the fuzzer's own total time, and a hard stop a little later in case it hangs.
  # The targets' own output (log lines) is closed off: it only slows the fuzzer; its reports stay.
  timeout --kill-after=30 $((seconds + 120)) "$dir/tests/fuzz/${name}_fuzz" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -close_fd_mask=3 \
    -artifact_prefix="$out/" "${flags[@]}" "$out/new" "tests/fuzz/corpus/$name" >"$out/log" 2>&1 || true
}

echo "== fuzzing ${targets[*]} for ${seconds}s each, $parallel at once"
running=0
for name in "${targets[@]}"; do
  rm -rf "$dir/fuzz-out/$name"
  fuzz_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
for name in "${targets[@]}"; do
  out=$dir/fuzz-out/$name
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/log" | grep -o '[0-9]*$' || echo "?")
  found=$(find "$out" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'slow-unit-*' \) | grep -v slow-unit || true)
  if [ -n "$found" ] || ! grep -q 'stat::number_of_executed_units' "$out/log"; then
    failed=1
    echo "FAULT in $name after $runs executions (log: $out/log)"
    grep -m1 -E 'ERROR: |runtime error:|==ERROR|Assertion' "$out/log" || tail -n 20 "$out/log"
    for f in $found; do echo "  input: $f"; done
  else
    new=$(find "$out/new" -type f | wc -l)
    echo "clean: $name, $runs executions, $new new inputs in $out/new"
  fi
done
exit $failed
