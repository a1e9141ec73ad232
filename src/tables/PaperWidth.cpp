/*
 * Estimates how wide the pasted table gets by adding up its columns, each as wide as its widest
 * heading line or cell, and compares the sum with a portrait page's text width.
 */
#include "tables/PaperFormats.h"

#include "tables/PaperCells.h"

#include <algorithm>

namespace torquel {

double PaperWidthPoints(const PaperTable& table) {
    // At 10 pt an em is 10 pt, so "121.74 (48)" at 94 twentieths takes 47 pt, and its column 50
    // with the padding.
    constexpr double kPointsPerTwentieth = 10.0 / 20.0; // at 10 pt
    constexpr double kPadding = 3.0;                    // cellpadding 2 px each side
    double total = 0.0;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const PaperColumn& column = table.columns[c];
        // A heading's lines (a spanned column's, under its spanner).
        std::string heading;
        for (const StyledText& piece : column.spanner.empty() ? column.heading : column.under) {
            heading += piece.text;
        }
        std::size_t widest = 0;
        // Each line is measured alone: "RMSEA" (70) over "[90% CI]" (77) counts 77. An empty
        // heading makes one pass of width 0.
        for (std::size_t start = 0; start <= heading.size();) {
            const std::size_t end = std::min(heading.find('\n', start), heading.size());
            widest =
                std::max(widest, SerifWidth(std::string_view(heading).substr(start, end - start)));
            start = end + 1;
        }
        for (const PaperRow& row : table.rows) {
            widest = std::max(widest, column.names ? WidestWord(row.cells[c].text)
                                                   : SerifWidth(TextCell(row.cells[c])));
        }
        total += static_cast<double>(widest) * kPointsPerTwentieth + kPadding;
    }
    return total;
}

bool FitsPortrait(const PaperTable& table) {
    return PaperWidthPoints(table) <= kPortraitTextPoints;
}

} // namespace torquel
