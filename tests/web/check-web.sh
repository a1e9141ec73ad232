#!/usr/bin/env bash
# The web page's checks: the core in WebAssembly under node against the
# native build on seeded cases (the same bytes), then the page in headless
# Chromium (tests/web/page_test.py), with a screenshot of each state.
# Usage: tests/web/check-web.sh NATIVE_BUILD   (after scripts/build-web.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "-- the core under node against the native build, seeded cases"
/usr/bin/python3 tests/web/seeded_cases.py 20261214 1500 > "$work/cases"
"$native/tests/web/web_cases" < "$work/cases" > "$work/native"
node build-web/bin/web_cases.js < "$work/cases" > "$work/web"
if ! cmp -s "$work/native" "$work/web"; then
    diff "$work/native" "$work/web" | head -20 >&2
    echo "the web build's replies differ from the native build's" >&2
    exit 1
fi
echo "   $(grep -c '' "$work/cases") cases, the same bytes"

echo "-- the page in headless Chromium"
mkdir -p build-web/screenshots
/usr/bin/python3 tests/web/page_test.py build-web/dist/torquel.html "$native/bin/torquel-cli" \
    build-web/screenshots
