#!/usr/bin/env bash
# Records where torquel-cli spends its time, for the profile-guided build:
# builds the tool instrumented in build-profile/build (no windows, no tests),
# runs it on a training workload (the benchmark's comparisons as CSV and as
# JSON, chains, the six-entry form, the shared outputs' comparison) and leaves
# the record in build-profile/data, which a build configured with
# -DTORQUEL_PROFILE_USE=$PWD/build-profile/data uses.
# Usage: scripts/profile-cli.sh [JOBS]   (needs what scripts/install-deps.sh installs)
set -euo pipefail
source "$(dirname "$0")/prelude.sh" "${1:-}"
dir=$PWD/build-profile

stage "the command-line tool built to record its profile"
rm -rf "$dir/data"
cmake -S . -B "$dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORQUEL_BUILD_GUI=OFF \
    -DTORQUEL_BUILD_TESTS=OFF -DTORQUEL_PROFILE_USE= \
    -DTORQUEL_PROFILE_GENERATE="$dir/data" >/dev/null
cmake --build "$dir/build" -j"$jobs" --target torquel-cli >/dev/null
tool=$dir/build/bin/torquel-cli

stage "the training run"
awk -v n=100000 -f bench/pairs.awk > "$dir/pairs.csv"
"$tool" batch "$dir/pairs.csv" > /dev/null
"$tool" batch "$dir/pairs.csv" --format json --digits 6 > /dev/null
awk 'BEGIN { srand(20261218); print "chain,label,sb,chi,df";
    for (i = 1; i <= 20000; i++) { df = 5 + int(rand() * 400);
        printf "c%d,m%d,%.3f,%.3f,%d\n", int(i / 20), i, df * 1.1, df * 1.2, df } }' \
    > "$dir/chain.csv"
"$tool" batch "$dir/chain.csv" --chain > /dev/null 2>&1 || true # equal dfs are error rows
for _ in $(seq 20); do
    "$tool" 40 50 10 20 24 8 > /dev/null
done
"$tool" compare out=tests/data/outputs/school-metric-MLM.txt \
    out=tests/data/outputs/school-configural-MLM.txt --format report > /dev/null
echo "the profile: $(find "$dir/data" -name '*.gcda' | wc -l) files in $dir/data"
