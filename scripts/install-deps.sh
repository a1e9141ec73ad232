#!/usr/bin/env bash
# Installs the Debian 12 packages that Torquel needs to build, run and test,
# or the packages named as arguments (the Windows build's scripts name theirs).
# Runs apt-get only when a package is missing; uses sudo when not root.
set -euo pipefail
source "$(dirname "$0")/prelude.sh" ""

project=(
    build-essential cmake pkg-config clang libclang-rt-14-dev
    qt6-base-dev libgl-dev libcups2-dev libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev libboost-math-dev
    fonts-liberation
    cups printer-driver-cups-pdf poppler-utils tesseract-ocr tesseract-ocr-eng
    libreoffice-writer-nogui python3-uno pandoc
    dpkg-dev lintian appstream desktop-file-utils
    xvfb xauth openbox xfwm4 xfconf dbus at-spi2-core python3-pyatspi
    emscripten node-acorn chromium chromium-driver python3-selenium webkit2gtk-driver
    locales
)
if [ $# -gt 0 ]; then
    packages=("$@")
else
    packages=("${project[@]}")
fi

stage "1/2 the Debian packages that are missing"
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$p")
    fi
done
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A comma locale, for the tests of the decimal separator.
[ $# -gt 0 ] && exit 0
stage "2/2 a comma locale (de_DE.UTF-8)"
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    "${as_root[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    "${as_root[@]}" locale-gen >/dev/null
fi
