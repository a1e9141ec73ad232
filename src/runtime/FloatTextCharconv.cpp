#include "runtime/FloatText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace torquel {

namespace {

// Enough for the exact value of any double in fixed notation.
constexpr std::size_t kLongestFixed = 1100;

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
    std::array<char, 64> buffer{};
    return Written(std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::general, digits),
                   buffer.data());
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
