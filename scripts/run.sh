#!/usr/bin/env bash
# Installs what is missing, builds Torquel and starts the calculator.
# Usage: scripts/run.sh [JOBS]   (parallel build jobs; default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target torquel torquel-cli
exec build/bin/torquel
