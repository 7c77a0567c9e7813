#!/usr/bin/env bash
# Installs the Debian packages the build needs; with --tests also what the tests need (clang and
# its fuzzer runtime for the sanitizer build, python3 for the terminal test of run.sh).
# One quiet package query when everything is present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git ccache lld
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcurl4-openssl-dev libssl-dev uuid-dev
  libplist-dev libcpp-httplib-dev libsqlite3-dev libicu-dev libzbar-dev libqrencode-dev libedit-dev
  libpng-dev libturbojpeg0-dev libgif-dev libjpeg-dev zlib1g-dev
)
case "${1:-}" in
  --tests) packages+=(clang libclang-rt-dev python3) ;;
  "") ;;
  *) echo "usage: scripts/install-deps.sh [--tests]" >&2; exit 2 ;;
esac

declare -A installed=()
while read -r state name; do
  [ "$state" = ii ] && installed[$name]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
