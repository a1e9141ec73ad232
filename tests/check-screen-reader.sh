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
    TORQUEL_IN_SESSION=1 dbus-run-session -- "$0" "$scratch/torquel" "$cli" 2> >(grep -v 'fd limit' >&2)
    exit $?
fi

# Inside the session: a display, the accessibility bus, the program.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
app=""
bus=""
wm=""
trap 'kill $app $bus $wm $xvfb 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$display_file")
openbox >/dev/null 2>&1 & # gives the activation back to the window a box closes over
wm=$!
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C
"$program" >/dev/null 2>&1 &
app=$!
outputs="$here/data/outputs"
more=hs-equal-MLR.txt less=hs-free-MLR.txt
/usr/bin/python3 "$here/screen_reader_check.py" "$("$cli" 40 50 10 20 24 8)" \
    "$outputs" "$more" "$less" "$(cd "$outputs" && "$cli" chain "out=$more" "out=$less" --format report)"
