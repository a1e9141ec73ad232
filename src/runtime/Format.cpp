#include "runtime/Format.h"

#include "runtime/FloatText.h"

#include <cmath>

namespace torquel {

namespace {

// Enough decimals to hold the exact value of any double, the smallest
// subnormal (2^-1074) included.
constexpr int kExactDecimals = 1080;

// Adds one unit in the last place of a string of decimal digits.
void IncrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::string FormatFixed(double value, int width, int precision, std::string_view separator) {
    const std::string exact = FixedText(std::fabs(value), kExactDecimals);
    const std::size_t point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, precision);
    if (exact[point + 1 + precision] >= '5') {
        IncrementDigits(digits);
    }
    const std::size_t newIntLength = digits.size() - static_cast<std::size_t>(precision);

    std::string text = digits.substr(0, newIntLength);
    if (precision > 0) {
        text += separator;
        text += digits.substr(newIntLength);
    }
    const bool roundsToZero = digits.find_first_not_of('0') == std::string::npos;
    if (std::signbit(value) && !roundsToZero) {
        text.insert(text.begin(), '-');
    }
    // Width counts characters, so a multi-byte separator counts as one.
    const std::size_t shown = precision > 0 ? text.size() - separator.size() + 1 : text.size();
    if (shown < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - shown, ' ');
    }
    return text;
}

} // namespace torquel
