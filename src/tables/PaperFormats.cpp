#include "tables/PaperFormats.h"

#include "tables/GridText.h"
#include "tables/PaperCells.h"
#include "text/DisplayWidth.h"

#include <algorithm>
#include <array>

namespace torquel {

namespace {

constexpr std::size_t kPandocColumns = 72; // pandoc's --columns unless set
constexpr std::size_t kRuleScale = 4;      // dashes for each character of a column's width
constexpr std::size_t kCellSides = 6;      // a cell's margins and a character to spare
constexpr std::size_t kShortestModel = 16; // a model's name shortened in the text form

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

std::string AlignWord(CellAlign align) {
    switch (align) {
    case CellAlign::Left:
        return "left";
    case CellAlign::Center:
        return "center";
    case CellAlign::Right:
        break;
    }
    return "right";
}

// A cell's style: aligned as its column, never broken, at the paper's size;
// `rules` the borders it draws ("border-top:1px solid #000").
std::string CellStyle(CellAlign align, const std::string& rules) {
    return std::string("font-size:10pt;white-space:nowrap;vertical-align:bottom;text-align:") +
           AlignWord(align) + (rules.empty() ? "" : ";" + rules);
}

// A name escaped, with a place to break after each hyphen, underscore,
// point and slash (a word processor breaks a name at its blanks alone;
// LibreOffice takes no <wbr>).
std::string WithBreaks(std::string_view name) {
    std::string html;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        html += HtmlEscaped(name.substr(i, 1));
        const bool beforeBlank = i + 1 < name.size() && name[i + 1] == ' ';
        if ((c == '-' || c == '_' || c == '.' || c == '/') && !beforeBlank) {
            html += "\u200B"; // a zero-width space: word processors break there
        }
    }
    return html;
}

// A cell; the models' names may break (at their blanks and hyphens), numbers never.
std::string HtmlCell(const PaperCell& cell, const PaperColumn& column, bool last) {
    std::string style = CellStyle(column.align, last ? "border-bottom:1px solid #000" : "");
    if (column.names) {
        style.replace(style.find("white-space:nowrap;"), 19, "");
    }
    std::string html = std::string(column.names ? "<td" : "<td nowrap") + " style=\"" + style +
                       "\">" + (column.names ? WithBreaks(cell.text) : HtmlEscaped(cell.text));
    if (!cell.mark.empty()) {
        html += "<sup>" + cell.mark + "</sup>";
    }
    return html + "</td>";
}

constexpr std::string_view kTopRule = "border-top:1px solid #000";
constexpr std::string_view kBottomRule = "border-bottom:1px solid #000";

std::string HeadingCell(const RichText& text, CellAlign align, const std::string& rules,
                        const std::string& spans) {
    return "<th nowrap" + spans + " style=\"" + CellStyle(align, rules + ";font-weight:normal") +
           "\">" + HtmlRich(text) + "</th>";
}

// The header: a row of headings, or two where spanners stand over some
// columns (the others' headings spanning both rows).
std::string HtmlHeader(const PaperTable& table) {
    const bool spanned = std::any_of(table.columns.begin(), table.columns.end(),
                                     [](const PaperColumn& c) { return !c.spanner.empty(); });
    const std::string both = std::string(kTopRule) + ";" + std::string(kBottomRule);
    std::string first = "<tr>";
    std::string second = "<tr>";
    for (std::size_t c = 0; c < table.columns.size();) {
        const PaperColumn& column = table.columns[c];
        if (!spanned || column.spanner.empty()) {
            first +=
                HeadingCell(column.heading, column.align, both, spanned ? " rowspan=\"2\"" : "");
            ++c;
            continue;
        }
        std::size_t end = c;
        while (end < table.columns.size() && table.columns[end].spanner == column.spanner) {
            second += HeadingCell(table.columns[end].under, table.columns[end].align,
                                  std::string(kBottomRule), "");
            ++end;
        }
        first += "<th nowrap colspan=\"" + std::to_string(end - c) + "\" style=\"" +
                 CellStyle(CellAlign::Center, both + ";font-weight:normal") + "\">" +
                 HtmlEscaped(column.spanner) + "</th>";
        c = end;
    }
    return first + "</tr>\n" + (spanned ? second + "</tr>\n" : "");
}

std::string HtmlNote(const PaperTable& table) {
    std::string html = "<p style=\"font-size:10pt\"><i>Note.</i> " + HtmlRich(table.note);
    for (const MarkNote& mark : table.marks) {
        html += "<br><sup>" + mark.mark + "</sup> " + HtmlEscaped(mark.text);
    }
    return html + "</p>\n";
}

// A cell padded with blanks to `width` columns as its column aligns it.
std::string Aligned(const std::string& cell, std::size_t width, CellAlign align) {
    const std::size_t pad = width - DisplayWidth(cell);
    switch (align) {
    case CellAlign::Left:
        return cell + std::string(pad, ' ');
    case CellAlign::Center:
        return std::string(pad / 2, ' ') + cell + std::string(pad - pad / 2, ' ');
    case CellAlign::Right:
        break;
    }
    return std::string(pad, ' ') + cell;
}

// The widest cell of each column of a block's lines.
std::vector<std::size_t> Widths(const std::vector<std::vector<std::string>>& lines) {
    std::vector<std::size_t> widths(lines.front().size(), 0);
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            widths[i] = std::max(widths[i], DisplayWidth(line[i]));
        }
    }
    return widths;
}

// The models' names of a block's first column ("3. partial") shortened so
// that each cell takes at most `width` columns, the names told apart.
void ShortenModels(std::vector<std::vector<std::string>>& lines, std::size_t width) {
    std::vector<std::string> numbers;
    std::vector<std::string> names;
    std::size_t widestNumber = 0;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::string& cell = lines[l][0];
        const std::size_t space = cell.find(". ");
        const std::size_t cut = space == std::string::npos ? 0 : space + 2;
        numbers.push_back(cell.substr(0, cut));
        names.push_back(cell.substr(cut));
        widestNumber = std::max(widestNumber, cut);
    }
    const std::vector<std::string> shortened =
        DistinctShortNames(names, width > widestNumber ? width - widestNumber : 1);
    for (std::size_t l = 1; l < lines.size(); ++l) {
        lines[l][0] = numbers[l - 1] + shortened[l - 1];
    }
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
    std::vector<std::size_t> widths = Widths(lines);
    std::size_t total = 2 * (widths.size() - 1);
    for (const std::size_t w : widths) {
        total += w;
    }
    if (total > kPaperTextColumns && columns.front() == 0) {
        ShortenModels(lines,
                      widths[0] - std::min(widths[0] - kShortestModel, total - kPaperTextColumns));
        total -= widths[0];
        widths = Widths(lines);
        total += widths[0];
    }
    const std::string rule = std::string(total, '-') + "\n";
    std::string text = rule;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::string line;
        for (std::size_t i = 0; i < lines[l].size(); ++i) {
            const std::string& cell = lines[l][i];
            line +=
                (i == 0 ? "" : "  ") + Aligned(cell, widths[i], table.columns[columns[i]].align);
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

// A pipe table of some of the table's columns, its rule giving each its
// alignment and a share of the width as wide as its widest cell.
std::string MarkdownBlock(const PaperTable& table, const std::vector<std::size_t>& columns) {
    std::vector<std::size_t> widths;
    std::size_t total = 0;
    for (const std::size_t c : columns) {
        std::size_t widest = SerifWidth(Plain(table.columns[c].heading));
        for (const PaperRow& row : table.rows) {
            widest = std::max(widest, table.columns[c].names ? WidestWord(row.cells[c].text)
                                                             : SerifWidth(TextCell(row.cells[c])));
        }
        // In characters of a fixed-width font (half an em), rounded up, and
        // those that a word processor's cell keeps at its sides.
        widths.push_back((widest + 9) / 10 + kCellSides);
        total += widths.back();
    }
    // pandoc takes the rule's shares only from a table with a line wider
    // than its 72 columns (else every column is as wide), each share the
    // dashes' part of the rule's whole length: the dashes are made many
    // enough that the pipes and colons take little of it.
    const std::size_t scale = std::max<std::size_t>(kRuleScale, kPandocColumns / total + 1);
    std::string md = "|";
    std::string rule = "|";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::size_t c = columns[i];
        md += " " + MarkdownRich(table.columns[c].heading) + " |";
        const CellAlign align = table.columns[c].align;
        rule += (align == CellAlign::Right ? "" : ":") + std::string(widths[i] * scale, '-') +
                (align == CellAlign::Left ? "" : ":") + "|";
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

} // namespace

std::string PaperHtml(const PaperTable& table) {
    std::string html = "<p style=\"font-size:10pt\"><b>" + HtmlEscaped(table.number) +
                       "</b></p>\n<p style=\"font-size:10pt\"><i>" + HtmlRich(table.title) +
                       "</i></p>\n<table cellpadding=\"2\" cellspacing=\"0\" "
                       "style=\"border-collapse:collapse;font-size:10pt\">\n<thead>" +
                       HtmlHeader(table) + "</thead>\n<tbody>\n";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        html += "<tr>";
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            html += HtmlCell(table.rows[r].cells[c], table.columns[c], r + 1 == table.rows.size());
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

} // namespace torquel
