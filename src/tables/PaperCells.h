// A paper table's cells as its forms show and measure them: the text
// without its styles, its no-break spaces, its marks raised, and a text's
// width in a proportional serif font (what a word processor's column takes).
#pragma once

#include "tables/PaperTable.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace torquel {

// A blank no line breaks at, inside a cell's number ("121.74 (48)").
inline constexpr std::string_view kUnbroken = "\u00A0";

// The marks as a fixed-width font shows them: superscript letters (q has
// none: "^q").
std::string SuperscriptMark(const std::string& mark);

// The text without its styles, a heading's line break as a blank.
std::string Plain(const RichText& text);

// Every no-break space as `blank`: for the text and LaTeX forms.
std::string Unbroken(std::string text, std::string_view blank);

// A cell as the text form shows it: blanks for no-break spaces, its mark raised.
std::string TextCell(const PaperCell& cell);

// A text's width in a proportional serif font (Times' widths, rounded up),
// in twentieths of an em.
std::size_t SerifWidth(std::string_view text);

// The widest word of a name, where a cell may break it (at blanks and
// hyphens), as SerifWidth measures it.
std::size_t WidestWord(std::string_view name);

} // namespace torquel
