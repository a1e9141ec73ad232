// What the printed digits of a comparison's numbers leave open: the range of
// cd, of the scaled difference and of its probability over every value that
// prints the same as each number given.
#pragma once

#include "comparing/GivenNumbers.h"
#include "stats/UpperTail.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace torquel {

// The decimal +/- half, as doubles rounded outward: every value that prints
// as the text lies between them.
double LowestPrinted(const Given& given);
double HighestPrinted(const Given& given);

// Closed ranges. cd's is given where it holds 0, and then alone (the
// statistic is unbounded); p's is absent when the whole statistic range is
// <= 0.
struct DigitRange {
    std::optional<double> cdLow, cdHigh;
    std::optional<double> statisticLow, statisticHigh;
    std::optional<double> pLow, pHigh;
};

// The range of cd = (w0 c0 - w1 c1) / (w0 - w1), of the statistic T / cd
// (T = normal0 - normal1, or -2 (ll0 - ll1)) and of its chi-square
// probability on `df` degrees of freedom, over the box of all values within
// each given number's half unit. `atPoint`: the comparison's own statistic
// and p, from which p's range follows at little cost (UpperTailOver).
//
// Method: for two models as scaled and normal chi squares, exactly in whole
// numbers where they fit (RangeInWholeNumbers). Otherwise: cd =
// (W0 - W1) / (w0 - w1), with W = w c, is affine in two terms of independent
// numbers, so its range is their enclosures' difference. With every other
// number fixed, T / cd is a ratio of two affine functions of
// each given number (of 1 / scaled for the scaled chi square), so where cd
// keeps its sign over the box it is monotone in each number, and its extremes
// lie at two corners of the box: each number's side is the sign of the
// statistic's partial derivative, (dN cd - T dW / (w0 - w1)) / cd^2 for the
// more constrained model's numbers (N the normal chi square, W = w c) and its
// negative for the other's, enclosed over the whole box in double interval
// arithmetic (Enclosure.h). Where a sign is not decided (a wide box, a
// derivative near 0), all 16 corners are taken. The corners are evaluated in
// long double interval arithmetic, each decimal enclosed round the long
// double that holds it; the result is rounded outward to doubles.
// Accuracy: a proven enclosure, wider than the exact range by a few units in
// the last place of a double (p: by UpperTailOver's). No iteration.
// Reference: interval arithmetic as in Moore, Kearfott & Cloud (2009),
// Introduction to Interval Analysis, SIAM, ch. 2-3 and 6 (monotonicity tests).
// Returns nothing when a probability at a bound could not be computed.
std::optional<DigitRange> RangeOverDigits(const GivenModel& more, const GivenModel& less, double df,
                                          const std::optional<TailPoint>& atPoint = std::nullopt);

// The range of the excess E = D - cd (w0 - w1) = (N0 - W0) - (N1 - W1), D
// the difference of the normal chi squares (the numerator of the difference
// test's RMSEA), over the same box. Method: E is a sum of one term a model,
// each in its two numbers either linear or, with the other fixed, monotone
// (N - W = chi (1 - w / scaled), c (scaled - w) or chi - w c), so its
// extremes lie at corners: all 16 evaluated in long double interval
// arithmetic, rounded outward to doubles. Accuracy: a proven enclosure. No
// iteration. Nothing for the log-likelihood form.
std::optional<std::array<double, 2>> ExcessOverDigits(const GivenModel& more,
                                                      const GivenModel& less);

// A statistic's range as given (a program's own difference test: its printed
// value +/- half a unit) with p's range over it, as above. Nothing when a
// probability at a bound could not be computed.
std::optional<DigitRange> RangeOfStatistic(double low, double high, double df,
                                           const std::optional<TailPoint>& atPoint = std::nullopt);

} // namespace torquel
