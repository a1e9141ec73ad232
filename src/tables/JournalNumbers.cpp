#include "tables/JournalNumbers.h"

#include "runtime/Format.h"
#include "text/Numbers.h"

#include <cmath>

namespace torquel {

namespace {

__extension__ using Units = unsigned __int128;

constexpr std::string_view kMinus = "\u2212";
// The places a printed number may take, and those shown: its 19 digits
// times 10^12 of whole places, doubled, times 10^6 shown stay below 2^127;
// 30 decimal places are divided, never multiplied.
constexpr int kMostDecimals = 30;
constexpr int kMostWholePlaces = 12;
constexpr int kMostShownDecimals = 6;
// A computed value rounded outward only where its decimals' scale stays
// exact and finite in double.
constexpr double kLargestScaled = 1e15;
constexpr double kSmallestShownP = 0.001;
constexpr int kProbabilityDecimals = 3;

Units PowerOfTen(int n) {
    Units power = 1;
    for (int i = 0; i < n && i < kMostDecimals + 1; ++i) {
        power *= 10;
    }
    return power;
}

// A count of units of 10^-decimals as a fixed decimal text, its sign first.
std::string FixedText(Units units, int decimals, bool negative) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(units % 10)));
        units /= 10;
    } while (units > 0);
    if (decimals > 0) {
        if (digits.size() <= static_cast<std::size_t>(decimals)) {
            digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    }
    return negative ? "-" + digits : digits;
}

// n / q rounded half up, for q > 0.
Units Rounded(Units n, Units q) {
    return (2 * n + q) / (2 * q);
}

} // namespace

std::string JournalForm(std::string_view fixed, bool bounded) {
    const bool negative = fixed.starts_with('-');
    std::string text(fixed.substr(negative ? 1 : 0));
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    if (bounded && text.starts_with("0.")) {
        text.erase(0, 1);
    }
    return negative && !zero ? std::string(kMinus) + text : text;
}

std::optional<JournalNumber> PrintedAtDecimals(std::string_view printed, int decimals,
                                               bool bounded) {
    const std::optional<DecimalNumber> read = ReadDecimal(printed);
    if (!read || read->place < -kMostDecimals || read->place > kMostWholePlaces || decimals < 0 ||
        decimals > kMostShownDecimals) {
        return std::nullopt;
    }
    const int places = read->place < 0 ? static_cast<int>(-read->place) : 0;
    const Units digits =
        Units{read->digits} * PowerOfTen(read->place > 0 ? static_cast<int>(read->place) : 0);
    // The value and the ends of its half unit, all in halves of its last place.
    const Units value = 2 * digits;
    const Units lower = value > 0 ? value - 1 : 0;
    const Units upper = value + 1;
    // Each in units of 10^-decimals: halves / (2 x 10^(places - decimals)),
    // or times 10^(decimals - places) / 2 (exact: the halves' place is one
    // further than the printed one, so a half-unit end never rounds a tie).
    const auto atDecimals = [&](Units halves) {
        return places >= decimals ? Rounded(halves, 2 * PowerOfTen(places - decimals))
                                  : halves * PowerOfTen(decimals - places) / 2;
    };
    const auto fixed = [&](Units units, bool negative) {
        return JournalForm(FixedText(units, decimals, negative), bounded);
    };
    JournalNumber shown{fixed(atDecimals(value), read->negative), std::nullopt};
    // The lower end of a negative number's magnitude is its upper end.
    const Units low = read->negative ? upper : lower;
    const Units high = read->negative ? lower : upper;
    const bool decided =
        places == decimals || (places > decimals && atDecimals(lower) == atDecimals(upper));
    if (!decided) {
        const auto outward = [&](Units halves, bool up) {
            if (places <= decimals) {
                return halves * PowerOfTen(decimals - places) / 2;
            }
            const Units q = 2 * PowerOfTen(places - decimals);
            return up ? (halves + q - 1) / q : halves / q;
        };
        shown.allowed = {fixed(outward(low, read->negative), read->negative),
                         fixed(outward(high, !read->negative), read->negative)};
    }
    return shown;
}

JournalNumber ComputedAtDecimals(double value, double low, double high, int decimals,
                                 bool bounded) {
    const auto fixed = [&](double x) {
        return JournalForm(FormatFixed(x, 0, decimals, "."), bounded);
    };
    JournalNumber shown{fixed(value), std::nullopt};
    if (fixed(low) != fixed(high)) {
        const double scale = std::pow(10.0, decimals);
        const auto outward = [&](double x, bool up) {
            const double scaled = x * scale;
            return std::fabs(scaled) < kLargestScaled
                       ? (up ? std::ceil(scaled) : std::floor(scaled)) / scale
                       : x;
        };
        shown.allowed = {fixed(outward(low, false)), fixed(outward(high, true))};
    }
    return shown;
}

JournalNumber JournalProbability(double p, double low, double high) {
    const std::string below = "<\u00A0" + JournalForm("0.001", true);
    if (high < kSmallestShownP) {
        return {below, std::nullopt};
    }
    JournalNumber shown = ComputedAtDecimals(p, low, high, kProbabilityDecimals, true);
    if (low < kSmallestShownP) {
        // The range holds values shown as < .001 and values shown with digits.
        const double scale = 1.0 / kSmallestShownP;
        shown.allowed = {below, JournalForm(FormatFixed(std::ceil(high * scale) / scale, 0,
                                                        kProbabilityDecimals, "."),
                                            true)};
        if (p < kSmallestShownP) {
            shown.text = below;
        }
    }
    return shown;
}

} // namespace torquel
