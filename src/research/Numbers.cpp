/*
 * Reads decimal texts into doubles, measures the precision their digits carry, and writes doubles
 * back as text. ReadNumber lets FollowsGrammar settle what counts as a number before ParseDecimal
 * converts it; HalfUnitOfLastDigit counts places without checking characters, so its text must
 * already follow that grammar. WriteBound uses both directions: it writes a bound, reads it back
 * and moves it outward while rounding would narrow the range.
 */
#include "research/Numbers.h"

#include "research/Blanks.h"
#include "runtime/Characters.h"
#include "runtime/FloatText.h"

#include <algorithm>
#include <cmath>

namespace torquel {

namespace {

constexpr double kLargestPlainWhole = 1e21;
// Attempts at a bound's text before the exact, shortest one is written.
constexpr int kBoundTries = 4;
// Past any double's exponent, so that a long exponent cannot overflow.
constexpr long long kLargestExponent = 100000;

// Skips digits from `i`; returns how many there were.
std::size_t Digits(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    while (i < text.size() && IsAsciiDigit(text[i])) {
        ++i;
    }
    return i - start;
}

// Takes an optional sign, digits with at most one point, and an optional exponent with digits of
// its own. "5." and ".5" pass; an empty text, "." and "1e" fail, as do words such as "inf".
bool FollowsGrammar(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = Digits(text, i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += Digits(text, i);
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (Digits(text, i) == 0) {
            return false;
        }
    }
    return i == text.size();
}

} // namespace

std::optional<double> ReadNumber(std::string_view text, std::string& problem) {
    std::string_view number = TrimBlanks(text);
    if (!FollowsGrammar(number)) {
        problem = "not a number";
        return std::nullopt;
    }
    // front() has a character to read here, since the grammar demands at least one digit.
    if (number.front() == '+') {
        number.remove_prefix(1); // the readers take no plus sign
    }
    const std::optional<double> value = ParseDecimal(number);
    if (!value) {
        problem = "out of range";
    }
    return value;
}

// In "1.20e3" two digits follow the point, so the last digit's place is -2; the exponent lifts it
// to 1 and the result is 5. "250" has place 0 and gives 0.5.
long double HalfUnitOfLastDigit(std::string_view text) {
    const std::string_view number = TrimBlanks(text);
    const std::size_t point = number.find('.');
    const std::size_t exponentMark = number.find_first_of("eE");
    const std::size_t digitsEnd = std::min(exponentMark, number.size());
    long long place = 0; // the power of ten of the last digit
    if (point != std::string_view::npos && point < digitsEnd) {
        place = -static_cast<long long>(digitsEnd - point - 1);
    }
    if (exponentMark != std::string_view::npos) {
        long long exponent = 0;
        std::size_t i = exponentMark + 1;
        const bool negative = i < number.size() && number[i] == '-';
        i += (i < number.size() && (number[i] == '-' || number[i] == '+')) ? 1 : 0;
        for (; i < number.size() && exponent < kLargestExponent; ++i) {
            exponent = exponent * 10 + (number[i] - '0');
        }
        place += negative ? -exponent : exponent;
    }
    return 0.5L * std::pow(10.0L, static_cast<long double>(place));
}

std::size_t WriteNumber(char* first, char* last, double value, int digits) {
    const std::string text = WriteNumber(value, digits);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(last - first));
    std::copy_n(text.data(), length, first);
    return length;
}

std::string WriteBound(double value, int digits, BoundSide side) {
    std::string text = WriteNumber(value, digits);
    // Zero and non-finite values must leave here, because the unit below is taken from the
    // logarithm of the value.
    if (digits >= kShortestDigits || !std::isfinite(value) || value == 0.0) {
        return text;
    }
    // One unit in the last digit written, and steps of it away from the range.
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - digits + 1);
    const double step = side == BoundSide::Lower ? -unit : unit;
    // An upper bound of 3.14159 at three digits is first written "3.14", which is too small; half
    // a unit more, 3.14659, is written "3.15", and the next pass returns it.
    for (int tries = 1; tries <= kBoundTries; ++tries) {
        std::string problem;
        const double back = ReadNumber(text, problem).value_or(value);
        if (side == BoundSide::Lower ? back <= value : back >= value) {
            return text;
        }
        text = WriteNumber(value + tries * step / 2, digits);
    }
    return WriteNumber(value, kShortestDigits); // exact: reads back as the value
}

std::string WriteNumber(double value, int digits) {
    if (digits < kShortestDigits) {
        return GeneralText(value, digits);
    }
    const bool plainWhole =
        std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < kLargestPlainWhole;
    return ShortestText(value, plainWhole);
}

} // namespace torquel
