#!/usr/bin/env bash
# Tries the Windows installer as a user would, under wine: installs it
# silently for the current user, checks the files, the Start-menu entry and
# the entry in Programs and Features, starts the installed Torquel.exe in its
# own folder (as its Start-menu entry does), types the worked example (with
# six-character entries), computes and saves by keyboard alone, taking the
# save dialog's first proposal (results.txt in Documents), compares the saved
# bytes with the native tool's report, photographs both windows, prints four
# reports and then a selection to the default printer when that is the
# TorquelPDF test queue (scripts/setup-printer.sh) and reads the PDF files
# back, then uninstalls and checks that nothing is left.
# Usage: scripts/check-windows-install.sh SETUP.EXE VERSION [NATIVE-TORQUEL-CLI]
# Run by scripts/build-windows.sh, which sets WINEPREFIX and DISPLAY (an X
# display with a window manager). Screenshots go to build-windows/dist/screenshots.
set -euo pipefail
source "$(dirname "$0")/prelude.sh" ""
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
wait_for() { # command...: succeeds once the command does, trying for up to 30 s (or $tries)
    for _ in $(seq "${tries:-150}"); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .; }
active_other_than() { xdotool getactivewindow 2>/dev/null | grep -vx "$1"; }
active_is() { xdotool getactivewindow 2>/dev/null | grep -qx "$1"; }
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

# Printing: the PDF files of the TorquelPDF queue, and their text (pdftotext,
# or OCR where the pages carry no text layer), with runs of blanks folded.
pdf_dir=/var/spool/torquel-cups-pdf
pdfs() { find "$pdf_dir" -maxdepth 1 -name '*.pdf' | sort; } # none yet is an empty list
new_pdf() { # the list before: a new PDF whose size has settled
    local file size
    file=$(comm -13 <(printf '%s\n' "$1") <(pdfs) | head -n 1)
    [ -n "$file" ] || return 1
    size=$(stat -c %s "$file")
    sleep 1
    [ "$size" -gt 0 ] && [ "$size" = "$(stat -c %s "$file")" ] && echo "$file"
}
pdf_text() {
    local text
    # wine's PostScript driver names the hyphen's glyph so that it reads back
    # as a soft hyphen (U+00AD).
    text=$(pdftotext -q -layout "$1" - | sed 's/\xc2\xad/-/g')
    if ! grep -q '[A-Za-z]' <<<"$text"; then
        rm -f "$scratch"/page-*.png
        pdftoppm -r 300 -gray -png "$1" "$scratch/page"
        text=$(for page in "$scratch"/page-*.png; do tesseract "$page" - 2>/dev/null; done)
    fi
    tr -s ' ' <<<"$text"
}
expect_lines() { # text, lines...: each line, blanks folded, after the one before
    local text=$1 line rest
    shift
    rest=$text
    for line in "$@"; do
        line=$(tr -s ' ' <<<"$line")
        [[ "$rest" == *"$line"* ]] || fail "not printed, or out of order: '$line' in:
$text"
        rest=${rest#*"$line"}
    done
}
print_check() {
    local device before pdf text pages
    # No default printer at all is no printer to try, not a failure.
    device=$(wine reg query 'HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows' /v Device \
        2>/dev/null </dev/null | tr -d '\r' || true)
    if ! grep -q 'Device *REG_SZ *TorquelPDF,' <<<"$device" || [ ! -d "$pdf_dir" ]; then
        echo "Printing not tried: wine's default printer is not the TorquelPDF test queue"
        return 0
    fi
    stage "printing from the installed Torquel.exe to TorquelPDF, through wine and CUPS"
    keys "$results" Tab Tab # from Save Output to Return to Worksheet
    for _ in 1 2 3; do # three more reports: Return to Worksheet, then Compute
        keys "$results" space
        wait_for window_named '^TORQUEL' >/dev/null || fail "no worksheet after Return"
        keys "$worksheet" space
        wait_for window_named '^Results viewer' >/dev/null || fail "no results window"
    done
    before=$(pdfs)
    keys "$results" ctrl+p
    pdf=$(wait_for new_pdf "$before") || fail "Print All: no PDF arrived in $pdf_dir"
    text=$(pdf_text "$pdf")
    local report=(INPUTS: "Degrees of freedom for the LESS constrained model= 8"
        "Satorra-Bentler Scaled Difference = 17.9310  df =  2" "Chi Square probability = 0.000128")
    expect_lines "$text" "${report[@]}" "${report[@]}" "${report[@]}" "${report[@]}"
    pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
    [ "$pages" -ge 2 ] || fail "four reports on $pages page"
    # The last three lines, selected by keyboard from the end of the report.
    before=$(pdfs)
    keys "$results" shift+Tab shift+Tab shift+Tab ctrl+End shift+Up shift+Up shift+Up ctrl+shift+p
    pdf=$(wait_for new_pdf "$before") || fail "Print Selection: no PDF arrived in $pdf_dir"
    text=$(pdf_text "$pdf")
    expect_lines "$text" "Satorra-Bentler Scaled Difference = 17.9310  df =  2" \
        "Chi Square probability = 0.000128"
    ! grep -q "OUTPUTS:" <<<"$text" || fail "Print Selection printed more than the selection"
    echo "Printed: four reports on $pages pages, then the selection"
}

local_app_data=$(unix_path '%LOCALAPPDATA%')
start_menu=$(unix_path '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs/Torquel
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Torquel'
folder=$local_app_data/Programs/Torquel
rm -f "$local_app_data/Torquel/torquel.txt"

stage "the installer, silently, for this user"
wine "$setup" /S /CurrentUser </dev/null >/dev/null 2>&1 || fail "the installer failed"
for file in Torquel.exe torquel-cli.exe Uninstall.exe Qt6Core.dll Qt6Widgets.dll \
    platforms/qwindows.dll libstdc++-6.dll LICENSE.txt; do
    [ -f "$folder/$file" ] || fail "not installed: $file"
done
[ -f "$start_menu/Torquel.lnk" ] || fail "no Start-menu entry"
entry=$(wine reg query "$uninstall_key" 2>/dev/null </dev/null | tr -d '\r')
grep -q "DisplayVersion *REG_SZ *$version\$" <<<"$entry" || fail "Programs and Features: $entry"

stage "the installed Torquel.exe, by keyboard"
entries=(40.000 50.000 10 20.000 24.000 8) # the worked example, six characters where it can
documents=$(unix_path '%USERPROFILE%\Documents')
saved=$documents/results.txt
rm -f "$saved" # the first save must not meet an earlier one
# In its own folder, where the Start-menu entry starts it.
(cd "$folder" && exec wine Torquel.exe </dev/null >/dev/null 2>&1) &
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
# The keys go to the results window once it has the focus (under load wine
# hands it over late, and the keys would fall on the worksheet).
activate "$results"
tries=50 wait_for active_is "$results" || fail "the results window never took the focus"
keys "$results" shift+Tab shift+Tab space # from Return to Worksheet back to Save Output
# The save dialog (wine's has no title) takes over; its first proposal is taken.
# Return goes to the file name only once the dialog has put the focus there.
dialog=$(wait_for active_other_than "$results") || fail "no save dialog"
for _ in 1 2 3; do
    xdotool getwindowname "$dialog" >/dev/null 2>&1 || break # the dialog has closed
    keys "$dialog" Return
    tries=25 wait_for test -s "$saved" && break
done
[ -s "$saved" ] || fail "the first save did not land in Documents ($documents)"
mv "$saved" "$scratch/report.txt"
saved=$scratch/report.txt
if [ -n "$reference" ]; then
    "$reference" --crlf "${entries[@]}" >"$scratch/expected.txt"
else
    wine "$folder/torquel-cli.exe" --crlf "${entries[@]}" >"$scratch/expected.txt" 2>/dev/null </dev/null
fi
cmp "$saved" "$scratch/expected.txt" || fail "the saved report differs from the native tool's"
[ -f "$local_app_data/Torquel/torquel.txt" ] || fail "no torquel.txt in %LOCALAPPDATA%\\Torquel"
print_check
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=""

stage "the uninstaller"
wine "$folder/Uninstall.exe" /S /CurrentUser </dev/null >/dev/null 2>&1 || fail "the uninstaller failed"
wait_for test ! -e "$folder" || fail "still there: $folder" # it runs from a copy
[ ! -e "$start_menu" ] || fail "still in the Start menu"
! wine reg query "$uninstall_key" >/dev/null 2>&1 </dev/null || fail "still in Programs and Features"
echo "The installer, the installed program and the uninstaller work; screenshots in $shots"
