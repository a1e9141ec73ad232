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

# What each folder may include, besides itself (src/CMakeLists.txt says the same).
declare -A allowed=(
    [runtime]=""
    [app]="runtime"
    [stats]="runtime"
    [entry]="text runtime"
    [results]="runtime"
    [worksheet]="app stats entry results runtime"
    [text]="runtime"
    [outputs]="text runtime"
    [comparing]="outputs text stats runtime"
    [tables]="comparing outputs text stats runtime"
    [cli]="tables comparing outputs text worksheet app stats entry results runtime"
    [web]="tables comparing outputs text worksheet app stats entry results runtime"
    [qt/platform]="app stats entry results worksheet runtime"
    [qt/printing]="qt/platform runtime"
    [qt/results]="qt/platform tables results runtime"
    [qt/worksheet]="qt/platform qt/results tables comparing outputs text app stats entry results worksheet runtime"
    [qt/app]="qt/platform qt/results qt/worksheet app"
)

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
        echo "src/$from is a folder the layout does not know: give it a row in tests/check-layout.sh"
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
