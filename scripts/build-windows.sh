#!/usr/bin/env bash
# Cross-builds Torquel's command-line tool and core tests for 64-bit Windows
# with Debian's mingw-w64 and runs the tests under wine (Debian's wine64).
# Usage: scripts/build-windows.sh [JOBS]
#   TORQUEL_CACHE   where GoogleTest for Windows and the wine prefix are kept
#                   (default ~/.cache/torquel), built once and reused
#   TORQUEL_REFERENCE_CLI  a native torquel-cli whose output the Windows one
#                   must equal byte for byte (default build/bin/torquel-cli
#                   when it exists)
# The windows themselves need Qt built for Windows, which this script does
# not build yet: the Windows build here is torquel-cli.exe and the core.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
cache=${TORQUEL_CACHE:-$HOME/.cache/torquel}
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
mkdir -p "$cache"

packages=(g++-mingw-w64-x86-64-posix wine wine64)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq \
        --no-install-recommends "${missing[@]}"
fi

# wine: one prefix of our own, started once; its runtime DLLs from mingw.
export WINEPREFIX=$cache/wine
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer at the first start
export WINEPATH="/usr/lib/gcc/x86_64-w64-mingw32/12-posix;/usr/x86_64-w64-mingw32/lib"
# The server stays up, and wine's own services are started here, with no
# pipe to inherit: started later by a test run through a pipe (ctest, the
# test discovery), they would hold that pipe open and the run would never end.
wineserver -p 2>/dev/null || true
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1 </dev/null || true
else
    wineboot >/dev/null 2>&1 </dev/null || true
fi

# GoogleTest for Windows from Debian's sources, once.
gtest=$cache/googletest-mingw64
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$cache/googletest-build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$gtest" \
        -DBUILD_GMOCK=OFF >/dev/null
    cmake --build "$cache/googletest-build" -j"$jobs" >/dev/null
    cmake --install "$cache/googletest-build" >/dev/null
fi

# Boost's headers alone, without the host's other headers beside them.
mkdir -p "$cache/boost-include"
ln -sfn /usr/include/boost "$cache/boost-include/boost"

reference=${TORQUEL_REFERENCE_CLI:-}
[ -z "$reference" ] && [ -x build/bin/torquel-cli ] && reference=$PWD/build/bin/torquel-cli
cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DTORQUEL_BUILD_GUI=OFF -DTORQUEL_BUILD_TESTS=ON \
    -DGTest_DIR="$gtest/lib/cmake/GTest" -DBoost_INCLUDE_DIR="$cache/boost-include" \
    -DTORQUEL_REFERENCE_CLI="$reference" >/dev/null
cmake --build build-windows -j"$jobs"
(cd build-windows && ctest --output-on-failure -j"$jobs")
