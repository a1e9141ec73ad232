#include "research/Numbers.h"

#include "research/Blanks.h"
#include "runtime/Characters.h"

#include <array>
#include <charconv>
#include <cmath>

namespace torquel {

namespace {

constexpr double kLargestPlainWhole = 1e21;

// Skips digits from `i`; returns how many there were.
std::size_t Digits(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    while (i < text.size() && IsAsciiDigit(text[i])) {
        ++i;
    }
    return i - start;
}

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
    if (number.front() == '+') {
        number.remove_prefix(1); // from_chars takes no plus sign
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::general);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
        problem = "out of range";
        return std::nullopt;
    }
    return value;
}

std::size_t WriteNumber(char* first, char* last, double value, int digits) {
    if (digits < kShortestDigits) {
        const auto rounded = std::to_chars(first, last, value, std::chars_format::general, digits);
        return static_cast<std::size_t>(rounded.ptr - first);
    }
    const bool plainWhole =
        std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < kLargestPlainWhole;
    const auto result = plainWhole ? std::to_chars(first, last, value, std::chars_format::fixed)
                                   : std::to_chars(first, last, value);
    return static_cast<std::size_t>(result.ptr - first);
}

std::string WriteNumber(double value, int digits) {
    std::array<char, 64> buffer{};
    return std::string(buffer.data(),
                       WriteNumber(buffer.data(), buffer.data() + buffer.size(), value, digits));
}

} // namespace torquel
