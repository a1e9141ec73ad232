#!/usr/bin/env bash
# Start-up of the calculator against a bare Qt window with the same kinds of
# widgets: time from the launch (the dynamic loader's work included) and from
# main() to the first event-loop pass, and peak memory, medians of
# interleaved runs. Usage: bench/startup_benchmark.sh [RUNS] (default 15).
# Uses the display in DISPLAY, or Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTORQUEL_BUILD_BENCHMARKS=ON \
    -DTORQUEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target torquel_startup_probe bare_window_probe >/dev/null
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((i = 0; i < runs; i++)); do
    for name in torquel_startup_probe bare_window_probe; do
        TORQUEL_PROBE_LAUNCHED=${EPOCHREALTIME/./} /usr/bin/time -f "%M" -o "$work/mem" \
            "$build/bench/$name" >"$work/ms" 2>/dev/null
        echo "$(cat "$work/ms") $(tail -n 1 "$work/mem")" >>"$work/$name"
    done
done
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
t_prog=$(cut -d' ' -f1 "$work/torquel_startup_probe" | median)
t_bare=$(cut -d' ' -f1 "$work/bare_window_probe" | median)
l_prog=$(cut -d' ' -f2 "$work/torquel_startup_probe" | median)
l_bare=$(cut -d' ' -f2 "$work/bare_window_probe" | median)
m_prog=$(cut -d' ' -f3 "$work/torquel_startup_probe" | median)
m_bare=$(cut -d' ' -f3 "$work/bare_window_probe" | median)
echo "platform: ${QT_QPA_PLATFORM:-xcb on $DISPLAY}, $runs interleaved runs each, medians"
printf 'first event-loop pass from the launch: torquel %.1f ms, bare window %.1f ms, ratio %.2f\n' \
    "$l_prog" "$l_bare" "$(echo "$l_prog / $l_bare" | bc -l)"
printf 'first event-loop pass from main():    torquel %.1f ms, bare window %.1f ms, ratio %.2f\n' \
    "$t_prog" "$t_bare" "$(echo "$t_prog / $t_bare" | bc -l)"
printf 'peak memory:                          torquel %d KiB, bare window %d KiB, ratio %.2f\n' \
    "$m_prog" "$m_bare" "$(echo "$m_prog / $m_bare" | bc -l)"
