#include "tables/PaperFormats.h"

#include "tables/GridText.h"
#include "text/DisplayWidth.h"

#include <algorithm>
#include <array>

namespace torquel {

namespace {

constexpr std::string_view kUnbroken = "\u00A0";
constexpr std::size_t kPandocColumns = 72; // pandoc's --columns unless set
constexpr std::size_t kCellSides = 4;      // a cell's margins and a character to spare

// The marks as a fixed-width font shows them: superscript letters (q has
// none: "^q").
std::string SuperscriptMark(const std::string& mark) {
    constexpr std::array<std::string_view, 26> kRaised = {
        "ᵃ", "ᵇ", "ᶜ", "ᵈ",  "ᵉ", "ᶠ", "ᵍ", "ʰ", "ⁱ", "ʲ", "ᵏ", "ˡ", "ᵐ",
        "ⁿ", "ᵒ", "ᵖ", "^q", "ʳ", "ˢ", "ᵗ", "ᵘ", "ᵛ", "ʷ", "ˣ", "ʸ", "ᶻ"};
    std::string text;
    for (const char c : mark) {
        text += c >= 'a' && c <= 'z' ? std::string(kRaised[static_cast<std::size_t>(c - 'a')])
                                     : std::string(1, c);
    }
    return text;
}

// The text without its styles, a heading's line break as a blank.
std::string Plain(const RichText& text) {
    std::string plain;
    for (const StyledText& piece : text) {
        plain += piece.text;
    }
    std::replace(plain.begin(), plain.end(), '\n', ' ');
    return plain;
}

// Every no-break space as a blank: for the text and LaTeX forms.
std::string Unbroken(std::string text, std::string_view blank) {
    for (std::size_t at = text.find(kUnbroken); at != std::string::npos;
         at = text.find(kUnbroken, at + blank.size())) {
        text.replace(at, kUnbroken.size(), blank);
    }
    return text;
}

std::string HtmlRich(const RichText& text) {
    std::string html;
    for (const StyledText& piece : text) {
        std::string escaped = HtmlEscaped(piece.text);
        for (std::size_t at = escaped.find('\n'); at != std::string::npos;
             at = escaped.find('\n', at)) {
            escaped.replace(at, 1, "<br>");
        }
        html += piece.style == TextStyle::Italic      ? "<i>" + escaped + "</i>"
                : piece.style == TextStyle::Subscript ? "<sub>" + escaped + "</sub>"
                                                      : escaped;
    }
    return html;
}

std::string HtmlCell(const PaperCell& cell, const PaperColumn& column, bool last, bool head) {
    std::string style = "font-size:10pt;white-space:nowrap;vertical-align:bottom;text-align:";
    style += column.align == CellAlign::Left ? "left" : "right";
    if (head) {
        style += ";border-top:1px solid #000;border-bottom:1px solid #000;font-weight:normal";
    } else if (last) {
        style += ";border-bottom:1px solid #000";
    }
    const std::string tag = head ? "th" : "td";
    std::string html = "<" + tag + " nowrap style=\"" + style + "\">";
    html += head ? HtmlRich(column.heading) : HtmlEscaped(cell.text);
    if (!cell.mark.empty()) {
        html += "<sup>" + cell.mark + "</sup>";
    }
    return html + "</" + tag + ">";
}

std::string HtmlNote(const PaperTable& table) {
    std::string html = "<p style=\"font-size:10pt\"><i>Note.</i> " + HtmlRich(table.note);
    for (const MarkNote& mark : table.marks) {
        html += "<br><sup>" + mark.mark + "</sup> " + HtmlEscaped(mark.text);
    }
    return html + "</p>\n";
}

// A cell as the text form shows it: blanks for no-break spaces, its mark raised.
std::string TextCell(const PaperCell& cell) {
    return Unbroken(cell.text, " ") + SuperscriptMark(cell.mark);
}

// The columns of one block, aligned, a rule under the header and under the rows.
std::string TextBlock(const PaperTable& table, const std::vector<std::size_t>& columns) {
    std::vector<std::vector<std::string>> lines(1);
    for (const std::size_t c : columns) {
        lines[0].push_back(Plain(table.columns[c].heading));
    }
    for (const PaperRow& row : table.rows) {
        lines.emplace_back();
        for (const std::size_t c : columns) {
            lines.back().push_back(TextCell(row.cells[c]));
        }
    }
    std::vector<std::size_t> widths(columns.size(), 0);
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            widths[i] = std::max(widths[i], DisplayWidth(line[i]));
        }
    }
    std::size_t total = 0;
    for (const std::size_t w : widths) {
        total += w;
    }
    total += 2 * (widths.size() - 1);
    const std::string rule = std::string(total, '-') + "\n";
    std::string text = rule;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::string line;
        for (std::size_t i = 0; i < lines[l].size(); ++i) {
            const std::string& cell = lines[l][i];
            const std::string pad(widths[i] - DisplayWidth(cell), ' ');
            line += (i == 0 ? "" : "  ") +
                    (table.columns[columns[i]].align == CellAlign::Left ? cell + pad : pad + cell);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n" + (l == 0 ? rule : "");
    }
    return text + rule;
}

std::size_t BlockWidth(const PaperTable& table, const std::vector<std::size_t>& columns) {
    std::size_t total = 2 * (columns.size() - 1);
    for (const std::size_t c : columns) {
        std::size_t widest = DisplayWidth(Plain(table.columns[c].heading));
        for (const PaperRow& row : table.rows) {
            widest = std::max(widest, DisplayWidth(TextCell(row.cells[c])));
        }
        total += widest;
    }
    return total;
}

// The table's columns in one block, or in two (the models' fit, then their
// steps, each led by the model's name) where one would be wider than
// kPaperTextColumns in a fixed-width font.
std::vector<std::vector<std::size_t>> Blocks(const PaperTable& table) {
    std::vector<std::size_t> all(table.columns.size());
    for (std::size_t c = 0; c < all.size(); ++c) {
        all[c] = c;
    }
    if (BlockWidth(table, all) <= kPaperTextColumns) {
        return {all};
    }
    std::vector<std::size_t> fit{0};
    std::vector<std::size_t> steps{0};
    for (std::size_t c = 1; c < all.size(); ++c) {
        (table.columns[c].step ? steps : fit).push_back(c);
    }
    return {fit, steps};
}

std::string MarkdownRich(const RichText& text) {
    std::string md;
    for (const StyledText& piece : text) {
        const std::string cell = MarkdownCell(piece.text);
        md += piece.style == TextStyle::Italic      ? "*" + cell + "*"
              : piece.style == TextStyle::Subscript ? "~" + cell + "~"
                                                    : cell;
    }
    return md;
}

std::string MarkdownCellOf(const PaperCell& cell) {
    return MarkdownCell(cell.text) + (cell.mark.empty() ? "" : "^" + cell.mark + "^");
}

// LaTeX's special characters escaped and the table's symbols in math.
std::string LatexEscaped(std::string_view text) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kAs = {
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
         {"\n", " "}}};
    std::string out;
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

std::string LatexCell(const PaperCell& cell) {
    return LatexEscaped(cell.text) +
           (cell.mark.empty() ? "" : "\\textsuperscript{" + cell.mark + "}");
}

} // namespace

std::string PaperHtml(const PaperTable& table) {
    std::string html = "<p style=\"font-size:10pt\"><b>" + HtmlEscaped(table.number) +
                       "</b></p>\n<p style=\"font-size:10pt\"><i>" + HtmlRich(table.title) +
                       "</i></p>\n<table cellpadding=\"2\" cellspacing=\"0\" "
                       "style=\"border-collapse:collapse;font-size:10pt\">\n"
                       "<thead><tr>";
    for (const PaperColumn& column : table.columns) {
        html += HtmlCell({}, column, false, true);
    }
    html += "</tr></thead>\n<tbody>\n";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        html += "<tr>";
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            html += HtmlCell(table.rows[r].cells[c], table.columns[c], r + 1 == table.rows.size(),
                             false);
        }
        html += "</tr>\n";
    }
    return html + "</tbody>\n</table>\n" + HtmlNote(table);
}

std::string PaperText(const PaperTable& table) {
    std::string text = table.number + "\n" + Plain(table.title) + "\n";
    for (const std::vector<std::size_t>& block : Blocks(table)) {
        text += "\n" + TextBlock(table, block);
    }
    std::string note = "Note. " + Plain(table.note) + "\n";
    for (const MarkNote& mark : table.marks) {
        note += SuperscriptMark(mark.mark) + " " + mark.text + "\n";
    }
    return text + WrappedToWidth(note, kPaperTextColumns);
}

// A text's width in a proportional serif font (Times' widths, rounded up),
// in twentieths of an em: what a column of a word processor's table takes.
std::size_t SerifWidth(std::string_view text) {
    constexpr std::array<std::pair<std::string_view, std::size_t>, 9> kWide = {{{"\u2212", 12},
                                                                                {"\u2014", 20},
                                                                                {"\u00A0", 5},
                                                                                {"Δ", 13},
                                                                                {"χ", 10},
                                                                                {"²", 6},
                                                                                {"≤", 12},
                                                                                {"≥", 12},
                                                                                {"<", 12}}};
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto wide = std::find_if(kWide.begin(), kWide.end(), [&](const auto& w) {
            return text.substr(i).starts_with(w.first);
        });
        if (wide != kWide.end()) {
            width += wide->second;
            i += wide->first.size();
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        width += c >= '0' && c <= '9'                           ? 10
                 : c == '.' || c == ',' || c == ' '             ? 5
                 : c == '(' || c == ')' || c == '[' || c == ']' ? 7
                 : c >= 'A' && c <= 'Z'                         ? 14
                 : c >= 'a' && c <= 'z'                         ? 9
                                                                : 10;
        // A character of several bytes counts once.
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    return width;
}

// A pipe table of some of the table's columns, its rule giving each its
// alignment and a share of the width as wide as its widest cell.
std::string MarkdownBlock(const PaperTable& table, const std::vector<std::size_t>& columns) {
    std::vector<std::size_t> widths;
    std::size_t total = 0;
    for (const std::size_t c : columns) {
        std::size_t widest = SerifWidth(Plain(table.columns[c].heading));
        for (const PaperRow& row : table.rows) {
            widest = std::max(widest, SerifWidth(TextCell(row.cells[c])));
        }
        // In characters of a fixed-width font (half an em), rounded up, and
        // those that a word processor's cell keeps at its sides.
        widths.push_back((widest + 9) / 10 + kCellSides);
        total += widths.back();
    }
    // pandoc takes the rule's shares only from a table with a line wider
    // than its 72 columns (else every column is as wide); the rule is made
    // that wide, each share kept.
    const std::size_t scale = total > kPandocColumns ? 1 : kPandocColumns / total + 1;
    std::string md = "|";
    std::string rule = "|";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::size_t c = columns[i];
        md += " " + MarkdownRich(table.columns[c].heading) + " |";
        const bool left = table.columns[c].align == CellAlign::Left;
        rule += (left ? ":" : "") + std::string(widths[i] * scale, '-') + (left ? "" : ":") + "|";
    }
    md += "\n" + rule + "\n";
    for (const PaperRow& row : table.rows) {
        md += "|";
        for (const std::size_t c : columns) {
            md += " " + MarkdownCellOf(row.cells[c]) + " |";
        }
        md += "\n";
    }
    return md;
}

std::string PaperMarkdown(const PaperTable& table) {
    std::string md = "**" + table.number + "**\n\n*" + MarkdownCell(Plain(table.title)) + "*\n";
    for (const std::vector<std::size_t>& block : Blocks(table)) {
        md += "\n" + MarkdownBlock(table, block);
    }
    md += "\n*Note.* " + MarkdownRich(table.note);
    for (const MarkNote& mark : table.marks) {
        md += "\\\n^" + mark.mark + "^ " + MarkdownCell(mark.text);
    }
    return md + "\n";
}

std::string PaperLatex(const PaperTable& table) {
    std::string spec;
    for (const PaperColumn& column : table.columns) {
        spec += column.align == CellAlign::Left ? "l" : "r";
    }
    std::string tex = "% booktabs: \\usepackage{booktabs}\n\\begin{table}[htbp]\n\\caption{" +
                      LatexRich(table.title) + "}\n\\begin{tabular}{" + spec + "}\n\\toprule\n";
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        tex += (c == 0 ? "" : " & ") + LatexRich(table.columns[c].heading);
    }
    tex += " \\\\\n\\midrule\n";
    for (const PaperRow& row : table.rows) {
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            tex += (c == 0 ? "" : " & ") + LatexCell(row.cells[c]);
        }
        tex += " \\\\\n";
    }
    tex += "\\bottomrule\n\\end{tabular}\n\n\\smallskip\n\\begin{minipage}{\\linewidth}"
           "\\footnotesize\n"
           "\\textit{Note.} " +
           LatexRich(table.note);
    for (const MarkNote& mark : table.marks) {
        tex += "\\\\\n\\textsuperscript{" + mark.mark + "} " + LatexEscaped(mark.text);
    }
    return tex + "\n\\end{minipage}\n\\end{table}\n";
}

} // namespace torquel
