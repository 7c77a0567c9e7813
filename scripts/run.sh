#!/usr/bin/env bash
# Builds the application and the stand-in merchant service, starts the service on 127.0.0.1
# with its fixture data, points the settings' base address at it, and runs the application in
# this terminal. Extra arguments go to the application (e.g. --script FILE). Relative paths, on
# the command line and in the application's commands (push FILE, scan FILE), are read from the
# folder this was started in.
#
# QV_OFFER_VERSION=V makes the stand-in service offer version V as an update (e.g. 9.0.0), so
# that the update offer shows at start.
# QV_BUILD_DIR=DIR runs the programs of a build folder made before, as they are: nothing is
# installed, configured or built (the tests run this script so, on the build they test).
# QV_JOBS=N builds with N jobs at once (default: the machine's cores).
set -euo pipefail
caller=$PWD
here=.
[[ $0 == */* ]] && here=${0%/*}
root=$(cd "$here/.." && pwd)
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

if [ -n "${QV_BUILD_DIR:-}" ]; then
  build=$(cd "$caller" && cd "$QV_BUILD_DIR" && pwd)
else
  build=$root/build
  [ -d build ] || mkdir build
  # The packages are checked again only after the package database changed.
  if [ ! build/.packages-checked -nt /var/lib/dpkg/status ]; then
    scripts/install-deps.sh
    touch build/.packages-checked
  fi
  # The first build takes a few minutes and shows its progress; later ones are quiet unless they
  # fail. A build folder made before is not configured again (the build itself notices an edited
  # CMakeLists.txt), and not even asked to build when nothing the two programs are made of
  # changed since this script last built them, so that a later run starts at once.
  built=build/.run-programs-built
  if [ ! -f build/build.ninja ]; then
    echo "building the application and the stand-in service (the first build takes a few minutes)" >&2
    touch "$built.next"
    . scripts/build-settings.sh
    qv_configure build normal
    cmake --build build -j "$QV_JOBS" --target qvmerchant merchant-service >&2
    mv "$built.next" "$built"
  elif [ ! -f "$built" ] || [ -n "$(find CMakeLists.txt kit app tools -newer "$built" -print -quit)" ]; then
    touch "$built.next"
    . scripts/build-settings.sh
    if ! cmake --build build -j "$QV_JOBS" --target qvmerchant merchant-service >build/run-build.log 2>&1; then
      cat build/run-build.log >&2
      exit 1
    fi
    mv "$built.next" "$built"
  fi
fi

work=$(mktemp -d)
watcher=""
cleaned=""
cleanup() {
  [ -n "$cleaned" ] && return
  cleaned=1
  # Only this stops the service; the watcher says nothing of an end it was asked for.
  if [ -n "$watcher" ]; then
    kill -USR1 "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
  fi
  rm -rf "$work"
}
# Closing the terminal, Ctrl-C or Ctrl-\ while this starts, and a kill clean up as well as the end
# of the run; each then ends this script by its own signal.
trap cleanup EXIT
for signal in HUP INT QUIT TERM; do
  trap "cleanup; trap - $signal; kill -$signal \$\$" "$signal"
done

service_args=(--port 0)
[ -n "${QV_OFFER_VERSION:-}" ] && service_args+=(--offer-version "$QV_OFFER_VERSION")
# The service runs in a session of its own, so that the terminal's signals (Ctrl-C at the
# application's prompt) never reach it. The watcher, its parent, stops it when asked (USR1) and
# otherwise tells the person once when it ended on its own. The watcher shares this script's
# process group: a closed terminal (HUP) or a kill of the whole run (TERM) reaches it as well as
# this script, and it stops the service then too, whatever becomes of this script.
(
  stopping=""
  service=""
  trap 'stopping=1; [ -n "$service" ] && kill -TERM "$service" 2>/dev/null' USR1 HUP TERM
  setsid "$build/tools/merchant-service/merchant-service" "${service_args[@]}" \
    <"/dev/null" >"$work/service.out" 2>"$work/service.err" &
  service=$!
  [ -n "$stopping" ] && kill -TERM "$service" 2>/dev/null
  while :; do
    status=0
    # The shell's own word on a killed job ("Killed" and a line number) is left out: the line
    # below says it once.
    wait "$service" 2>/dev/null || status=$?
    # A wait cut short by the stop request: wait again for the end itself.
    [ "$status" -gt 128 ] && kill -0 "$service" 2>/dev/null && continue
    break
  done
  if [ -z "$stopping" ]; then
    # On a line of its own, whatever the prompt holds; then the application draws its prompt and
    # what was typed again below it (SIGWINCH asks for that).
    printf '\r\nthe stand-in merchant service ended (status %s); restart scripts/run.sh\n' "$status" >&2
    application=""
    { read -r application <"$work/application.pid"; } 2>/dev/null || true
    [ -n "$application" ] && kill -WINCH "$application" 2>/dev/null || true
  fi
) &
watcher=$!

# The service names the port it took as its first line; bounded at 10 s.
port=""
for ((i = 0; i < 500; i++)); do
  line=""
  { read -r line <"$work/service.out"; } 2>/dev/null || true
  if [[ $line =~ ^listening\ on\ 127\.0\.0\.1:([0-9]+)$ ]]; then
    port=${BASH_REMATCH[1]}
    break
  fi
  kill -0 "$watcher" 2>/dev/null || break
  sleep 0.02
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
# It runs in the caller's folder, so that the paths a person gives are theirs. Ctrl-C and Ctrl-\
# at its prompt are the application's: this script only cleans up once it has ended.
cd "$caller"
trap : INT QUIT
# Started through a shell that names its own process and becomes the application, so that the
# watcher knows whom to ask for the prompt again.
sh -c 'echo $$ >"$0"; exec "$@"' "$work/application.pid" \
  "$build/app/qvmerchant" --resources "$work/Resources" --log "$build/qvmerchant.log" "$@"
