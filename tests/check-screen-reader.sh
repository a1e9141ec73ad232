#!/usr/bin/env bash
# Reads Torquel's windows as a screen reader does: the program runs on a
# private X display (Xvfb, with openbox) in a D-Bus session with the accessibility bus, and
# tests/screen_reader_check.py reads both windows through AT-SPI and drives the
# worked example and a comparison of two SEM outputs by AT-SPI actions alone.
# Usage: tests/check-screen-reader.sh TORQUEL TORQUEL-CLI
set -euo pipefail
program=${1:?the torquel program}
cli=${2:?the torquel-cli program}
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${TORQUEL_IN_SESSION:-}" ]; then
    # A portable copy in a folder of its own keeps its saved-inputs file there.
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    cp "$program" "$scratch/torquel"
    cp "$(dirname "$program")/torquel-printing.so" "$scratch/" # the printing module, beside it
    # Its messages through a file, not a pipe that a process of the session
    # could keep open past its end.
    status=0
    TORQUEL_IN_SESSION=1 dbus-run-session -- "$0" "$scratch/torquel" "$cli" \
        2> "$scratch/messages" || status=$?
    grep -v 'fd limit' "$scratch/messages" >&2 || true
    exit $status
fi

# Inside the session: a display, the accessibility bus, the program.
source "$here/accessible-display.sh" 1280 1024
"$program" >/dev/null 2>&1 &
app=$!
outputs="$here/data/outputs"
more=hs-equal-MLR.txt less=hs-free-MLR.txt
/usr/bin/python3 "$here/screen_reader_check.py" "$("$cli" 40 50 10 20 24 8)" \
    "$outputs" "$more" "$less" "$(cd "$outputs" && "$cli" chain "out=$more" "out=$less" --format report)"
