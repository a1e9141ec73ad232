// Two printings of one quantity, or a printed number and what other printed
// numbers imply of it, compared within what their printed digits allow: a
// number printed as 87.132 is any value from 87.1315 to 87.1325.
#pragma once

#include <optional>
#include <string_view>

namespace torquel {

// A printed number as the interval its digits allow.
struct PrintedInterval {
    double low = 0.0;
    double high = 0.0;
};

// The interval of a printed number ("87.132": 87.1315 to 87.1325; "-0": 0
// to 0, a count); none for a text that is no number.
std::optional<PrintedInterval> IntervalOf(std::string_view printed);

// The two intervals meet (widened by a few units of double rounding).
bool Meet(const PrintedInterval& a, const PrintedInterval& b);

// Interval arithmetic on printed intervals (outward by a few units of
// double rounding): a / b for b > 0, a x k + b x m for exact k and m.
PrintedInterval Quotient(const PrintedInterval& a, const PrintedInterval& b);
PrintedInterval Combination(const PrintedInterval& a, double k, const PrintedInterval& b, double m);

} // namespace torquel
