#!/usr/bin/env bash
# The focused control stays on the screen at display scales 1.25, 1.5 and 2:
# for each, Torquel runs on a private X display of that screen's size (Xvfb,
# with openbox) in a D-Bus session with the accessibility bus, at that scale
# (QT_SCALE_FACTOR), and tests/focus_in_view_check.py types through both
# windows as a user does, reading the focused control's place through AT-SPI.
# Usage: tests/check-focus-in-view.sh TORQUEL
set -euo pipefail
program=${1:?the torquel program}
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${TORQUEL_IN_SESSION:-}" ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    cp "$program" "$scratch/torquel"
    cp "$(dirname "$program")/torquel-printing.so" "$scratch/" # the printing module, beside it
    status=0
    for screen in "1.25 1280 1024" "1.5 1024 768" "2 1280 1024"; do
        echo "== scale and screen: $screen"
        TORQUEL_IN_SESSION=1 dbus-run-session -- "$0" "$scratch/torquel" $screen \
            2> >(grep -v 'fd limit' >&2) || status=1
    done
    exit $status
fi

# Inside one session: a display of the screen's size, the bus, the program.
scale=$2
source "$here/accessible-display.sh" "$3" "$4"
export QT_SCALE_FACTOR=$scale
"$program" >/dev/null 2>&1 &
app=$!
/usr/bin/python3 "$here/focus_in_view_check.py" "$scale" "$3" "$4"
