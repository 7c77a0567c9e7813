#!/usr/bin/env bash
# Builds and runs every test twice: a normal build, then an AddressSanitizer +
# UndefinedBehaviorSanitizer build. Any failure or sanitizer report fails the run.
set -euo pipefail

usage() {
  cat <<'TEXT'
usage: scripts/test.sh [--help]

Installs the Debian packages the build needs (scripts/install-deps.sh), then builds and runs
every test twice:
  1. a normal build in build/ (unit tests, scenarios, benchmarks' build), then ctest;
  2. an AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/, then ctest;
  both replay every fuzz target's corpus (tests/fuzz/corpus/<name>/) as a test;
  3. where clang is installed, a short libFuzzer run of each fuzz target (scripts/fuzz.sh, in
     build-fuzz/): QV_FUZZ_SECONDS each (default 15; 0 skips it).
Any failing test or sanitizer report fails the run. The compiler cache (ccache) is used when
installed; CCACHE_DISABLE=1 turns it off. With CI=true, warnings are errors.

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
scripts/install-deps.sh
jobs=$(nproc)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

# The compiler cache makes a run after a small change quick (CCACHE_DISABLE=1 turns it off, as for
# measuring what a clean build costs).
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
fi

run_build() {
  local dir=$1; shift
  # Line tables only: enough for sanitizer reports and failures, and much quicker to build.
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DQV_WERROR=$werror \
    "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

echo "== normal build"
run_build build
echo "== sanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_build build-asan -DQV_SANITIZE=ON -DQV_BENCH=OFF

# Where clang is at hand, each fuzz target also gets a short fuzzing run on top of its corpus replay
# (QV_FUZZ_SECONDS each, 0 to skip).
if command -v clang++ >/dev/null && [ "${QV_FUZZ_SECONDS:-15}" != 0 ]; then
  echo "== fuzzing"
  unset ASAN_OPTIONS UBSAN_OPTIONS
  scripts/fuzz.sh "${QV_FUZZ_SECONDS:-15}"
fi
