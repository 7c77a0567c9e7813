# Sourced by run.sh, test.sh and fuzz.sh (from the top of the tree): the one configuration each
# build folder gets, whichever script makes it, so that none of them reconfigures a folder
# another one built and compiles it all again.
#   build/       the normal build (the default compiler): the application, the stand-in service, tests, benchmarks
#   build-asan/  the sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer): tests,
#                and the fuzz targets as libFuzzer programs
# QV_JOBS: how many compile jobs (and test processes) run at once; the machine's cores by default.
# CI=true: warnings are errors. ccache is used when installed (CCACHE_DISABLE=1 turns it off).

QV_JOBS=${QV_JOBS:-$(nproc)}
qv_werror=OFF
[ "${CI:-}" = "true" ] && qv_werror=ON
qv_launcher=()
if command -v ccache >/dev/null; then
  qv_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
fi

# qv_configure DIR normal|sanitize
qv_configure() {
  local dir=$1 kind=$2
  # Line tables only: enough for failures and sanitizer reports, and much quicker to build.
  local args=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DQV_WERROR=$qv_werror
    "${qv_launcher[@]}")
  if [ "$kind" = sanitize ]; then
    local cc cxx
    cc=$(command -v clang) cxx=$(command -v clang++)
    # A folder first made with another compiler starts over (CMake cannot switch one).
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$cxx" "$dir/CMakeCache.txt"; then
      rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    args+=(-DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DQV_SANITIZE=ON -DQV_BENCH=OFF)
  fi
  cmake -S . -B "$dir" "${args[@]}" >/dev/null
}
