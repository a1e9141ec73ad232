#!/usr/bin/env bash
# Installs what is missing, builds Torquel and starts the calculator.
# Usage: scripts/run.sh [JOBS]   (parallel build jobs; default: the number of cores)
set -euo pipefail
source "$(dirname "$0")/prelude.sh" "${1:-}"
stage "the Debian packages that are missing"
scripts/install-deps.sh
stage "the calculator built, then started"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target torquel torquel-cli
exec build/bin/torquel
