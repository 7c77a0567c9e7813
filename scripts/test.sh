#!/usr/bin/env bash
# Builds and runs every test twice: a normal build, then a clang AddressSanitizer +
# UndefinedBehaviorSanitizer build whose fuzz targets are libFuzzer programs, which then fuzz for
# a few seconds each. Any failure or sanitizer report fails the run.
set -euo pipefail

usage() {
  cat <<'TEXT'
usage: scripts/test.sh [--help]

Installs the Debian packages the build and the tests need (scripts/install-deps.sh --tests:
clang and its fuzzer runtime among them), then:
  1. builds the normal build in build/ (the same configuration scripts/run.sh uses, so neither
     rebuilds what the other built: application, stand-in service, tests, benchmarks) and runs
     its tests (ctest);
  2. builds the sanitizer build in build-asan/ (clang, AddressSanitizer + UndefinedBehavior-
     Sanitizer, leak detection on, any report fatal) and runs the same tests there;
  both run each fuzz target over its corpus (tests/fuzz/corpus/<name>/) as the test
  fuzz_replay_<name>: a plain program in build/, a libFuzzer program in build-asan/;
  3. fuzzes each target with build-asan/'s libFuzzer programs (scripts/fuzz.sh, nothing is built
     again) for QV_FUZZ_SECONDS each (default 15; 0 skips it).
Any failing test, sanitizer report or fuzzer finding fails the run.

Environment:
  QV_JOBS=N          compile jobs and test processes at once (default: the machine's cores),
                     and fuzz targets at once (default 4)
  QV_FUZZ_SECONDS=S  seconds of fuzzing per target (default 15, 0: none)
  CI=true            warnings are errors
  CCACHE_DISABLE=1   no compiler cache (it is used when ccache is installed)

Options:
  -h, --help   print this and run nothing
TEXT
}
case "${1:-}" in
  -h | --help) usage; exit 0 ;;
  "") ;;
  *) echo "unknown option $1" >&2; usage >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
. scripts/build-settings.sh

run_build() {
  local dir=$1 kind=$2
  qv_configure "$dir" "$kind"
  cmake --build "$dir" -j "$QV_JOBS"
  (cd "$dir" && ctest --output-on-failure -j "$QV_JOBS")
}

echo "== normal build"
run_build build normal
echo "== sanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_build build-asan sanitize

if [ "${QV_FUZZ_SECONDS:-15}" != 0 ]; then
  echo "== fuzzing"
  unset ASAN_OPTIONS UBSAN_OPTIONS
  scripts/fuzz.sh "${QV_FUZZ_SECONDS:-15}"
fi
