#!/usr/bin/env bash
# Builds the Debian package (installed layout, Release) in a folder of its own
# and checks it: its files, unpacked into a scratch root with dpkg -x, its
# dependencies, lintian, the AppStream metadata and the desktop entry, and that
# the unpacked command-line tool runs and the printing module loads.
# Usage: tests/check-package.sh SOURCE_DIR BUILD_DIR APP_ID "ICON_SIZES" [PROFILE]
# (PROFILE: the folder of the profile-guided build's record, as the test
# build was given it; the package's tools are built with it too)
set -uo pipefail
source_dir=${1:?source folder}
build_dir=${2:?package build folder}
id=${3:?application id}
sizes=${4:?icon sizes}
profile=${5:-}
if ! cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
        -DTORQUEL_INSTALLED_LAYOUT=ON -DTORQUEL_BUILD_TESTS=OFF \
        -DTORQUEL_PROFILE_USE="$profile" >/dev/null ||
    ! cmake --build "$build_dir" -j"${TORQUEL_JOBS:-$(nproc)}" >/dev/null ||
    ! (cd "$build_dir" && rm -f ./*.deb && cpack >/dev/null); then
    echo "FAILED: the package could not be built"
    exit 1
fi
deb=$(ls "$build_dir"/torquel_*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@" >/dev/null 2>&1; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
    fi
}

for file in usr/bin/torquel usr/bin/torquel-cli \
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/man/man1/torquel-cli.1.gz usr/share/man/man1/torquel.1.gz \
    usr/share/doc/torquel/copyright usr/share/doc/torquel/changelog.gz; do
    check "$file is in the package" test -s "$root/$file"
done
module=$(cd "$root" && find usr/lib -name torquel-printing.so | head -n 1)
check "the printing module is in the package's library folder" test -s "$root/$module"
check "the printing module loads, its libraries found, and makes its printer" \
    python3 -c "import ctypes; ctypes.CDLL('$root/$module').torquel_make_system_text_printer"
for size in $sizes; do
    check "the ${size}px icon is in the package" \
        test -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
done
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libqt6printsupport6 libcups2 fonts-liberation; do
    check "the package depends on $need" grep -q "$need" <<<"$depends"
done
check "lintian reports no errors" lintian --fail-on error "$deb"
check "appstreamcli validates the metainfo" \
    appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
check "the desktop entry is valid" \
    desktop-file-validate "$root/usr/share/applications/$id.desktop"
check "the desktop entry starts torquel" grep -qx "Exec=torquel" "$root/usr/share/applications/$id.desktop"
check "the unpacked torquel-cli computes the worked example" \
    bash -c "'$root/usr/bin/torquel-cli' 40 50 10 20 24 8 | grep -q '= 17.9310  df =  2'"

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
