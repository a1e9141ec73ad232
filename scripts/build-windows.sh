#!/usr/bin/env bash
# Cross-builds Torquel's command-line tool and core tests for 64-bit Windows
# with Debian's mingw-w64 and runs the tests under wine (Debian's wine64).
# Usage: scripts/build-windows.sh [JOBS]
#   TORQUEL_CACHE   where GoogleTest for Windows and the wine prefix are kept
#                   (default ~/.cache/torquel), built once and reused
#   TORQUEL_REFERENCE_CLI  a native torquel-cli whose output the Windows one
#                   must equal byte for byte (default build/bin/torquel-cli
#                   when it exists)
#   TORQUEL_WINDOWS_GUI=1  the windows too (Qt for Windows built into the cache
#                   when missing, about an hour once), the portable zip and
#                   the installer; not yet part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
cache=${TORQUEL_CACHE:-$HOME/.cache/torquel}
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
mkdir -p "$cache"

scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine wine64

# wine: one prefix of our own, started once; its runtime DLLs from mingw.
export WINEPREFIX=$cache/wine
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer at the first start
export WINEPATH="/usr/lib/gcc/x86_64-w64-mingw32/12-posix;/usr/x86_64-w64-mingw32/lib"
# The server stays up, and wine's own services are started here, with no
# pipe to inherit: started later by a test run through a pipe (ctest, the
# test discovery), they would hold that pipe open and the run would never end.
# A prefix made by another wine (say, before wine32 came in) is made anew.
wineserver -p 2>/dev/null || true
if [ -f "$WINEPREFIX/system.reg" ] && ! wine cmd /c exit >/dev/null 2>&1 </dev/null; then
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    wineserver -p 2>/dev/null || true
fi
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

# The windows (with TORQUEL_WINDOWS_GUI=1): Qt for Windows from the cache
# (scripts/build-windows-qt.sh builds it when missing), Torquel.exe for a
# portable copy and for an installed one, the window tests under wine on the
# offscreen platform, the portable zip and the installer in build-windows/dist.
[ "${TORQUEL_WINDOWS_GUI:-}" = 1 ] || exit 0
qt=$cache/qt-6.4.2-mingw64
[ -f "$qt/.torquel-stamp" ] || scripts/build-windows-qt.sh "$jobs"
scripts/install-deps.sh nsis zip
export WINEPATH="$qt/bin;$WINEPATH"
export QT_PLUGIN_PATH=$qt/plugins
version=$(sed -n 's/^project(Torquel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for layout in portable installed; do
    tests=OFF installed=OFF
    [ "$layout" = portable ] && tests=ON
    [ "$layout" = installed ] && installed=ON
    cmake -S . -B "build-windows/$layout" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DTORQUEL_BUILD_GUI=ON -DTORQUEL_BUILD_TESTS=$tests -DTORQUEL_INSTALLED_LAYOUT=$installed \
        -DGTest_DIR="$gtest/lib/cmake/GTest" -DBoost_INCLUDE_DIR="$cache/boost-include" \
        -DTORQUEL_REFERENCE_CLI="$reference" >/dev/null
    cmake --build "build-windows/$layout" -j"$jobs"
done
(cd build-windows/portable && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

# A folder of everything the programs need, zipped; the installer from the
# installed copy's programs.
deploy() { # build folder, target folder
    local from=$1 to=$2
    rm -rf "$to"
    mkdir -p "$to/platforms" "$to/styles"
    cp "$from/bin/Torquel.exe" "$from/bin/torquel-cli.exe" "$to/"
    for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do cp "$qt/bin/$dll.dll" "$to/"; done
    cp "$qt/plugins/platforms/qwindows.dll" "$to/platforms/"
    cp "$qt/plugins/styles/"*.dll "$to/styles/" 2>/dev/null || true
    cp /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libstdc++-6.dll \
        /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libgcc_s_seh-1.dll \
        /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$to/"
    x86_64-w64-mingw32-strip "$to"/*.dll "$to"/*.exe "$to"/*/*.dll
    sed 's/$/\r/' LICENSE > "$to/LICENSE.txt"
}
dist=build-windows/dist
mkdir -p "$dist"
deploy build-windows/portable "$dist/Torquel-$version-win64"
(cd "$dist" && rm -f "Torquel-$version-win64.zip" && zip -qr "Torquel-$version-win64.zip" "Torquel-$version-win64")
deploy build-windows/installed "$dist/installed"
makensis -V2 -DVERSION="$version" -DSOURCE="$PWD/$dist/installed" \
    -DICON="$PWD/data/icons/$(sed -n 's/^set(TORQUEL_APP_ID \(.*\))$/\1/p' CMakeLists.txt).ico" \
    -DOUTFILE="$PWD/$dist/Torquel-$version-setup.exe" installer/torquel.nsi
ls -l "$dist"/*.zip "$dist"/*.exe
