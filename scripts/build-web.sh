#!/usr/bin/env bash
# Builds the web page: the Qt-free core compiled to WebAssembly with Debian's
# emscripten, inside one self-contained file, build-web/dist/torquel.html
# (the wasm, the script and the style inline; it works opened from disk and
# from any static host). Also builds the core's harness for the tests.
# Needs: emscripten node-acorn (scripts/install-deps.sh installs them).
set -euo pipefail
source "$(dirname "$0")/prelude.sh" "${1:-}"
largest_page=$((1024 * 1024))
# emscripten's optimizer needs acorn, which node finds in Debian's folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

stage "1/3 configure (emscripten)"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTORQUEL_BUILD_GUI=OFF \
    -DTORQUEL_BUILD_TESTS=OFF -DBoost_INCLUDE_DIR="$(boost_include)" >/dev/null

stage "2/3 build the core, the page's and the harness"
cmake --build build-web -j"$jobs" --target torquel_page_core web_cases torquel-cli

stage "3/3 the page, build-web/dist/torquel.html"
mkdir -p build-web/dist
python3 - build-web/bin/torquel_page_core.js build-web/dist/torquel.html <<'PYTHON'
import pathlib
import sys

core, target = sys.argv[1], sys.argv[2]
page = pathlib.Path("web/torquel.html.in").read_text(encoding="utf-8")
parts = {
    "@STYLE@": pathlib.Path("web/page.css").read_text(encoding="utf-8"),
    "@SCRIPT@": pathlib.Path("web/page.js").read_text(encoding="utf-8"),
    "@CORE@": pathlib.Path(core).read_text(encoding="utf-8"),
}
for mark, text in parts.items():
    if "</script" in text.lower():
        sys.exit(f"{mark} holds '</script': it would end the page's script early")
    page = page.replace(mark, text)
pathlib.Path(target).write_text(page, encoding="utf-8")
PYTHON
size=$(stat -c %s build-web/dist/torquel.html)
if [ "$size" -gt "$largest_page" ]; then
    echo "torquel.html is $size bytes, over the 1 MB limit" >&2
    exit 1
fi
echo "build-web/dist/torquel.html: $size bytes"
