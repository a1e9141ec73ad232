#!/usr/bin/env bash
# Benchmark (not a test): 1,000,000 comparisons from one CSV file through
# torquel-cli batch, time and peak memory, and, where R is installed, the same
# formula with pchisq on the same file in Rscript, measured the same way.
# Run: bench/batch_benchmark.sh [ROWS]   (needs GNU time: package "time")
set -euo pipefail
cd "$(dirname "$0")/.."
rows=${1:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build build --target torquel-cli >/dev/null

# Valid pairs of varied size: the more constrained model fits worse, with more df.
awk -v n="$rows" 'BEGIN {
    srand(20261214);
    print "label,sb0,chi0,df0,sb1,chi1,df1";
    for (i = 1; i <= n; i++) {
        df1 = 5 + int(rand() * 200); df0 = df1 + 1 + int(rand() * 20);
        sb1 = df1 * (0.8 + rand()); sb0 = sb1 + 1 + rand() * 60;
        c1 = 1.05 + rand() * 0.6; c0 = c1 + rand() * 0.1;
        printf "m%d,%.3f,%.3f,%d,%.3f,%.3f,%d\n", i, sb0, sb0 * c0, df0, sb1, sb1 * c1, df1;
    }
}' > "$work/pairs.csv"

measure() { # label, command...: prints seconds and peak resident KiB
    local label=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null
    read -r seconds kib < "$work/time"
    echo "$label: $seconds s, peak $((kib / 1024)) MiB"
    echo "$seconds"  > "$work/$label.seconds"
}

echo "$rows comparisons from $(du -h "$work/pairs.csv" | cut -f1) of CSV"
measure torquel build/bin/torquel-cli batch "$work/pairs.csv"

if command -v Rscript > /dev/null; then
    cat > "$work/pairs.R" <<'RSCRIPT'
args <- commandArgs(trailingOnly = TRUE)
d <- read.csv(args[1])
c0 <- d$chi0 / d$sb0
c1 <- d$chi1 / d$sb1
cd <- (d$df0 * c0 - d$df1 * c1) / (d$df0 - d$df1)
stat <- (d$chi0 - d$chi1) / cd
df <- d$df0 - d$df1
p <- ifelse(stat > 0, pchisq(stat, df, lower.tail = FALSE), NA)
out <- data.frame(label = d$label, c0, c1, cd, chi_difference = d$chi0 - d$chi1,
                  scaled_difference = stat, df, p)
write.csv(out, stdout(), row.names = FALSE)
RSCRIPT
    measure R Rscript "$work/pairs.R" "$work/pairs.csv"
    awk -v t="$(cat "$work/torquel.seconds")" -v r="$(cat "$work/R.seconds")" \
        'BEGIN { printf "R takes %.2f times as long as torquel-cli\n", r / t }'
else
    echo "R is not installed: no comparison"
fi
