#!/usr/bin/env bash
# Runs a test program as an ordinary user, so that file permissions hold.
# As root it drops to "nobody"; as any other user it runs the program as is.
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
    exec setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp "$@"
fi
exec "$@"
