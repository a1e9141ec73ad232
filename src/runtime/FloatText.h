// Doubles as decimal text and back, exact and correctly rounded, in one
// variant per C++ library, chosen by the build: <charconv> where the library
// converts floating point (FloatTextCharconv.cpp), the C library's snprintf
// and strtod where it does not (FloatTextPrintf.cpp: emscripten's libc++ 14;
// its C library, like glibc, converts exactly).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torquel {

// printf's "%.*f": the value with `decimals` decimals, correctly rounded
// (exact when there are enough decimals); '.' as point.
std::string FixedText(double value, int decimals);

// printf's "%.*g" with `digits` significant digits (1 to 17), trailing zeros
// dropped.
std::string GeneralText(double value, int digits);

// The shortest text that reads back as the same double, in fixed or in
// scientific notation, whichever is shorter (fixed in a tie); `fixedOnly`
// keeps fixed notation (for whole numbers: no exponent).
std::string ShortestText(double value, bool fixedOnly = false);

// A decimal number (an optional '-', digits with an optional point, an
// optional exponent; the caller checks the grammar) read correctly rounded,
// subnormals included; nothing when it is beyond the doubles or so small
// that it rounds to 0.
std::optional<double> ParseDecimal(std::string_view text);

} // namespace torquel
