#!/usr/bin/env bash
# Benchmark (not a test): torquel-cli batch on 1,000,000 rows of each shape
# of file researchers give (varied pairs, nearly equal factors, differences
# of huge df deep in their tails, probabilities below 1e-300, nine rows in
# ten refused, those shapes mixed, and chains of 1,000 models) against R
# data.table's fread + fwrite with the same formula and pchisq (one thread),
# the CPU time of each in the same run, and their ratio; peak memory of
# torquel-cli from 10,000 to 1,000,000 rows, and of as many models in chains
# of 1,000 (a simulation's replications); and the start of one six-entry
# comparison against a C program that prints one line and against Rscript -e.
# Run: bench/batch_benchmark.sh [ROWS] [TOOL]   (needs GNU time: package "time";
# R with r-cran-data.table for the comparison with R; TOOL defaults to the
# build's torquel-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
rows=${1:-1000000}
tool=${2:-build/bin/torquel-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ $# -ge 2 ] || cmake --build build --target torquel-cli >/dev/null

make_pairs() { # rows file: valid pairs of varied size
    awk -v n="$1" -f bench/pairs.awk > "$2"
}

measure() { # label, command...: CPU seconds (user + system) and peak resident KiB
    local label=$1
    shift
    /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" > /dev/null
    read -r user system kib < <(tail -n 1 "$work/time")
    cpu=$(echo "$user + $system" | bc -l)
    printf '%-28s %8.3f s CPU, peak %6.1f MiB\n' "$label" "$cpu" "$(echo "$kib / 1024" | bc -l)"
    echo "$cpu" > "$work/$label.cpu"
}

have_r() { command -v Rscript > /dev/null && Rscript -e 'library(data.table)' > /dev/null 2>&1; }

cat > "$work/pairs.R" <<'RSCRIPT'
suppressMessages(library(data.table))
setDTthreads(1)
args <- commandArgs(trailingOnly = TRUE)
d <- fread(args[1])
d[, c0 := chi0 / sb0]
d[, c1 := chi1 / sb1]
d[, cd := (df0 * c0 - df1 * c1) / (df0 - df1)]
d[, chi_difference := chi0 - chi1]
d[, scaled_difference := chi_difference / cd]
d[, df := df0 - df1]
d[, p := ifelse(scaled_difference > 0, pchisq(scaled_difference, df, lower.tail = FALSE), NA)]
d[, p_unscaled := pchisq(chi_difference, df, lower.tail = FALSE)]
fwrite(d[, .(label, c0, c1, cd, chi_difference, scaled_difference, df, p, p_unscaled)], "")
RSCRIPT

cat > "$work/chains.R" <<'RSCRIPT'
suppressMessages(library(data.table))
setDTthreads(1)
args <- commandArgs(trailingOnly = TRUE)
d <- fread(args[1])
setorder(d, chain, df)
d[, c := chi / sb]
d[, `:=`(label1 = shift(label), chi1 = shift(chi), df1 = shift(df), c1 = shift(c)), by = chain]
d <- d[!is.na(df1) & df != df1]
d[, cd := (df * c - df1 * c1) / (df - df1)]
d[, chi_difference := chi - chi1]
d[, scaled_difference := chi_difference / cd]
d[, ddf := df - df1]
d[, p := ifelse(scaled_difference > 0, pchisq(scaled_difference, ddf, lower.tail = FALSE), NA)]
d[, p_unscaled := pchisq(chi_difference, ddf, lower.tail = FALSE)]
fwrite(d[, .(chain, label, label1, c, c1, cd, chi_difference, scaled_difference, ddf, p,
             p_unscaled)], "")
RSCRIPT

# The shapes of researchers' files, `rows` rows each.
shape_varied() { make_pairs "$rows" "$1"; }
shape_equal() { # nearly the same factor in both models, as many invariance steps print
    awk -v n="$rows" 'BEGIN { srand(20261231); print "label,sb0,chi0,df0,sb1,chi1,df1";
        for (i = 1; i <= n; i++) { df1 = 5 + int(rand() * 200); df0 = df1 + 1 + int(rand() * 20);
            printf "e%d,%.3f,%.3f,%d,%.3f,%.3f,%d\n", i, 1.1 * df0, 1.2 * df0, df0, 1.1 * df1,
                1.2 * df1, df1 } }' > "$1"
}
shape_huge_df() { # differences of 1e5 to 1e7 df, deep in their tails
    awk -v n="$rows" 'BEGIN { srand(20270105); print "label,sb0,chi0,df0,sb1,chi1,df1";
        for (i = 1; i <= n; i++) { df1 = 10 + int(rand() * 1000); df0 = df1 + int(1e5 + rand() * 9.9e6);
            printf "h%d,%.3f,%.3f,%d,%.3f,%.3f,%d\n", i, df0 * (1 + 0.02 * rand()),
                df0 * (1.1 + 0.02 * rand()), df0, 1.1 * df1, 1.2 * df1, df1 } }' > "$1"
}
shape_tiny_p() { # scaled differences of about 1,400 on a few df: most p below 1e-300
    awk -v n="$rows" 'BEGIN { srand(20270106); print "label,sb0,chi0,df0,sb1,chi1,df1";
        for (i = 1; i <= n; i++) { df1 = 5 + int(rand() * 50); df0 = df1 + 1 + int(rand() * 5);
            sb1 = 1.1 * df1; sb0 = sb1 + 1380 + rand() * 120;
            printf "t%d,%.3f,%.3f,%d,%.3f,%.3f,%d\n", i, sb0, sb0 * (1.2 / 1.1) * (1.0005 + 0.001 * rand()),
                df0, sb1, 1.2 * df1, df1 } }' > "$1"
}
shape_refused() { # 9 rows in 10 refused: equal df, df reversed, an empty cell, a negative number
    awk -v n="$rows" 'BEGIN { srand(20270107); print "label,sb0,chi0,df0,sb1,chi1,df1";
        for (i = 1; i <= n; i++) { df1 = 5 + int(rand() * 200); df0 = df1 + 1 + int(rand() * 20); k = i % 10;
            a = 1.3 * df0; b = 1.4 * df0; c = 1.1 * df1; d = 1.2 * df1;
            if (k == 1) printf "r%d,%.3f,%.3f,%d,%.3f,%.3f,%d\n", i, a, b, df0, c, d, df1;
            else if (k < 4) printf "r%d,%.3f,%.3f,%d,%.3f,%.3f,%d\n", i, a, b, df1, c, d, df1;
            else if (k < 6) printf "r%d,%.3f,%.3f,%d,%.3f,%.3f,%d\n", i, a, b, df1, c, d, df0;
            else if (k < 8) printf "r%d,%.3f,,%d,%.3f,%.3f,%d\n", i, a, df0, c, d, df1;
            else printf "r%d,-%.3f,%.3f,%d,%.3f,%.3f,%d\n", i, a, b, df0, c, d, df1 } }' > "$1"
}
shape_mixed() { # the shapes above, a fifth each, row by row
    local s
    for s in varied equal huge_df tiny_p refused; do
        rows=$((rows / 5)) "shape_$s" "$work/part_$s.csv"
        tail -n +2 "$work/part_$s.csv" > "$work/part_$s.rows"
    done
    { head -n 1 "$work/part_varied.csv"
      paste -d '\n' "$work"/part_{varied,equal,huge_df,tiny_p,refused}.rows; } > "$1"
}
make_chains() { # as many models in chains of 1,000, each compared with the one before it once
    # sorted (equal dfs are error rows)
    awk -v n="$rows" 'BEGIN { srand(20261214); print "chain,label,sb,chi,df";
        for (i = 1; i <= n; i++) { df = 5 + int(rand() * 1000000);
            printf "c%d,m%d,%.3f,%.3f,%d\n", int(i / 1000), i, df * 1.1, df * 1.2, df } }' > "$1"
}

echo "$rows rows of each shape, CPU seconds (user + system), torquel-cli batch against R"
echo "data.table's fread + formula + pchisq + fwrite (one thread):"
printf '  %-22s %10s %10s %9s\n' shape torquel-cli data.table ratio
versus() { # label file [--chain]
    local label=$1 file=$2 script=$work/pairs.R
    shift 2
    [ "${1:-}" = --chain ] && script=$work/chains.R
    measure "t_$label" sh -c "'$tool' batch '$file' $* 2>/dev/null || true" > /dev/null
    local t r="" ratio="(no R)"
    t=$(cat "$work/t_$label.cpu")
    if have_r; then
        measure "r_$label" sh -c "Rscript '$script' '$file' 2>/dev/null" > /dev/null
        r=$(cat "$work/r_$label.cpu")
        ratio=$(echo "$t / $r" | bc -l | xargs printf '%.2f')
    fi
    printf '  %-22s %10.2f %10s %9s\n' "$label" "$t" "$r" "$ratio"
}
for shape in varied equal huge_df tiny_p refused mixed; do
    "shape_$shape" "$work/$shape.csv"
    versus "$shape" "$work/$shape.csv"
done
make_chains "$work/chains.csv"
versus chains "$work/chains.csv" --chain
make_pairs "$rows" "$work/pairs.csv"
measure torquel "$tool" batch "$work/pairs.csv"

echo "peak memory of torquel-cli batch by the number of rows:"
for n in 10000 100000 1000000; do
    make_pairs "$n" "$work/n.csv"
    /usr/bin/time -f "%M" -o "$work/time" "$tool" batch "$work/n.csv" > /dev/null
    printf '  %8d rows: %6.1f MiB\n' "$n" "$(echo "$(tail -n 1 "$work/time") / 1024" | bc -l)"
done

echo "peak memory of torquel-cli batch --chain by the number of models, in chains of 1,000:"
for n in 10000 100000 1000000; do
    awk -v n="$n" 'BEGIN { srand(20261214); print "chain,label,sb,chi,df";
        for (i = 1; i <= n; i++) { df = 5 + int(rand() * 1000000);
            printf "c%d,m%d,%.3f,%.3f,%d\n", int(i / 1000), i, df * 1.1, df * 1.2, df } }' \
        > "$work/chain.csv"
    /usr/bin/time -f "%M" -o "$work/time" "$tool" batch "$work/chain.csv" --chain > /dev/null 2>&1 ||
        true # equal dfs are error rows: exit status 1
    printf '  %8d models: %6.1f MiB\n' "$n" "$(echo "$(tail -n 1 "$work/time") / 1024" | bc -l)"
done

echo "one six-entry comparison, wall time per call:"
printf '#include <stdio.h>\nint main(void) { puts("one line"); return 0; }\n' > "$work/line.c"
cc -O2 -o "$work/line" "$work/line.c"
startup() { # five rounds of 100 calls: the median round, per call in ms
    local label=$1
    shift
    for _ in $(seq 5); do
        local start end
        start=$(date +%s%N)
        for _ in $(seq 100); do "$@" > /dev/null 2>&1; done
        end=$(date +%s%N)
        echo $((end - start))
    done | sort -n | sed -n 3p | awk -v l="$label" '{ printf "  %-26s %8.3f ms\n", l, $1 / 1e8 }'
}
startup "C program, one line" "$work/line"
startup "torquel-cli 40 50 10 ..." "$tool" 40 50 10 20 24 8
if command -v Rscript > /dev/null; then
    r_ms=$(for _ in $(seq 5); do
        s=$(date +%s%N)
        Rscript -e 'x <- 17.931034482758619; cat(pchisq(x, 2, lower.tail = FALSE), "\n")' >/dev/null
        e=$(date +%s%N)
        echo $(( (e - s) / 10000 ))
    done | sort -n | sed -n 3p)
    awk -v r="$r_ms" 'BEGIN { printf "  %-26s %8.3f ms\n", "Rscript -e (the formula)", r / 100 }'
fi
