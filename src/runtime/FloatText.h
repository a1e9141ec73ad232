// Doubles as decimal text and back, exact and correctly rounded, in one
// variant per C++ library, chosen by the build: <charconv> where the library
// converts floating point (FloatTextCharconv.cpp), the C library's snprintf
// and strtod where it does not (FloatTextPrintf.cpp: emscripten's libc++ 14;
// its C library, like glibc, converts exactly).
#pragma once

#include <cstddef>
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

// The same into [first, last), without a string (kGeneralTextRoom characters
// are always enough); returns the number of characters written, 0 where
// they do not fit.
std::size_t GeneralTextInto(char* first, char* last, double value, int digits);
inline constexpr std::size_t kGeneralTextRoom = 32;

// "%.*g" of the value rounded toward zero, or away from it, instead of to
// nearest: the nearest decimal with `digits` significant digits (1 to 17) on
// that side of the value as an exact number (the value's own digits where it
// has no more); 0 for an infinity or a NaN.
std::size_t DirectedGeneralTextInto(char* first, char* last, double value, int digits,
                                    bool awayFromZero);

// printf's "%.*e": the value in scientific notation with `decimals` digits
// after the point, correctly rounded (exact with enough decimals: 770 hold
// any double's); '.' as point.
std::string ScientificText(double value, int decimals);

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
