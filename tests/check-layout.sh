#!/usr/bin/env bash
# The source layout: the folders directly under src/ are standard C++ only (no
# Qt header, nothing from src/qt/), and no folders include each other in a
# circle. Usage: tests/check-layout.sh [SRC_FOLDER]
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

# One edge "folder included-folder" per include between folders.
edges=$(find . -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
    from=$(dirname "${file#./}")
    { grep -hoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z/]+/[A-Za-z0-9_]+\.h"' "$file" || true; } |
        sed -E 's/.*"(.*)\/[^/]+\.h"/\1/' | while read -r to; do
            [ "$to" = "$from" ] || echo "$from $to"
        done
done | sort -u)
if ! loop=$(echo "$edges" | tsort 2>&1 >/dev/null) || [ -n "$loop" ]; then
    echo "folders include each other in a circle:"
    echo "$loop"
    status=1
fi

[ "$status" -eq 0 ] && echo "layout: $(echo "$edges" | wc -l) folder dependencies, no Qt below src/qt, no circle"
exit "$status"
