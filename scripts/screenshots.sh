#!/usr/bin/env bash
# Makes the README's screenshots: runs the real calculator under Xvfb, types
# the worked example with a note, and photographs the worksheet and the
# results window with its report, then chooses two lavaan outputs with Ctrl+O
# and photographs their comparison. Needs xvfb, xdotool and imagemagick.
set -euo pipefail
source "$(dirname "$0")/prelude.sh" ""
out=docs/screenshots
mkdir -p "$out"
stage "1/3 the calculator built"
cmake --build build --target torquel >/dev/null

display=:77
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
scratch=$(mktemp -d)
cleanup() {
    kill "$app" "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1

# A copy of the program (and its printing module) in a scratch folder, so its
# saved-inputs file lands there.
cp build/bin/torquel build/bin/torquel-printing.so "$scratch/"
"$scratch/torquel" >/dev/null 2>&1 &
app=$!
worksheet=""
for _ in $(seq 50); do
    worksheet=$(xdotool search --onlyvisible --name "^TORQUEL" 2>/dev/null | head -n 1) && [ -n "$worksheet" ] && break
    sleep 0.2
done
xdotool windowfocus --sync "$worksheet" 2>/dev/null || true
sleep 0.5
stage "2/3 the worksheet and the report, $out/worksheet.png and $out/report.png"
for value in 40 50 10 20 24 8; do
    xdotool type --delay 40 "$value"
    xdotool key Tab
done
xdotool type --delay 20 "Study 1: metric against configural model"
sleep 0.5
import -window "$worksheet" "$out/worksheet.png"
xdotool key Tab space
sleep 1
results=$(xdotool search --onlyvisible --name "^Results viewer" | head -n 1)
import -window "$results" "$out/report.png"
stage "3/3 two lavaan outputs compared, $out/outputs-report.png"
xdotool key ctrl+o
sleep 1
outputs=$PWD/tests/data/outputs
xdotool type --delay 10 "\"$outputs/hs-equal-MLR.txt\" \"$outputs/hs-free-MLR.txt\""
xdotool key Return
sleep 1
import -window "$results" "$out/outputs-report.png"
echo "screenshots written to $out"
