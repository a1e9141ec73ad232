// A double's significant digits as text and printf's %g layout of them,
// whichever way the build converts doubles (FloatText.h).
#pragma once

#include <array>
#include <cstddef>

namespace torquel {

// Significant digits that always read back as the same double.
inline constexpr int kRoundTripDigits = 17;

// A number's significant digits ('0' to '9') and the power of ten of the
// first: 87.132 is 8, 7, 1, 3, 2 with exponent 1.
struct DecimalDigits {
    bool negative = false;
    std::array<char, kRoundTripDigits> digit{};
    int count = 0;
    int exponent = 0;
};

// printf's %g layout of digits already rounded to at most `precision`, into
// [first, last) (kGeneralTextRoom characters are always enough); 0 where it
// does not fit.
std::size_t GeneralLayout(char* first, char* last, const DecimalDigits& d, int precision);

// printf's %e exponent, "e+05" or "e-123", at `out` (five characters of
// room); returns its length.
std::size_t PutExponent(char* out, int exponent);

// The digits cut to `precision` (no more than they have) and, away from zero,
// one unit in the last digit kept added; trailing zeros dropped.
void CutDigits(DecimalDigits& d, int precision, bool awayFromZero);

// A finite value's digits cut to `precision` (1 to kRoundTripDigits)
// toward zero or away from it, from its exact decimal: the nearest decimal of
// that many digits on that side of the value, or the value itself where it
// has no more digits. Slow (the exact decimal has up to 767 digits): for the
// values that quicker ways leave.
DecimalDigits DirectedExactDigits(double value, int precision, bool awayFromZero);

// The same digits, at any magnitude (subnormals too), from the value
// written correctly rounded to kGuardDigits more digits than kept: where
// those guard digits are not all zeros the value lies strictly between the
// kept digits and the next decimal of that many digits, so the cut is theirs;
// where they are all zeros (the value within half a unit of the last guard
// digit of such a decimal, about one value in 10^kGuardDigits), the exact
// decimal decides (DirectedExactDigits).
inline constexpr int kGuardDigits = 8;
DecimalDigits DirectedDigits(double value, int precision, bool awayFromZero);

} // namespace torquel
