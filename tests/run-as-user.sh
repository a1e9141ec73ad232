#!/usr/bin/env bash
# Runs a test program as an ordinary user, so that file permissions hold.
# As root it drops to "nobody", running a copy of the program from a folder
# that user can reach (the build folder may lie under root's home); as any
# other user it runs the program as is.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
program=$1
shift
copy=$(mktemp -d /tmp/torquel-as-user-XXXXXX)
trap 'rm -rf "$copy"' EXIT
cp "$program" "$copy/"
chmod 755 "$copy" "$copy/$(basename "$program")"
setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp \
    "$copy/$(basename "$program")" "$@"
