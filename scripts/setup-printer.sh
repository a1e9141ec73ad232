#!/usr/bin/env bash
# Sets up a real printer for the printing tests: the CUPS scheduler with a
# cups-pdf queue, TorquelPDF, whose jobs land as PDF files in one folder. It
# becomes the default printer (which the real-printer test needs) only under CI
# or when asked with TORQUEL_SET_DEFAULT_PRINTER=1, so that a developer's own
# default printer stays as it is; the test is skipped then.
# Needs root; elsewhere it says so and the real-printer test is skipped.
set -euo pipefail
source "$(dirname "$0")/prelude.sh" ""

outdir=/var/spool/torquel-cups-pdf
queue=TorquelPDF

if [ "$(id -u)" -ne 0 ]; then
    echo "setup-printer: not root, no printer set up; the real-printer test will be skipped"
    exit 0
fi
if ! command -v cupsd >/dev/null || [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
    echo "setup-printer: cups or cups-pdf missing; the real-printer test will be skipped"
    exit 0
fi

stage "1/2 the CUPS scheduler with the cups-pdf queue $queue"
mkdir -p "$outdir"
chmod 1777 "$outdir"
conf=/etc/cups/cups-pdf.conf
# One folder for every job, and a file name of its own for each (job number).
sed -i -E "s|^#?Out .*|Out $outdir|; s|^#?AnonDirName .*|AnonDirName $outdir|; s|^#?Label .*|Label 2|" "$conf"

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    /usr/sbin/cupsd || true # its failure shows as a scheduler that does not run
    for _ in $(seq 50); do
        lpstat -r 2>/dev/null | grep -q "is running" && break
        sleep 0.2
    done
fi
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    echo "setup-printer: the CUPS scheduler did not start; the real-printer test will be skipped"
    exit 0
fi
lpadmin -p "$queue" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd 2>/dev/null ||
    exit 0
stage "2/2 the default printer"
if [ "${CI:-}" = true ] || [ "${TORQUEL_SET_DEFAULT_PRINTER:-}" = 1 ]; then
    lpadmin -d "$queue" &&
        echo "setup-printer: $queue is the default printer; its PDF files go to $outdir"
else
    echo "setup-printer: $queue is set up, the default printer is left alone" \
        "(TORQUEL_SET_DEFAULT_PRINTER=1 makes $queue the default; the real-printer test needs it)"
fi
exit 0
