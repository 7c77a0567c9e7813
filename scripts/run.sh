#!/usr/bin/env bash
# Builds the application and the stand-in merchant service, starts the service on
# 127.0.0.1 with its fixture data, and runs the application in the terminal against it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target qvmerchant merchant-service
exec build/app/qvmerchant --embedded-service "$@"
