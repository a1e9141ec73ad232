// Numbers as the research commands read and write them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torquel {

// Reads one number in the one grammar of compare and batch: blanks around it
// trimmed, an optional sign, digits with an optional point (at least one
// digit), an optional exponent (e or E, an optional sign, digits); nothing
// else, so no NaN, inf, hex or blanks inside. Converted correctly rounded, so
// that a number reads back as it was typed. Empty with `problem` set ("not a
// number", "out of range") otherwise.
std::optional<double> ReadNumber(std::string_view text, std::string& problem);

// The shortest text that reads back as the same double, '.' as decimal point;
// a whole number below 1e21 is written without an exponent.
std::string WriteNumber(double value);

// The same into [first, last) (32 characters are always enough); returns the
// number of characters written.
std::size_t WriteNumber(char* first, char* last, double value);

} // namespace torquel
