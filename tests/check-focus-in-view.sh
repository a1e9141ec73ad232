#!/usr/bin/env bash
# The focused control stays on the screen at display scales 1.25, 1.5 and 2,
# and each window lies on it with its frame: for each, Torquel runs on a
# private X display of that screen's size (Xvfb, with openbox, and at 1.5 on
# 1024 x 768 with xfwm4 too, whose frame is larger than the style's) in a
# D-Bus session with the accessibility bus, at that scale (QT_SCALE_FACTOR),
# and tests/focus_in_view_check.py types through both windows as a user
# does, reading the focused control's place through AT-SPI.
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
    for screen in "1.25 1280 1024" "1.5 1024 768" "2 1280 1024" "1.5 1024 768 xfwm4"; do
        echo "== scale, screen and window manager: $screen"
        # Its messages through a file, not a pipe that a process of the
        # session could keep open past its end.
        TORQUEL_IN_SESSION=1 dbus-run-session -- "$0" "$scratch/torquel" $screen \
            2> "$scratch/messages" || status=1
        grep -v 'fd limit' "$scratch/messages" >&2 || true
    done
    exit $status
fi

# Inside one session: a display of the screen's size, the bus, the program.
scale=$2
source "$here/accessible-display.sh" "$3" "$4" "${5:-openbox}"
export QT_SCALE_FACTOR=$scale
"$program" >/dev/null 2>&1 &
app=$!
# xfwm4 takes no keys synthesized through AT-SPI: there the windows' frames
# alone are checked, the worksheet filled in through its accessible fields.
frames_only=()
[ "${5:-openbox}" = xfwm4 ] && frames_only=(--frames-only)
/usr/bin/python3 "$here/focus_in_view_check.py" "$scale" "$3" "$4" "${frames_only[@]}"
