#!/usr/bin/env bash
# The source layout: the folders directly under src/ are standard C++ only (no
# Qt header, nothing from src/qt/), each folder includes only the folders its
# row below allows (so the dependencies point one way: the research rooms
# text <- outputs <- comparing <- tables, the front ends over them), and no
# folders include each other in a circle. Usage: tests/check-layout.sh [SRC_FOLDER]
set -euo pipefail
cd "${1:-$(dirname "$0")/../src}"
status=0

for folder in $(find . -mindepth 1 -maxdepth 1 -type d ! -name qt | sed 's|^\./||' | sort); do
    hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]|qt/)' "$folder" || true)
    if [ -n "$hits" ]; then
        echo "src/$folder is Qt-free, but includes:"
        echo "$hits"
        status=1
    fi
done

# What each folder may include, besides itself: src/layout.txt, the one home
# of the layout (README's rows and the build's libraries are held to it below).
declare -A allowed=()
folders=()
while IFS= read -r row; do
    [[ -z "$row" || "$row" == \#* ]] && continue
    folders+=("${row%%:*}")
    allowed[${row%%:*}]=$(echo "${row#*:}" | xargs)
done < layout.txt

# README's layout names the same folders in the same order, and the build
# makes a library of each (torquel_FOLDER, / as _, or torquel_FOLDER_lib
# where a program of that name is built from it), or builds a program of its
# files (qt/app, the calculator's main()).
readme=$(sed -n 's|^    src/\([a-z/]*\) .*|\1|p' ../README.md)
if [ "$readme" != "$(printf '%s\n' "${folders[@]}")" ]; then
    echo "README's layout lists other folders than src/layout.txt:"
    diff <(printf '%s\n' "${folders[@]}") <(echo "$readme") || true
    status=1
fi
for folder in "${folders[@]}"; do
    library="torquel_${folder//\//_}"
    if ! grep -qE "add_library\($library(_lib)?( |$)" CMakeLists.txt gui.cmake &&
        ! grep -qE "add_executable\([a-z_-]+ .*$folder/" CMakeLists.txt gui.cmake; then
        echo "src/$folder has no library $library in the build"
        status=1
    fi
done

# One edge "folder included-folder" per include between folders.
edges=$(find . -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
    from=$(dirname "${file#./}")
    { grep -hoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z/]+/[A-Za-z0-9_]+\.h"' "$file" || true; } |
        sed -E 's/.*"(.*)\/[^/]+\.h"/\1/' | while read -r to; do
            [ "$to" = "$from" ] || echo "$from $to"
        done
done | sort -u)
while read -r from to; do
    [ -n "$from" ] || continue
    if [ -z "${allowed[$from]+set}" ]; then
        echo "src/$from is a folder the layout does not know: give it a row in src/layout.txt"
        status=1
    elif [[ " ${allowed[$from]} " != *" $to "* ]]; then
        echo "src/$from includes src/$to, which its row does not allow: ${allowed[$from]:-nothing}"
        status=1
    fi
done <<< "$edges"

if ! loop=$(echo "$edges" | tsort 2>&1 >/dev/null) || [ -n "$loop" ]; then
    echo "folders include each other in a circle:"
    echo "$loop"
    status=1
fi

[ "$status" -eq 0 ] && echo "layout: $(echo "$edges" | wc -l) folder dependencies, each as its row allows, no Qt below src/qt, no circle"
exit "$status"
