#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (mingw-w64, shared, Release) from Debian's own
# qt6-base source, once, into a cache folder outside the tree; the host's Qt
# (qt6-base-dev: its version is the one built) provides moc, rcc and uic. The
# windows' Windows build (scripts/build-windows.sh) links against it.
# Usage: scripts/build-windows-qt.sh [JOBS]
#        scripts/build-windows-qt.sh --prefix   (prints where it is, or goes)
#   TORQUEL_CACHE  the cache folder (default ~/.cache/torquel); the build is
#                  kept there and resumed when interrupted, and made anew when
#                  this script's configuration changes.
# Cold, on two cores: about 17 minutes (32 CPU-minutes), download included.
set -euo pipefail
arg=${1:-}
[ "$arg" = "--prefix" ] && arg=""
source "$(dirname "$0")/prelude.sh" "$arg"
scripts/install-deps.sh g++-mingw-w64-x86-64-posix ninja-build dpkg-dev qt6-base-dev >&2
# The host's Qt version, without Debian's revision: 6.4.2+dfsg-10 is 6.4.2.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/[+~-].*//')
prefix=$cache/qt-$version-mingw64
if [ "${1:-}" = "--prefix" ]; then
    echo "$prefix"
    exit 0
fi
work=$cache/qt-$version-work
mkdir -p "$work"

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)

# The source: Debian's qt6-base, through deb-src lines of Debian's own archive.
# (Stages on standard error: --prefix prints the folder alone.)
stage "1/3 the source, Debian's qt6-base $version" >&2
source=$(ls -d "$work"/qt6-base-*/ 2>/dev/null | head -n 1 || true)
if [ -z "$source" ]; then
    list=/etc/apt/sources.list.d/torquel-deb-src.sources
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
            "${as_root[@]}" tee "$list" >/dev/null
        "${as_root[@]}" apt-get update -qq
    fi
    (cd "$work" && apt-get source -qq qt6-base >/dev/null)
    source=$(ls -d "$work"/qt6-base-*/ | head -n 1)
fi

# What Qt is built with; the stamp of these and of the toolchain names a build.
options=(
    -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
    -DFEATURE_pkg_config=OFF -DINPUT_opengl=no -DFEATURE_tabletevent=OFF -DFEATURE_testlib=ON
    -DFEATURE_direct2d1_1=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF
)
stamp=$(printf '%s\n' "${options[@]}" "$(cat cmake/mingw-w64-x86_64.cmake)" | sha256sum | cut -c1-16)
if [ -f "$prefix/.torquel-stamp" ] && [ "$(cat "$prefix/.torquel-stamp")" = "$stamp" ]; then
    echo "Qt $version for Windows is in $prefix"
    exit 0
fi
if [ "$(cat "$work/build/.torquel-stamp" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$work/build" "$prefix"
    mkdir -p "$work/build"
    # The installed Qt records this file; builds against it name their own.
    cp cmake/mingw-w64-x86_64.cmake "$work/toolchain.cmake"
    cmake -S "$source" -B "$work/build" "${options[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix"
    echo "$stamp" > "$work/build/.torquel-stamp"
fi
stage "2/3 Qt $version built for Windows in $work/build" >&2
cmake --build "$work/build" -j"$jobs"
stage "3/3 installed into $prefix" >&2
cmake --install "$work/build"
echo "$stamp" > "$prefix/.torquel-stamp"
rm -rf "$work/build" # a gigabyte, of no use once installed
echo "Qt $version for Windows is in $prefix"
