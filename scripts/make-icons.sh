#!/usr/bin/env bash
# Renders the icon's PNG sizes from its SVG (needs rsvg-convert, librsvg2-bin).
# The PNGs are committed; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" io.github.torquel.Torquel.svg \
        -o "io.github.torquel.Torquel-$size.png"
done
