#include "text/Numbers.h"

#include "runtime/Characters.h"
#include "runtime/FloatText.h"
#include "text/Blanks.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace torquel {

namespace {

constexpr double kLargestPlainWhole = 1e21;
// Room for a bound's text: the shortest text of a whole number below 1e21
// without an exponent, or any other within 32 characters.
constexpr std::size_t kBoundRoom = 64;

// 10^k as a double, exact for k up to kMostExactTen (5^22 < 2^53).
constexpr int kMostExactTen = 22;
constexpr std::array<double, kMostExactTen + 1> kExactTens = [] {
    std::array<double, kMostExactTen + 1> powers{};
    powers[0] = 1.0;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 10.0;
    }
    return powers;
}();
// Whole numbers up to 2^53 are exact doubles.
constexpr unsigned long long kMostExactWhole = 1ULL << 53;

// Digits from `i` into the decimal; returns how many there were.
std::size_t TakeDigits(std::string_view text, std::size_t& i, DecimalNumber& d, bool afterPoint) {
    const std::size_t start = i;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        d.place -= afterPoint ? 1 : 0;
        if (d.significant > 0 || text[i] != '0') {
            ++d.significant;
        }
        if (d.significant <= kMostDecimalDigits) {
            d.digits = d.digits * 10 + static_cast<unsigned>(text[i] - '0');
        }
    }
    return i - start;
}

// An exponent's digits from `i`, held at kLargestPlace; false for none.
bool TakeExponent(std::string_view text, std::size_t& i, long long& exponent) {
    const std::size_t start = i;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        exponent = std::min(exponent * 10 + (text[i] - '0'), kLargestPlace);
    }
    return i > start;
}

// The decimal of a text without blanks around it.
std::optional<DecimalNumber> DecimalIn(std::string_view text) {
    DecimalNumber d;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        d.negative = text[i] == '-';
        ++i;
    }
    std::size_t digits = TakeDigits(text, i, d, false);
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += TakeDigits(text, i, d, true);
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        i += i < text.size() && (text[i] == '+' || text[i] == '-') ? 1 : 0;
        long long exponent = 0;
        if (!TakeExponent(text, i, exponent)) {
            return std::nullopt;
        }
        d.place =
            std::clamp(d.place + (negative ? -exponent : exponent), -kLargestPlace, kLargestPlace);
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    return d;
}

// The double nearest to a decimal in one correctly rounded operation, where
// its digits and the power of ten are exact doubles (Clinger's fast path).
std::optional<double> ExactlyRounded(const DecimalNumber& d) {
    if (d.significant > kMostDecimalDigits || d.digits > kMostExactWhole ||
        d.place < -kMostExactTen || d.place > kMostExactTen) {
        return std::nullopt;
    }
    const double digits = static_cast<double>(d.digits);
    const double value = d.place >= 0 ? digits * kExactTens[static_cast<std::size_t>(d.place)]
                                      : digits / kExactTens[static_cast<std::size_t>(-d.place)];
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return d.negative ? -value : value;
}

} // namespace

std::optional<DecimalNumber> ReadDecimal(std::string_view text) {
    return DecimalIn(TrimBlanks(text));
}

std::optional<double> ReadNumber(std::string_view text) {
    std::string_view number = TrimBlanks(text);
    const std::optional<DecimalNumber> decimal = DecimalIn(number);
    if (!decimal) {
        return std::nullopt;
    }
    if (const std::optional<double> value = ExactlyRounded(*decimal)) {
        return value;
    }
    if (number.front() == '+') {
        number.remove_prefix(1); // the readers take no plus sign
    }
    return ParseDecimal(number);
}

std::optional<long long> ReadCount(std::string_view text) {
    long long value = 0;
    const char* const end = text.data() + text.size();
    const bool digitFirst = !text.empty() && IsAsciiDigit(text.front());
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (!digitFirst || error != std::errc() || stop != end || value > kMostCounted) {
        return std::nullopt;
    }
    return value;
}

double NumberIn(std::string_view text, const std::string& where) {
    if (const std::optional<double> value = ReadNumber(text)) {
        return *value;
    }
    const char* why = ReadDecimal(text) ? "out of range" : "not a number";
    throw Refusal(where + why + ": " + Quoted(text));
}

std::size_t WriteNumber(char* first, char* last, double value, int digits) {
    if (digits < kShortestDigits) {
        return GeneralTextInto(first, last, value, digits);
    }
    const std::string text = WriteNumber(value, digits);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(last - first));
    std::copy_n(text.data(), length, first);
    return length;
}

std::size_t WriteBound(char* first, char* last, double value, int digits, BoundSide side) {
    if (digits < kShortestDigits) {
        // Away from zero: a lower bound below 0, an upper one above.
        const bool away = (side == BoundSide::Lower) == (value < 0.0);
        if (const std::size_t length = DirectedGeneralTextInto(first, last, value, digits, away)) {
            return length;
        }
    }
    return WriteNumber(first, last, value, digits); // an infinity, or the shortest text
}

std::string WriteBound(double value, int digits, BoundSide side) {
    std::array<char, kBoundRoom> buffer{};
    return std::string(buffer.data(), WriteBound(buffer.data(), buffer.data() + buffer.size(),
                                                 value, digits, side));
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
