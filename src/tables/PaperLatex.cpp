/*
 * Writes the table as one LaTeX table environment, built as a string from top to bottom: caption,
 * column alignments, header, rows, then the note. The texts of the title, headings, cells and note
 * pass through LatexEscaped, so the table model itself stays free of LaTeX. LatexHeader decides
 * between one header row and two.
 */
#include "tables/PaperFormats.h"

#include "tables/PaperCells.h"

#include <algorithm>
#include <array>
#include <utility>

namespace torquel {

namespace {

// LaTeX's special characters escaped and the table's symbols in math.
std::string LatexEscaped(std::string_view text) {
    // The first match wins, so "χ²" has to stand before "χ" and "²", or it would become two
    // separate formulas. The line break's empty braces keep a following "[" from being read as the
    // optional length of the break, as in a heading whose second line is "[90% CI]".
    constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kAs = {
        {{"\\", "\\textbackslash{}"},
         {"&", "\\&"},
         {"%", "\\%"},
         {"$", "\\$"},
         {"#", "\\#"},
         {"_", "\\_"},
         {"{", "\\{"},
         {"}", "\\}"},
         {"~", "\\textasciitilde{}"},
         {"^", "\\textasciicircum{}"},
         {"χ²", "$\\chi^2$"},
         {"χ", "$\\chi$"},
         {"²", "$^2$"},
         {"Δ", "$\\Delta$"},
         {"\u2212", "$-$"},
         {"≤", "$\\leq$"},
         {"≥", "$\\geq$"},
         {"\u2014", "---"},
         {"\u00A0", "~"},
         {"<", "$<$"},
         {">", "$>$"},
         {"\n", "\\\\{}"}}};
    std::string out;
    // One pass over the input: what is put in is never scanned again, so the backslashes, braces
    // and dollars of a replacement are not escaped a second time. Bytes without an entry are
    // copied singly, which leaves other UTF-8 characters whole.
    for (std::size_t i = 0; i < text.size();) {
        const auto found = std::find_if(kAs.begin(), kAs.end(), [&](const auto& a) {
            return text.substr(i).starts_with(a.first);
        });
        if (found == kAs.end()) {
            out += text[i++];
        } else {
            out += found->second;
            i += found->first.size();
        }
    }
    return out;
}

std::string LatexRich(const RichText& text) {
    std::string tex;
    for (const StyledText& piece : text) {
        const std::string escaped = LatexEscaped(piece.text);
        tex += piece.style == TextStyle::Italic      ? "\\textit{" + escaped + "}"
               : piece.style == TextStyle::Subscript ? "\\textsubscript{" + escaped + "}"
                                                     : escaped;
    }
    return tex;
}

// A heading, its lines stacked where it has two ("RMSEA" over "[90% CI]").
std::string LatexHeading(const RichText& heading) {
    // In a tabular a bare line break would end the table's row; inside a shortstack it only stacks
    // the heading's lines. The search looks for the raw line feed, before LatexRich replaces it.
    const bool lines = std::any_of(heading.begin(), heading.end(), [](const StyledText& piece) {
        return piece.text.find('\n') != std::string::npos;
    });
    return lines ? "\\shortstack{" + LatexRich(heading) + "}" : LatexRich(heading);
}

// The header's rows: where spanners stand over some columns, a row of
// them, each ruled below its columns, over a row of every heading.
std::string LatexHeader(const PaperTable& table) {
    std::string spanners;
    std::string rules;
    std::string headings;
    bool spanned = false;
    for (std::size_t c = 0; c < table.columns.size();) {
        const PaperColumn& column = table.columns[c];
        // A column without a spanner moves on by one; neighbours with the same spanner are taken
        // as one run, from c up to but not including end.
        std::size_t end = c + 1;
        if (!column.spanner.empty()) {
            while (end < table.columns.size() && table.columns[end].spanner == column.spanner) {
                ++end;
            }
            spanned = true;
            spanners += (c == 0 ? "" : " & ") + std::string("\\multicolumn{") +
                        std::to_string(end - c) + "}{c}{" + LatexEscaped(column.spanner) + "}";
            // LaTeX counts columns from 1 with both ends included: a run over the indices 2 and 3
            // has c = 2 and end = 4, and gives "3-4".
            rules += "\\cmidrule(lr){" + std::to_string(c + 1) + "-" + std::to_string(end) + "}";
        } else {
            // An empty cell holds the place of a column without a spanner, so that the spanners
            // after it stay over their own columns.
            spanners += c == 0 ? "" : " &";
        }
        for (std::size_t i = c; i < end; ++i) {
            const PaperColumn& each = table.columns[i];
            headings += (i == 0 ? "" : " & ") +
                        LatexHeading(each.spanner.empty() ? each.heading : each.under);
        }
        c = end;
    }
    return (spanned ? spanners + " \\\\\n" + rules + "\n" : "") + headings + " \\\\\n";
}

std::string LatexCell(const PaperCell& cell) {
    return LatexEscaped(cell.text) +
           (cell.mark.empty() ? "" : "\\textsuperscript{" + cell.mark + "}");
}

} // namespace

std::string PaperLatex(const PaperTable& table) {
    std::string alignments;
    for (const PaperColumn& column : table.columns) {
        alignments += column.align == CellAlign::Left     ? "l"
                      : column.align == CellAlign::Center ? "c"
                                                          : "r";
    }
    // The table's own number is not written, since the caption numbers it. The column spacing and
    // font size are set inside the environment, so they end with it.
    std::string tex = "% booktabs: \\usepackage{booktabs}\n\\begin{table}[htbp]\n\\caption{" +
                      LatexRich(table.title) +
                      "}\n\\small\n\\setlength{\\tabcolsep}{2pt}\n\\begin{tabular}{" + alignments +
                      "}\n\\toprule\n";
    tex += LatexHeader(table) + "\\midrule\n";
    for (const PaperRow& row : table.rows) {
        // A row writes as many cells as it holds, so it must not hold more than there are
        // alignment letters: LaTeX stops at an extra one.
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            tex += (c == 0 ? "" : " & ") + LatexCell(row.cells[c]);
        }
        tex += " \\\\\n";
    }
    tex += "\\bottomrule\n\\end{tabular}\n\n\\smallskip\n\\begin{minipage}{\\linewidth}"
           "\\footnotesize\n"
           "\\textit{Note.} " +
           LatexRich(table.note);
    // The line break goes before each mark, so none is left after the note's last line.
    for (const MarkNote& mark : table.marks) {
        tex += "\\\\\n\\textsuperscript{" + mark.mark + "} " + LatexEscaped(mark.text);
    }
    return tex + "\n\\end{minipage}\n\\end{table}\n";
}

} // namespace torquel
