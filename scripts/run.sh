#!/usr/bin/env bash
# Installs what is missing, builds Torquel and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target torquel torquel-cli
exec build/bin/torquel "$@"
