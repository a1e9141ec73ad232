#include "runtime/FloatText.h"

#include "runtime/DecimalDigits.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace torquel {

namespace {

// Enough for the exact value of any double in fixed notation.
constexpr std::size_t kLongestFixed = 1100;

std::string Printed(const char* format, int precision, double value) {
    std::vector<char> buffer(kLongestFixed + static_cast<std::size_t>(precision));
    const int length = std::snprintf(buffer.data(), buffer.size(), format, precision, value);
    return length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length))
                      : std::string();
}

// The shortest significant digits that read back as the value, and the power
// of ten of the first: value = 0.d1d2... x 10^(exponent + 1).
void ShortestDigits(double value, std::string& digits, int& exponent) {
    for (int precision = 1; precision <= kRoundTripDigits; ++precision) {
        const std::string text = Printed("%.*e", precision - 1, value);
        if (std::strtod(text.c_str(), nullptr) == value || precision == kRoundTripDigits) {
            const std::size_t mark = text.find('e');
            digits.clear();
            for (std::size_t i = 0; i < mark; ++i) {
                if (text[i] >= '0' && text[i] <= '9') {
                    digits += text[i];
                }
            }
            exponent = std::atoi(text.c_str() + mark + 1);
            break;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
}

std::string FixedFromDigits(const std::string& digits, int exponent) {
    if (exponent < 0) {
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        return digits + std::string(whole - digits.size(), '0');
    }
    return digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string ScientificFromDigits(const std::string& digits, int exponent) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) {
        text += "." + digits.substr(1);
    }
    const int magnitude = std::abs(exponent);
    text += exponent < 0 ? "e-" : "e+";
    text += (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    return text;
}

} // namespace

std::string FixedText(double value, int decimals) {
    return Printed("%.*f", decimals, value);
}

std::string GeneralText(double value, int digits) {
    return Printed("%.*g", digits, value);
}

std::size_t DirectedGeneralTextInto(char* first, char* last, double value, int digits,
                                    bool awayFromZero) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const int precision = std::clamp(digits, 1, kRoundTripDigits);
    return GeneralLayout(first, last, DirectedDigits(value, precision, awayFromZero),
                         precision);
}

std::string ScientificText(double value, int decimals) {
    return Printed("%.*e", decimals, value);
}

std::size_t GeneralTextInto(char* first, char* last, double value, int digits) {
    const int length =
        std::snprintf(first, static_cast<std::size_t>(last - first), "%.*g", digits, value);
    return length > 0 && length < last - first ? static_cast<std::size_t>(length) : 0;
}

std::string ShortestText(double value, bool fixedOnly) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    }
    if (value == 0.0) {
        return std::signbit(value) ? "-0" : "0";
    }
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    const std::string sign = value < 0 ? "-" : "";
    const std::string fixed = FixedFromDigits(digits, exponent);
    if (fixedOnly) {
        return sign + fixed;
    }
    const std::string scientific = ScientificFromDigits(digits, exponent);
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::optional<double> ParseDecimal(std::string_view text) {
    const std::string number(text);
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // ERANGE also marks a subnormal result, which <charconv> accepts: only
    // an overflow, or an underflow to 0, is out of range.
    const bool underflow = errno == ERANGE && value == 0.0;
    if (end != number.c_str() + number.size() || underflow || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace torquel
