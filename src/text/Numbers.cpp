#include "text/Numbers.h"

#include "runtime/Characters.h"
#include "runtime/FloatText.h"
#include "runtime/Powers.h"
#include "text/Blanks.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>

namespace torquel {

namespace {

constexpr double kLargestPlainWhole = 1e21;
// Room for a bound's text: the shortest text of a whole number below 1e21
// without an exponent, or any other within 32 characters.
constexpr std::size_t kBoundRoom = 64;

constexpr unsigned kNine = 9;

// The digit at `p`, or more than kNine for any other character.
unsigned DigitAt(const char* p) {
    return static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned{'0'};
}

// The digits from `p`, with one point among them at most, into the
// decimal's whole number (up to kMostDecimalDigits significant ones, from
// the first that is not 0) and its place (minus the digits after the
// point); returns how many digits there were. One loop for both parts, so
// that a number's digits end one loop, not two; the leading zeros add
// nothing to the whole number, which is still 0 while they last.
std::size_t TakeDigits(const char*& p, const char* end, DecimalNumber& d) {
    const char* const start = p;
    int significant = 0;
    unsigned long long digits = 0;
    const char* point = nullptr;
    for (; p != end; ++p) {
        const unsigned digit = DigitAt(p);
        if (digit <= kNine) {
            if (significant < kMostDecimalDigits) {
                digits = digits * 10 + digit;
                significant += digits != 0 ? 1 : 0;
            } else {
                ++significant;
            }
        } else if (*p == '.' && point == nullptr) {
            point = p;
        } else {
            break;
        }
    }
    d.significant = significant;
    d.digits = digits;
    d.place = point != nullptr ? -static_cast<long long>(p - point - 1) : 0;
    return static_cast<std::size_t>(p - start) - (point != nullptr ? 1 : 0);
}

// Powers of ten up to 10^19, the largest below 2^64.
constexpr std::array<unsigned long long, kMostDecimalDigits + 1> kWholeTens =
    PowersOf<unsigned long long, kMostDecimalDigits + 1>(10);

// The number of decimal digits of n (0 for 0): from its bits, floor(log10
// 2^bits) = bits x 1233 / 2^12 for bits up to 64, then one comparison.
int DecimalLength(unsigned long long n) {
    constexpr int kLog10Of2Times2To12 = 1233;
    constexpr int kLog10Of2Shift = 12;
    const int bits = std::bit_width(n);
    const int guess = (bits * kLog10Of2Times2To12) >> kLog10Of2Shift;
    return guess + (n >= kWholeTens[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// TakeDigits for a text of at most kMostDecimalDigits characters, the usual
// one: every digit fits in the whole number, so the digits before the point
// and after it are taken in two loops without a count, and the significant
// ones counted from the whole number at the end.
std::size_t TakeFewDigits(const char*& p, const char* end, DecimalNumber& d) {
    const char* const start = p;
    unsigned long long digits = 0;
    unsigned digit = 0;
    for (; p != end && (digit = DigitAt(p)) <= kNine; ++p) {
        digits = digits * 10 + digit;
    }
    const char* point = nullptr;
    if (p != end && *p == '.') {
        point = p++;
        for (; p != end && (digit = DigitAt(p)) <= kNine; ++p) {
            digits = digits * 10 + digit;
        }
    }
    d.significant = DecimalLength(digits);
    d.digits = digits;
    d.place = point != nullptr ? -static_cast<long long>(p - point - 1) : 0;
    return static_cast<std::size_t>(p - start) - (point != nullptr ? 1 : 0);
}

// An exponent's digits from `p`, held at kLargestPlace; false for none.
bool TakeExponent(const char*& p, const char* end, long long& exponent) {
    const char* const start = p;
    for (unsigned digit = 0; p != end && (digit = DigitAt(p)) <= kNine; ++p) {
        exponent = std::min(exponent * 10 + digit, kLargestPlace);
    }
    return p != start;
}

// The decimal of a text without blanks around it, into `d`; false for a
// text outside the grammar.
bool DecimalIn(std::string_view text, DecimalNumber& d) {
    const char* p = text.data();
    const char* const end = p + text.size();
    if (p != end && (*p == '+' || *p == '-')) {
        d.negative = *p++ == '-';
    }
    const std::size_t digits =
        end - p <= kMostDecimalDigits ? TakeFewDigits(p, end, d) : TakeDigits(p, end, d);
    if (digits == 0) {
        return false;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = p != end && *p == '-';
        p += p != end && (*p == '+' || *p == '-') ? 1 : 0;
        long long exponent = 0;
        if (!TakeExponent(p, end, exponent)) {
            return false;
        }
        d.place =
            std::clamp(d.place + (negative ? -exponent : exponent), -kLargestPlace, kLargestPlace);
    }
    return p == end;
}

// Whole numbers up to 2^53 and powers of ten up to 10^22 are exact doubles.
constexpr unsigned long long kMostExactWhole = 1ULL << 53;
constexpr int kMostExactTen = 22;
constexpr std::array<double, kMostExactTen + 1> kExactTens =
    PowersOf<double, kMostExactTen + 1>(10.0);

// The double nearest to a decimal in one correctly rounded operation, where
// its digits and the power of ten are exact doubles (Clinger's fast path:
// W. D. Clinger (1990), How to read floating point numbers accurately,
// PLDI); nothing otherwise.
std::optional<double> ExactlyRounded(const DecimalNumber& d) {
    if (d.significant > kMostDecimalDigits || d.digits > kMostExactWhole ||
        d.place < -kMostExactTen || d.place > kMostExactTen) {
        return std::nullopt;
    }
    const auto digits = static_cast<double>(static_cast<long long>(d.digits));
    const double value = d.place >= 0 ? digits * kExactTens[static_cast<std::size_t>(d.place)]
                                      : digits / kExactTens[static_cast<std::size_t>(-d.place)];
    return d.negative ? -value : value;
}

} // namespace

std::optional<DecimalNumber> ReadDecimal(std::string_view text) {
    DecimalNumber d;
    if (!DecimalIn(TrimBlanks(text), d)) {
        return std::nullopt;
    }
    return d;
}

bool ReadNumberAndDigits(std::string_view text, NumberAndDigits& read) {
    std::string_view number = TrimBlanks(text);
    read = {};
    if (!DecimalIn(number, read.decimal)) {
        return false;
    }
    if (const std::optional<double> exact = ExactlyRounded(read.decimal)) {
        read.value = *exact;
        return true;
    }
    if (number.front() == '+') {
        number.remove_prefix(1); // the readers take no plus sign
    }
    const std::optional<double> value = ParseDecimal(number);
    if (!value) {
        return false;
    }
    read.value = *value;
    return true;
}

std::optional<double> ReadNumber(std::string_view text) {
    NumberAndDigits read;
    return ReadNumberAndDigits(text, read) ? std::optional<double>(read.value) : std::nullopt;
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

std::size_t WriteShortest(char* first, char* last, double value) {
    const std::string text = WriteNumber(value, kShortestDigits);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(last - first));
    std::copy_n(text.data(), length, first);
    return length;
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
