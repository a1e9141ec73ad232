#!/usr/bin/env bash
# Renders the icon's PNG sizes and the Windows .ico from its SVG (needs
# rsvg-convert from librsvg2-bin, and imagemagick).
# The PNGs are committed; run this after changing the SVG.
set -euo pipefail
source "$(dirname "$0")/prelude.sh" ""
# The id and the sizes have their home in the top CMakeLists.txt.
id=$(sed -n 's/^set(TORQUEL_APP_ID \(.*\))$/\1/p' CMakeLists.txt)
sizes=$(sed -n 's/^set(TORQUEL_ICON_SIZES \(.*\))$/\1/p' CMakeLists.txt)
cd data/icons
stage "1/2 the PNG sizes: $sizes"
pngs=()
for size in $sizes; do
    rsvg-convert -w "$size" -h "$size" "$id.svg" -o "$id-$size.png"
    pngs+=("$id-$size.png")
done
# The Windows icon holds every size (ImageMagick's convert).
stage "2/2 the Windows icon, $id.ico"
convert "${pngs[@]}" "$id.ico"
