# Sourced, inside a D-Bus session of its own, by the checks that read
# Torquel's windows through AT-SPI: a private X display (Xvfb) of WIDTH x
# HEIGHT, a window manager managing it (openbox, or the one named: xfwm4,
# whose frames are larger than the style's; both give the activation back to
# the window a box closes over, and the focus to a window that opens, once
# they manage the screen), and the accessibility bus; everything started is
# ended on exit, the program too once the caller sets `app` to its process.
# Usage: source accessible-display.sh WIDTH HEIGHT [WINDOW-MANAGER]
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
app=""
bus=""
wm=""
# The program and the window manager end first, while the display they talk
# to is still there (xfwm4, its display gone, can hang in its own ending,
# holding the caller's output open): each is given a second, then killed.
end_session() {
    kill $app $wm 2>/dev/null || true
    for _ in $(seq 10); do
        kill -0 $app $wm 2>/dev/null || break
        sleep 0.1
    done
    kill -9 $app $wm 2>/dev/null || true
    kill $bus $xvfb 2>/dev/null || true
    rm -f "$display_file"
}
trap end_session EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$display_file")
"${3:-openbox}" >/dev/null 2>&1 &
wm=$!
sleep 1
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C
