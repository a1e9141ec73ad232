#!/usr/bin/env bash
# Renders the icon's PNG sizes from its SVG (needs rsvg-convert, librsvg2-bin).
# The PNGs are committed; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
# The id and the sizes have their home in the top CMakeLists.txt.
id=$(sed -n 's/^set(TORQUEL_APP_ID \(.*\))$/\1/p' CMakeLists.txt)
sizes=$(sed -n 's/^set(TORQUEL_ICON_SIZES \(.*\))$/\1/p' CMakeLists.txt)
cd data/icons
for size in $sizes; do
    rsvg-convert -w "$size" -h "$size" "$id.svg" -o "$id-$size.png"
done
