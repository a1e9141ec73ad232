// Numbers as the research commands read and write them.
#pragma once

#include "runtime/FloatText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace torquel {

// Reads one number in the one grammar of compare and batch: blanks around it
// trimmed, an optional sign, digits with an optional point (at least one
// digit), an optional exponent (e or E, an optional sign, digits); nothing
// else, so no NaN, inf, hex or blanks inside. Converted correctly rounded, so
// that a number reads back as it was typed. Empty for any other text.
std::optional<double> ReadNumber(std::string_view text);

// A number in that grammar as its decimal digits: (-)digits x 10^place, with
// `place` the power of ten of its last digit and `significant` its digits
// from the first that is not 0 (87.132: 87132, -3, 5; 0.050: 50, -3, 2).
// `digits` is whole only up to kMostDecimalDigits significant digits.
// Places past any double's are held at +/- kLargestPlace. Empty for any
// other text.
inline constexpr int kMostDecimalDigits = 19;
inline constexpr long long kLargestPlace = 100000;
struct DecimalNumber {
    unsigned long long digits = 0;
    long long place = 0;
    int significant = 0;
    bool negative = false;
};
std::optional<DecimalNumber> ReadDecimal(std::string_view text);

// ReadNumber's number with ReadDecimal's digits, from one reading, into
// `read` (set in place: a batch reads six a row); false for a text that
// ReadNumber does not accept.
struct NumberAndDigits {
    double value = 0.0;
    DecimalNumber decimal;
};
bool ReadNumberAndDigits(std::string_view text, NumberAndDigits& read);

// The number ReadNumber reads, or a Refusal that says where (`where`, such
// as "row 3, sb0: ") and why: "not a number" or "out of range", and the text.
double NumberIn(std::string_view text, const std::string& where);

// A count as the programs print one (observations, groups, parameters): a
// whole number of digits alone, from 0 to kMostCounted, so that sums and
// differences of counts stay far inside long long. Empty for any other text.
inline constexpr long long kMostCounted = 1'000'000'000'000;

// 2^63: a whole-number check truncates to a 64-bit integer, so every whole
// number it accepts (a df, a number of parameters) lies below this magnitude.
inline constexpr double kWholeNumberLimit = 9223372036854775808.0;
std::optional<long long> ReadCount(std::string_view text);

// Significant digits of written numbers: 17 asks for the shortest text that
// reads back as the same double; the default is 15, the digits a double
// always holds (R's write.csv convention: 12.24, not 12.240000000000009).
inline constexpr int kShortestDigits = 17;
inline constexpr int kDefaultDigits = 15;

// The number with at most `digits` significant digits (1 to 16; trailing
// zeros dropped, an exponent where printf's %g uses one), or, with
// kShortestDigits, the shortest text that reads back as the same double (a
// whole number below 1e21 then without an exponent); '.' as decimal point.
std::string WriteNumber(double value, int digits = kShortestDigits);

// A bound of a range, written so that the text does not cut into the range:
// with fewer than kShortestDigits digits a lower bound is the nearest
// decimal of those digits at or below the value as an exact number, an
// upper bound the nearest at or above (by less than one unit in the last
// digit written).
enum class BoundSide { Lower, Upper };
std::string WriteBound(double value, int digits, BoundSide side);

// WriteNumber's shortest text (kShortestDigits) into [first, last); returns
// the number of characters written.
std::size_t WriteShortest(char* first, char* last, double value);

// WriteNumber and WriteBound into [first, last), without a string (32
// characters are always enough); each returns the number of characters
// written. Inline: a table writes a dozen a row.
inline std::size_t WriteNumber(char* first, char* last, double value,
                               int digits = kShortestDigits) {
    return digits < kShortestDigits ? GeneralTextInto(first, last, value, digits)
                                    : WriteShortest(first, last, value);
}

inline std::size_t WriteBound(char* first, char* last, double value, int digits, BoundSide side) {
    if (digits < kShortestDigits) {
        // Away from zero: a lower bound below 0, an upper one above.
        const bool away = (side == BoundSide::Lower) == (value < 0.0);
        if (const std::size_t length = DirectedGeneralTextInto(first, last, value, digits, away)) {
            return length;
        }
    }
    return WriteNumber(first, last, value, digits); // an infinity, or the shortest text
}

} // namespace torquel
