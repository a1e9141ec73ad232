#!/usr/bin/env bash
# Installs the Debian 12 packages that Torquel needs to build, run and test.
# Runs apt-get only when a package is missing; uses sudo when not root.
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang libclang-rt-14-dev
    qt6-base-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libboost-math-dev
    fonts-liberation
    cups printer-driver-cups-pdf poppler-utils tesseract-ocr tesseract-ocr-eng
    dpkg-dev lintian appstream desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
