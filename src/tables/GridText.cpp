#include "tables/GridText.h"

#include "text/DisplayWidth.h"

#include <algorithm>

namespace torquel {

std::string MarkdownCell(const std::string& text) {
    std::string cell;
    for (const char c : text) {
        if (c == '|') {
            cell += "\\|";
        } else {
            cell += c == '\n' || c == '\r' ? ' ' : c;
        }
    }
    return cell;
}

std::string ColumnsGrid(const Grid& grid) {
    std::vector<std::size_t> widths(grid.front().size(), 0);
    for (const std::vector<std::string>& row : grid) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
        }
    }
    std::string text;
    for (const std::vector<std::string>& row : grid) {
        std::string line = "  " + PaddedToWidth(row[0], widths[0]);
        for (std::size_t c = 1; c < row.size(); ++c) {
            line += std::string(widths[c] - DisplayWidth(row[c]) + 2, ' ') + row[c];
        }
        text += line + "\n";
    }
    return text;
}

std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace torquel
