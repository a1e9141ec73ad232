// Text laid out in columns of a fixed-width font, as a terminal, the report
// and the page's monospace text show it: each character's width, and names
// shortened to fit a column while they stay told apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torquel {

// The columns that UTF-8 text takes: 2 for each wide or full-width
// character (CJK, Hangul, full-width forms, most emoji), 0 for combining
// marks and zero-width characters, 1 for the others; a byte that belongs to
// no well-formed sequence counts 1.
std::size_t DisplayWidth(std::string_view text);

// The text with blanks after it to `width` columns (none where it is wider).
std::string PaddedToWidth(std::string text, std::size_t width);

// Each name as ShownText shows it, shortened with an ellipsis to at most
// `width` columns where it is wider; the part kept is chosen so that the
// names stay told apart: their starts where those differ, else their ends,
// else the part where each first differs from the others.
std::vector<std::string> DistinctShortNames(const std::vector<std::string>& names,
                                            std::size_t width);

// The text laid out for a box `columns` wide: each line wider than that
// broken at its last blank within the width that is not inside an equation
// ("p = .363") or a page ("p. 501") (at the width where a word alone is
// wider), the rest going on on lines indented four columns more than
// its own (a report's next level is two in), so that a sentence reads as one
// and a new line as new; lines that fit are left as they are. Lines end in
// line feeds.
std::string WrappedToWidth(std::string_view text, std::size_t columns);

} // namespace torquel
