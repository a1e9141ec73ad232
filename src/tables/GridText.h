// A grid of cells, a header row first, in columns of a fixed-width font for
// the report; and a cell's text as a pipe table and HTML take it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torquel {

using Grid = std::vector<std::vector<std::string>>;

// A cell of a pipe table: its pipes escaped, its line breaks as blanks.
std::string MarkdownCell(const std::string& text);

// Columns padded by their display width, names left, numbers right, two
// blanks between them, each line indented by two blanks.
std::string ColumnsGrid(const Grid& grid);

// The text with &, <, > and " as HTML's entities.
std::string HtmlEscaped(std::string_view text);

} // namespace torquel
