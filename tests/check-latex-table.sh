#!/usr/bin/env bash
# The paper table's LaTeX, where a TeX is at hand: torquel-cli chain's table
# put into a 10 pt article with booktabs on A4 and on US Letter (2 cm
# margins) and compiled; an error or a table wider than the text fails.
# Usage: check-latex-table.sh TORQUEL_CLI WORK_FOLDER CHAIN_ARGUMENT...
set -euo pipefail
cli=$1
work=$2
shift 2
rm -rf "$work"
mkdir -p "$work"
echo "== check-latex-table: the table from torquel-cli chain"
"$cli" chain "$@" --format latex > "$work/table.tex"
for paper in a4paper letterpaper; do
    echo "== check-latex-table: compiled on $paper"
    cat > "$work/$paper.tex" <<TEX
\\documentclass[10pt]{article}
\\usepackage[utf8]{inputenc}
\\usepackage[T1]{fontenc}
\\usepackage{booktabs}
\\usepackage[$paper,margin=2cm]{geometry}
\\begin{document}
\\input{table}
\\end{document}
TEX
    if ! (cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error "$paper.tex" > "$paper.out" 2>&1); then
        grep -E "^!" -A3 "$work/$paper.out" >&2 || true
        echo "check-latex-table: the table does not compile on $paper" >&2
        exit 1
    fi
    if grep -E "Overfull \\\\hbox" "$work/$paper.out" >&2; then
        echo "check-latex-table: the table is wider than the text on $paper" >&2
        exit 1
    fi
done
echo "The table compiles and fits A4 and US Letter"
