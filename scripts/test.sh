#!/usr/bin/env bash
# Installs what is missing, builds Torquel with its tests and runs them all.
# Usage: scripts/test.sh [JOBS]   (parallel jobs; default: the number of cores)
#   0. the command-line tool's profile (scripts/profile-cli.sh): an
#      instrumented build and a training run, whose record the suite's build
#      (and the Debian package's) is optimised with;
#   1. the suite, `ctest --output-on-failure`: the core and command-line tests,
#      the window tests on Qt's offscreen platform (no display needed), the
#      user-only tests as `nobody`, the printing tests (a real print through
#      CUPS to the cups-pdf queue of scripts/setup-printer.sh, which becomes the
#      default printer under CI or with TORQUEL_SET_DEFAULT_PRINTER=1), the long
#      session, the source layout check, and the Debian package, built and
#      checked;
#   2. the same suite under AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. each fuzzer for a short bounded run from its committed seeds;
#   4. the web page (scripts/build-web.sh): the core in WebAssembly under node
#      against the native build on seeded cases, the page in headless Chromium;
#   5. the Windows build (scripts/build-windows.sh; Qt for Windows is built
#      into ~/.cache/torquel the first time, about 17 minutes): under wine,
#      the core suite, the Win32 file tests, torquel-cli.exe against the
#      native tool byte for byte, the window tests on Qt's windows platform,
#      then the zip and the installer, the installer run silently and the
#      installed program driven by keyboard.
set -euo pipefail
source "$(dirname "$0")/prelude.sh" "${1:-}"
export TORQUEL_JOBS=$jobs
scripts/install-deps.sh
scripts/setup-printer.sh
export QT_QPA_PLATFORM=offscreen

scripts/profile-cli.sh "$jobs"

stage "the test suite (the benchmarks built beside it, so that they keep compiling)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORQUEL_BUILD_TESTS=ON \
    -DTORQUEL_BUILD_BENCHMARKS=ON -DTORQUEL_PROFILE_USE="$PWD/build-profile/data" >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

stage "the test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTORQUEL_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --output-on-failure -j"$jobs")

stage "fuzzers, a short run each"
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORQUEL_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs"
(cd build-fuzz && ctest --output-on-failure)

stage "the web page: built, its core under node, the page in headless Chromium"
scripts/build-web.sh
tests/web/check-web.sh build

stage "Windows: cross-built, tested under wine, packaged and installed"
TORQUEL_REFERENCE_CLI=$PWD/build/bin/torquel-cli scripts/build-windows.sh "$jobs"
