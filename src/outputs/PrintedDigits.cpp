#include "outputs/PrintedDigits.h"

#include "text/Numbers.h"

#include <algorithm>
#include <cmath>

namespace torquel {

namespace {

// The widening that covers double rounding in these few steps.
constexpr double kRoundingWidth = 1e-12;

PrintedInterval Widened(double low, double high) {
    const double width = kRoundingWidth * std::max({std::abs(low), std::abs(high), 1.0});
    return {low - width, high + width};
}

} // namespace

std::optional<PrintedInterval> IntervalOf(std::string_view printed) {
    const std::optional<DecimalNumber> decimal = ReadDecimal(printed);
    const std::optional<double> value = ReadNumber(printed);
    if (!decimal || !value) {
        return std::nullopt;
    }
    const double half = 0.5 * std::pow(10.0, static_cast<double>(decimal->place));
    return Widened(*value - half, *value + half);
}

bool Meet(const PrintedInterval& a, const PrintedInterval& b) {
    return a.low <= b.high && b.low <= a.high;
}

PrintedInterval Quotient(const PrintedInterval& a, const PrintedInterval& b) {
    const double corners[] = {a.low / b.low, a.low / b.high, a.high / b.low, a.high / b.high};
    return Widened(*std::min_element(std::begin(corners), std::end(corners)),
                   *std::max_element(std::begin(corners), std::end(corners)));
}

PrintedInterval Combination(const PrintedInterval& a, double k, const PrintedInterval& b,
                            double m) {
    const auto scaled = [](const PrintedInterval& x, double f) {
        return f >= 0 ? PrintedInterval{x.low * f, x.high * f}
                      : PrintedInterval{x.high * f, x.low * f};
    };
    const PrintedInterval x = scaled(a, k);
    const PrintedInterval y = scaled(b, m);
    return Widened(x.low + y.low, x.high + y.high);
}

} // namespace torquel
