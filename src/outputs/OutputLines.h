// An output's text as numbered lines, the way the output readers walk it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace torquel {

// How a line of the file ends: with its line end, or cut: the text ends
// inside it, or another output's header follows it on the same line (two
// files joined without a line end).
enum class LineEnd : std::uint8_t { Whole, TextEnds, OutputFollows };

// One a line of the text, 24 bytes: a file's lines fit 32 bits (an output
// file is at most kLargestOutputFile bytes).
struct OutputLine {
    std::string_view text; // without its line end, and without a knitted "## " or "#> "
    std::uint32_t number = 0;
    LineEnd end = LineEnd::Whole;
};

// The lines of a text, ended by LF, CR LF or CR alone. A last line without
// a line end is marked so, or left out where it holds nothing but blanks
// (after a knitted prefix): a cut there may have taken the rest of a line
// that held something, and a blank line would end a block.
std::vector<OutputLine> SplitOutputLines(std::string_view text);

// The blank-separated words of a line.
std::vector<std::string_view> Words(std::string_view line);

// The line starts with `key` followed by a blank or the line's end.
bool StartsWithWord(std::string_view line, std::string_view key);

// The text after `key` at the line's start, trimmed; empty when it is not there.
std::string_view After(std::string_view line, std::string_view key);

// A word that reads as a printed number (an optional sign, digits, a point).
bool IsPrintedNumber(std::string_view word);

} // namespace torquel
