#!/usr/bin/env bash
# Tries the Windows installer as a user would, under wine: installs it
# silently for the current user, checks the files, the Start-menu entry and
# the entry in Programs and Features, starts the installed Torquel.exe, types
# the worked example (with six-character entries), computes and saves by
# keyboard alone, compares the saved bytes with the native tool's report,
# photographs both windows, then uninstalls and checks that nothing is left.
# Usage: scripts/check-windows-install.sh SETUP.EXE VERSION [NATIVE-TORQUEL-CLI]
# Run by scripts/build-windows.sh, which sets WINEPREFIX and DISPLAY (an X
# display with a window manager). Screenshots go to build-windows/dist/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
setup=$(realpath "$1")
version=$2
reference=${3:-}
shots=$PWD/build-windows/dist/screenshots
mkdir -p "$shots"
scratch=$(mktemp -d)
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "check-windows-install: $*" >&2
    exit 1
}
unix_path() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null </dev/null | tr -d '\r')" 2>/dev/null; }
wait_for() { # command...: succeeds once the command does, trying for up to 30 s
    for _ in $(seq 150); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .; }
active_other_than() { xdotool getactivewindow 2>/dev/null | grep -vx "$1"; }
activate() { # window
    xdotool windowactivate "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
    sleep 0.5
}
keys() { # window, keys...
    local id=$1
    shift
    activate "$id"
    xdotool key --delay 60 "$@"
}

local_app_data=$(unix_path '%LOCALAPPDATA%')
start_menu=$(unix_path '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs/Torquel
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Torquel'
folder=$local_app_data/Programs/Torquel
rm -f "$local_app_data/Torquel/torquel.txt"

echo "== The installer, silently, for this user"
wine "$setup" /S /CurrentUser </dev/null >/dev/null 2>&1 || fail "the installer failed"
for file in Torquel.exe torquel-cli.exe Uninstall.exe Qt6Core.dll Qt6Widgets.dll \
    platforms/qwindows.dll libstdc++-6.dll LICENSE.txt; do
    [ -f "$folder/$file" ] || fail "not installed: $file"
done
[ -f "$start_menu/Torquel.lnk" ] || fail "no Start-menu entry"
entry=$(wine reg query "$uninstall_key" 2>/dev/null </dev/null | tr -d '\r')
grep -q "DisplayVersion *REG_SZ *$version\$" <<<"$entry" || fail "Programs and Features: $entry"

echo "== The installed Torquel.exe, by keyboard"
entries=(40.000 50.000 10 20.000 24.000 8) # the worked example, six characters where it can
wine "$folder/Torquel.exe" </dev/null >/dev/null 2>&1 &
app=$!
worksheet=$(wait_for window_named '^TORQUEL') || fail "no worksheet"
sleep 1
activate "$worksheet"
for value in "${entries[@]}"; do
    xdotool type --delay 60 "$value"
    xdotool key Tab
done
sleep 0.5
import -window "$worksheet" "$shots/windows-worksheet.png"
keys "$worksheet" Tab space # from the notes box to Compute
results=$(wait_for window_named '^Results viewer') || fail "no results window"
sleep 1
import -window "$results" "$shots/windows-report.png"
keys "$results" shift+Tab shift+Tab space # from Return to Worksheet back to Save Output
# The save dialog (wine's has no title) takes over, its file name selected.
wait_for active_other_than "$results" >/dev/null || fail "no save dialog"
sleep 1
saved=$scratch/report.txt
xdotool key End shift+Home
xdotool type --delay 30 "Z:${saved//\//\\}"
xdotool key Return
wait_for test -s "$saved" || fail "the report was not saved"
if [ -n "$reference" ]; then
    "$reference" --crlf "${entries[@]}" >"$scratch/expected.txt"
else
    wine "$folder/torquel-cli.exe" --crlf "${entries[@]}" >"$scratch/expected.txt" 2>/dev/null </dev/null
fi
cmp "$saved" "$scratch/expected.txt" || fail "the saved report differs from the native tool's"
[ -f "$local_app_data/Torquel/torquel.txt" ] || fail "no torquel.txt in %LOCALAPPDATA%\\Torquel"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=""

echo "== The uninstaller"
wine "$folder/Uninstall.exe" /S /CurrentUser </dev/null >/dev/null 2>&1 || fail "the uninstaller failed"
wait_for test ! -e "$folder" || fail "still there: $folder" # it runs from a copy
[ ! -e "$start_menu" ] || fail "still in the Start menu"
! wine reg query "$uninstall_key" >/dev/null 2>&1 </dev/null || fail "still in Programs and Features"
echo "The installer, the installed program and the uninstaller work; screenshots in $shots"
