// An output's text as numbered lines, the way the output readers walk it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace torquel {

struct OutputLine {
    std::string_view text; // without its line end, and without a knitted "## " or "#> "
    std::size_t number = 0;
};

// The lines of a text, ended by LF, CR LF or CR alone.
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
