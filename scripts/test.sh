#!/usr/bin/env bash
# Installs what is missing, builds Torquel with its tests and runs them all.
# The window tests run on Qt's offscreen platform: no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/setup-printer.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORQUEL_BUILD_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure
