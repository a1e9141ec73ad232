// The digits' range of the scaled difference for the common form, both
// models given as a scaled and a normal chi square, in whole numbers.
#pragma once

#include "comparing/GivenNumbers.h"

#include <optional>

namespace torquel {

// The statistic's closed range, rounded outward to doubles.
struct CornerRange {
    double statisticLow = 0.0, statisticHigh = 0.0;
};

// The range of the statistic T / cd, cd = (w0 n0 - w1 n1) / (w0 - w1), over
// the box of values that print as the four numbers given, for two models in
// the ScaledNormal form.
//
// Domain: decimals of at most 19 significant digits with a half unit (not
// exact), whole weights; the box's signs decided (below). Elsewhere nothing,
// and the caller takes interval arithmetic (RangeOverDigits).
// Method: each value at a side of the box is (2 digits -/+ 1) x 10^place / 2,
// so with N = 2 chi and S = 2 sb (N for the normal chi square, apart from the factors c),
//   statistic = dw (N0 - N1) S0 S1 / (2 E),  cd = E / (S0 S1 dw),
//   E = w0 N0 S1 - w1 N1 S0,  dw = w0 - w1:
// the statistic is a quotient of whole numbers times a power of ten. Every
// sum and product is exact in 64 bits (an overflow gives nothing), but the
// numerator's last product. The statistic's partial derivatives have the
// signs of dw T (in sb0), -dw T (sb1), dw K (chi0) and -dw K (chi1) with
// T = chi0 - chi1 and K = w0 / sb0 - w1 / sb1, each decided over the box from
// exact bounds; with E's sign decided too (cd keeps its sign), the extremes
// lie at the two corners those signs name. At each, the numerator's last
// product, the quotient and the power of ten are each rounded once to long
// double; the result is widened by kCornerMargin and rounded outward to
// doubles.
// Accuracy: a proven enclosure, wider than the exact range by at most a unit
// in the last place of a double at each end. No iteration.
// Reference: the derivatives by the quotient rule; exact rational evaluation
// as in Knuth (1997), The Art of Computer Programming, vol. 2, 4.5.1.
std::optional<CornerRange> RangeInWholeNumbers(const GivenModel& more, const GivenModel& less);

} // namespace torquel
