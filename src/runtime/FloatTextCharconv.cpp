#include "runtime/FloatText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace torquel {

namespace {

// Enough for the exact value of any double in fixed notation.
constexpr std::size_t kLongestFixed = 1100;
// Significant digits that always read back as the same double.
constexpr int kRoundTripDigits = 17;

std::string Written(std::to_chars_result result, const char* first) {
    return result.ec == std::errc()
               ? std::string(first, static_cast<std::size_t>(result.ptr - first))
               : std::string();
}

} // namespace

std::string FixedText(double value, int decimals) {
    std::vector<char> buffer(kLongestFixed + static_cast<std::size_t>(decimals));
    const char* first = buffer.data();
    return Written(std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, decimals),
                   first);
}

std::string GeneralText(double value, int digits) {
    std::array<char, kGeneralTextRoom> buffer{};
    return std::string(buffer.data(), GeneralTextInto(buffer.data(), buffer.data() + buffer.size(),
                                                      value, digits));
}

namespace {

// Up to this many digits, the shortest text of a normal double that has no
// more digits than asked is the correctly rounded one (the value lies within
// half a unit in the last place of a double of it, closer than half a unit
// in the last digit asked for); with more, it may not be.
constexpr int kShortestIsRoundedDigits = 15;

// A number's significant digits and the power of ten of the first.
struct Digits {
    bool negative = false;
    std::array<char, kRoundTripDigits> digit{};
    int count = 0;
    int exponent = 0;
};

// The shortest text's digits, from to_chars's scientific form
// ([-]d[.ddd]e[+-]xx).
bool ShortestDigits(double value, Digits& d) {
    std::array<char, kGeneralTextRoom> text{};
    const std::to_chars_result result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
    if (result.ec != std::errc()) {
        return false;
    }
    const char* p = text.data();
    d.negative = *p == '-';
    p += d.negative ? 1 : 0;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.' && d.count < kRoundTripDigits) {
            d.digit[static_cast<std::size_t>(d.count++)] = *p;
        }
    }
    ++p; // past the e
    const bool negative = *p == '-';
    int exponent = 0;
    for (++p; p < result.ptr; ++p) {
        exponent = exponent * 10 + (*p - '0');
    }
    d.exponent = negative ? -exponent : exponent;
    return true;
}

// printf's %g layout of digits already rounded to at most `precision`.
std::size_t GeneralLayout(char* first, char* last, const Digits& d, int precision) {
    std::array<char, kGeneralTextRoom> text{};
    std::size_t n = 0;
    const auto put = [&](char c) { text[n++] = c; };
    if (d.negative) {
        put('-');
    }
    if (d.exponent < -4 || d.exponent >= precision) { // scientific
        put(d.digit[0]);
        if (d.count > 1) {
            put('.');
            for (int i = 1; i < d.count; ++i) {
                put(d.digit[static_cast<std::size_t>(i)]);
            }
        }
        put('e');
        put(d.exponent < 0 ? '-' : '+');
        const int magnitude = std::abs(d.exponent);
        if (magnitude >= 100) {
            put(static_cast<char>('0' + magnitude / 100));
        }
        put(static_cast<char>('0' + magnitude / 10 % 10));
        put(static_cast<char>('0' + magnitude % 10));
    } else if (d.exponent < 0) { // 0.000ddd
        put('0');
        put('.');
        for (int i = -1; i > d.exponent; --i) {
            put('0');
        }
        for (int i = 0; i < d.count; ++i) {
            put(d.digit[static_cast<std::size_t>(i)]);
        }
    } else { // ddd[.ddd], zeros up to the point
        for (int i = 0; i <= d.exponent; ++i) {
            put(i < d.count ? d.digit[static_cast<std::size_t>(i)] : '0');
        }
        if (d.count > d.exponent + 1) {
            put('.');
            for (int i = d.exponent + 1; i < d.count; ++i) {
                put(d.digit[static_cast<std::size_t>(i)]);
            }
        }
    }
    if (n > static_cast<std::size_t>(last - first)) {
        return 0;
    }
    std::copy_n(text.data(), n, first);
    return n;
}

// The digits cut to `precision` (fewer than they have) and, away from zero,
// one unit in the last digit kept added. Neither lands beyond the value's
// side: a text of `precision` digits between the value and its shortest text
// would be shorter than it and closer to the value. And the value itself has
// more digits than `precision` (its shortest text has), so it is no such text.
void CutDigits(Digits& d, int precision, bool awayFromZero) {
    const auto at = [&](int i) -> char& { return d.digit[static_cast<std::size_t>(i)]; };
    d.count = precision;
    if (awayFromZero) {
        int i = precision - 1;
        while (i >= 0 && at(i) == '9') {
            at(i--) = '0';
        }
        if (i < 0) { // 9.99 to 10.0
            at(0) = '1';
            ++d.exponent;
        } else {
            ++at(i);
        }
    }
    while (d.count > 1 && at(d.count - 1) == '0') {
        --d.count;
    }
}

// The digits rounded to `precision` (fewer than they have). Rounding the
// shortest text gives what rounding the value gives: a rounding boundary
// strictly between them would be a text as short or shorter, closer to the
// value, which the shortest text is not. Only where the shortest text lies
// on a boundary (its last digit a 5 just past `precision`) is the value's own
// side unknown: false.
bool RoundDigits(Digits& d, int precision) {
    const char next = d.digit[static_cast<std::size_t>(precision)];
    if (next == '5' && d.count == precision + 1) {
        return false;
    }
    CutDigits(d, precision, next >= '5');
    return true;
}

} // namespace

std::size_t DirectedGeneralTextInto(char* first, char* last, double value, int digits,
                                    bool awayFromZero) {
    const int precision = std::max(digits, 1);
    Digits d;
    if (!std::isnormal(value) || precision > kShortestIsRoundedDigits ||
        !ShortestDigits(value, d)) {
        return 0;
    }
    if (d.count > precision) {
        CutDigits(d, precision, awayFromZero);
    }
    return GeneralLayout(first, last, d, precision);
}

std::size_t GeneralTextInto(char* first, char* last, double value, int digits) {
    // From the shortest text, which is quick, where it gives printf's digits.
    // (Not for a subnormal: its shortest text is short for its few bits.)
    const int precision = std::max(digits, 1);
    Digits d;
    if ((std::isnormal(value) || value == 0.0) && ShortestDigits(value, d) &&
        (d.count > precision ? RoundDigits(d, precision) : precision <= kShortestIsRoundedDigits)) {
        return GeneralLayout(first, last, d, precision);
    }
    const std::to_chars_result result =
        std::to_chars(first, last, value, std::chars_format::general, digits);
    return result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - first) : 0;
}

std::string ShortestText(double value, bool fixedOnly) {
    std::array<char, kLongestFixed> buffer{};
    const auto result = fixedOnly
                            ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed)
                            : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return Written(result, buffer.data());
}

std::optional<double> ParseDecimal(std::string_view text) {
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace torquel
