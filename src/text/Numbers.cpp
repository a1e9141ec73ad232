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
// Attempts at a bound's text before the exact, shortest one is written.
constexpr int kBoundTries = 4;
// Room for a bound's text: the shortest text of a whole number below 1e21
// without an exponent, or any other within 32 characters.
constexpr std::size_t kBoundRoom = 64;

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

std::optional<double> ReadNumber(std::string_view text) {
    std::string_view number = TrimBlanks(text);
    if (!FollowsGrammar(number)) {
        return std::nullopt;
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
    const char* why = FollowsGrammar(TrimBlanks(text)) ? "out of range" : "not a number";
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
    std::size_t length = WriteNumber(first, last, value, digits);
    if (digits >= kShortestDigits || !std::isfinite(value) || value == 0.0) {
        return length;
    }
    const auto readsInside = [&] {
        const double back = ParseDecimal(std::string_view(first, length)).value_or(value);
        return side == BoundSide::Lower ? back <= value : back >= value;
    };
    if (readsInside()) {
        return length;
    }
    // One unit in the last digit written, and steps of it away from the range.
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - digits + 1);
    const double step = side == BoundSide::Lower ? -unit : unit;
    for (int tries = 1; tries <= kBoundTries; ++tries) {
        length = WriteNumber(first, last, value + tries * step / 2, digits);
        if (readsInside()) {
            return length;
        }
    }
    return WriteNumber(first, last, value, kShortestDigits); // exact: reads back as the value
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
