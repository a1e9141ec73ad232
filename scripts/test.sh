#!/usr/bin/env bash
# Installs what is missing, builds Torquel with its tests and runs them all:
#   1. the suite (window tests on Qt's offscreen platform, no display needed);
#   2. the same suite under AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. each fuzzer for a short bounded run from its committed seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/setup-printer.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== The Debian package (installed layout), checked by the suite"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DTORQUEL_INSTALLED_LAYOUT=ON \
    -DTORQUEL_BUILD_TESTS=OFF >/dev/null
cmake --build build-package -j"$jobs"
(cd build-package && rm -f ./*.deb && cpack >/dev/null)

echo "== The test suite"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORQUEL_BUILD_TESTS=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== The test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTORQUEL_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --output-on-failure -j"$jobs")

echo "== Fuzzers, a short run each"
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORQUEL_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs"
(cd build-fuzz && ctest --output-on-failure)
