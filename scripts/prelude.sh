# What every script shares, sourced at its top:
#   source "$(dirname "$0")/prelude.sh" "${1:-}"
# the project's folder as the working folder; `jobs`, the parallel jobs (the
# script's JOBS argument, else TORQUEL_JOBS, else the number of cores);
# `cache`, the folder outside the tree where Qt and GoogleTest for Windows,
# the wine prefix and the Boost link are kept (TORQUEL_CACHE, default
# ~/.cache/torquel); `stage`, the line that announces a stage; and
# `boost_include`, the folder of Boost's headers alone.
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=${1:-${TORQUEL_JOBS:-$(nproc 2>/dev/null || echo 2)}}
cache=${TORQUEL_CACHE:-$HOME/.cache/torquel}

# "== SCRIPT: what it does", on standard output.
stage() {
    echo "== $(basename "$0" .sh): $*"
}

# Boost's headers alone, without the host's other headers beside them (for
# the cross-compilers, which must not see the host's), as a link in the cache
# made once; prints the folder.
boost_include() {
    if [ ! -L "$cache/boost-include/boost" ]; then
        mkdir -p "$cache/boost-include"
        ln -sfn /usr/include/boost "$cache/boost-include/boost"
    fi
    echo "$cache/boost-include"
}
