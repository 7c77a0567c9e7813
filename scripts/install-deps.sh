#!/usr/bin/env bash
# Installs the Debian packages the build needs. Quick when everything is present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git ccache lld
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcurl4-openssl-dev libssl-dev uuid-dev
  libplist-dev libstb-dev libcpp-httplib-dev libsqlite3-dev libicu-dev libzbar-dev libqrencode-dev libedit-dev
  libpng-dev libturbojpeg0-dev libgif-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
