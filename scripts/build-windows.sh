#!/usr/bin/env bash
# Cross-builds Torquel for 64-bit Windows with Debian's mingw-w64, tests it
# under wine (Debian's wine64) and packages it.
#   1. Qt for Windows from the cache (scripts/build-windows-qt.sh builds
#      it there when missing: about 17 minutes on two cores, once);
#   2. Torquel.exe and torquel-cli.exe twice: a portable copy (torquel.txt
#      beside the program) with all the tests, and an installed one
#      (torquel.txt in %LOCALAPPDATA%\Torquel);
#   3. the tests under wine: the core suite, the Win32 file tests,
#      torquel-cli.exe against the native tool byte for byte, and the window
#      tests on Qt's windows platform in a private Xvfb display with openbox;
#   4. build-windows/dist: the portable zip and the NSIS installer;
#   5. scripts/check-windows-install.sh: the installer run silently, the
#      installed Torquel.exe driven by keyboard, its saved report against the
#      native tool's, screenshots of both windows, the uninstaller.
# Usage: scripts/build-windows.sh [JOBS]
#   TORQUEL_CACHE   Qt and GoogleTest for Windows and the wine prefix
#                   (default ~/.cache/torquel), built once and reused
#   TORQUEL_REFERENCE_CLI  a native torquel-cli whose output the Windows one
#                   must equal byte for byte (default build/bin/torquel-cli
#                   when it exists)
set -euo pipefail
source "$(dirname "$0")/prelude.sh" "${1:-}"
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
mkdir -p "$cache"

stage "1/5 Qt for Windows (built into the cache when missing)"
scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine wine64 fonts-liberation \
    xvfb xauth openbox xdotool imagemagick nsis zip
scripts/build-windows-qt.sh "$jobs" # returns at once when the cache holds it
qt=$(scripts/build-windows-qt.sh --prefix)
# The runtime DLLs of the cross-compiler, in the folders it names itself.
mingw_dll() { x86_64-w64-mingw32-g++-posix -print-file-name="$1"; }
mingw_runtime=$(dirname "$(mingw_dll libstdc++-6.dll)")

# A display of our own with a window manager (without one, wine waits about
# two seconds for each new window), there before wine's own desktop process
# starts, which keeps the display it started with.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$display_file")
openbox >/dev/null 2>&1 &

# wine: one prefix of our own, started once; the runtime DLLs from mingw and Qt.
export WINEPREFIX=$cache/wine
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer at the first start
export WINEPATH="$qt/bin;$mingw_runtime;$(dirname "$(mingw_dll libwinpthread-1.dll)")"
# A prefix made by another wine is made anew; a server left from an earlier
# run (its display gone) is ended first.
wineserver -k 2>/dev/null || true
if [ -f "$WINEPREFIX/system.reg" ] && ! wine cmd /c exit >/dev/null 2>&1 </dev/null; then
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
fi
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1 </dev/null || true
# Fonts for wine's interface font and Courier New: Liberation Sans and
# Liberation Mono, with the metrics of Arial and Courier New. (wine's own
# Tahoma, drawn through Qt, leaves out every hyphen and minus sign.)
for font in 'Tahoma=Liberation Sans' 'Courier New=Liberation Mono'; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${font%%=*}" /t REG_SZ \
        /d "${font#*=}" /f >/dev/null 2>&1 </dev/null
done
# Then a server that stays up, and wine's services started here, with no pipe
# to inherit: started later by a test run through a pipe (ctest, the test
# discovery), they would hold that pipe open and the run would never end.
# Started fresh once the prefix is made and its fonts are named: the services of
# the prefix's making, left beside later ones, made each window test wait
# seven seconds longer than the one before. (The server needs the prefix's
# folder: without it, it ends at once, and each program starts a server and
# services of its own, 2.5 s each.)
wineserver -k 2>/dev/null || true
wineserver -p 2>/dev/null || true
wineboot >/dev/null 2>&1 </dev/null || true

# GoogleTest for Windows from Debian's sources, once.
gtest=$cache/googletest-mingw64
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$cache/googletest-build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$gtest" \
        -DBUILD_GMOCK=OFF >/dev/null
    cmake --build "$cache/googletest-build" -j"$jobs" >/dev/null
    cmake --install "$cache/googletest-build" >/dev/null
fi

stage "2/5 Torquel.exe and torquel-cli.exe, portable with the tests and installed"
reference=${TORQUEL_REFERENCE_CLI:-}
[ -z "$reference" ] && [ -x build/bin/torquel-cli ] && reference=$PWD/build/bin/torquel-cli
for layout in portable installed; do
    tests=OFF installed=OFF
    [ "$layout" = portable ] && tests=ON
    [ "$layout" = installed ] && installed=ON
    cmake -S . -B "build-windows/$layout" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
        -DTORQUEL_BUILD_GUI=ON -DTORQUEL_BUILD_TESTS=$tests -DTORQUEL_INSTALLED_LAYOUT=$installed \
        -DGTest_DIR="$gtest/lib/cmake/GTest" -DBoost_INCLUDE_DIR="$(boost_include)" \
        -DTORQUEL_REFERENCE_CLI="$reference" >/dev/null
    cmake --build "build-windows/$layout" -j"$jobs"
done

stage "3/5 the tests under wine"
# The window tests on Qt's windows platform, one test at a time: the windows
# of two tests would take the activation from each other. wine passes no QT_
# variable from Linux: WINEQT_ gives the program QT_.
export WINEQT_QPA_PLATFORM=windows
# Now and then wine fails to start a program at all (no output, no exit code
# of the test's own): a test that fails is run once more, and fails the run
# only when it fails again.
(cd build-windows/portable && ctest --output-on-failure --repeat until-pass:2)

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
    cp "$(mingw_dll libstdc++-6.dll)" "$(mingw_dll libgcc_s_seh-1.dll)" \
        "$(mingw_dll libwinpthread-1.dll)" "$to/"
    x86_64-w64-mingw32-strip "$to"/*.dll "$to"/*.exe "$to"/*/*.dll
    sed 's/$/\r/' LICENSE > "$to/LICENSE.txt"
}
stage "4/5 the zip and the installer, build-windows/dist"
version=$(sed -n 's/^project(Torquel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist=build-windows/dist
mkdir -p "$dist"
deploy build-windows/portable "$dist/Torquel-$version-win64"
(cd "$dist" && rm -f "Torquel-$version-win64.zip" && zip -qr "Torquel-$version-win64.zip" "Torquel-$version-win64")
deploy build-windows/installed "$dist/installed"
makensis -V2 -DVERSION="$version" -DSOURCE="$PWD/$dist/installed" \
    -DICON="$PWD/data/icons/$(sed -n 's/^set(TORQUEL_APP_ID \(.*\))$/\1/p' CMakeLists.txt).ico" \
    -DOUTFILE="$PWD/$dist/Torquel-$version-setup.exe" installer/torquel.nsi
ls -l "$dist"/*.zip "$dist"/*.exe

stage "5/5 the installer run, the installed program by keyboard"
# The installer as a user meets it, the installed program by keyboard.
unset WINEPATH # the installed program brings its own DLLs
scripts/check-windows-install.sh "$dist/Torquel-$version-setup.exe" "$version" "$reference"
