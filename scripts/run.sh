#!/usr/bin/env bash
# Builds the application and the stand-in merchant service, starts the service on 127.0.0.1
# with its fixture data, points the settings' base address at it, and runs the application in
# this terminal. Extra arguments go to the application (e.g. --script FILE). Relative paths, on
# the command line and in the application's commands (push FILE, scan FILE), are read from the
# folder this was started in.
#
# QV_OFFER_VERSION=V makes the stand-in service offer version V as an update (e.g. 9.0.0), so
# that the update offer shows at start.
set -euo pipefail
caller=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# A script that cannot be read fails before anything is built or started.
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[$i]}" = "--script" ] && [ $((i + 1)) -lt ${#args[@]} ]; then
    script_file=${args[$((i + 1))]}
    [ "${script_file#/}" = "$script_file" ] && [ "$script_file" != "-" ] && script_file="$caller/$script_file"
    # A folder, a pipe or a device is no script: the application would wait on it or read nothing.
    if [ "$script_file" != "-" ] && { [ ! -f "$script_file" ] || [ ! -r "$script_file" ]; }; then
      echo "cannot read the script ${args[$((i + 1))]}" >&2
      exit 2
    fi
  fi
done

scripts/install-deps.sh
# The first build takes a few minutes and shows its progress; later ones are quiet.
if [ ! -f build/build.ninja ]; then
  echo "building the application and the stand-in service (the first build takes a few minutes)" >&2
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
  cmake --build build -j "$(nproc)" --target qvmerchant merchant-service >&2
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
  cmake --build build -j "$(nproc)" --target qvmerchant merchant-service >/dev/null
fi

work=$(mktemp -d)
service_pid=""
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true
  rm -rf "$work"
}
# Closing the terminal, Ctrl-C and a kill clean up as well as the end of the run.
trap cleanup EXIT
trap 'cleanup; trap - HUP; kill -HUP $$' HUP
trap 'cleanup; trap - INT; kill -INT $$' INT
trap 'cleanup; trap - TERM; kill -TERM $$' TERM

service_args=(--port 0)
[ -n "${QV_OFFER_VERSION:-}" ] && service_args+=(--offer-version "$QV_OFFER_VERSION")
build/tools/merchant-service/merchant-service "${service_args[@]}" >"$work/service.out" 2>"$work/service.err" &
service_pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/service.out")
  [ -n "$port" ] && break
  kill -0 "$service_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "the stand-in merchant service did not start:" >&2
  cat "$work/service.err" >&2
  exit 1
fi

# The application reads its server address from the settings resource; this run's copy names
# the service just started.
cp -r app/Resources "$work/Resources"
sed -i "s#http://127\.0\.0\.1:18080/#http://127.0.0.1:${port}/#g" "$work/Resources/setting.plist"
echo "stand-in merchant service on 127.0.0.1:${port} (operator demo / demo123); type 'help' for commands" >&2
# The application's log goes to a file, never between the screens (the application names it).
# It runs in the caller's folder, so that the paths a person gives are theirs.
cd "$caller"
"$root/build/app/qvmerchant" --resources "$work/Resources" --log "$root/build/qvmerchant.log" "$@"
