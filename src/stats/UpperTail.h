// The chi-square upper-tail probability of the research commands (compare and
// batch), to double precision for any df. The worksheet and the six-entry
// form keep their own routine (stats/ChiSquare.h), digit for digit.
#pragma once

#include <optional>

namespace torquel {

// Q(df/2, x/2), the upper-tail probability of a chi-square statistic x > 0
// with df > 0 degrees of freedom.
//
// Method: for a whole df up to 40 (and x/2 up to 700 for an even df, 50 for
// an odd one), the closed forms as sums of positive terms (Abramowitz &
// Stegun, 1964, 26.4.4-5: e^-y times the first terms of e^y's series, and
// for an odd df erfc(sqrt y) besides), at most 20 terms; otherwise Boost.Math's
// regularised upper incomplete gamma function gamma_q (DiDonato & Morris,
// 1986, ACM TOMS 12, 377-393; Temme's uniform asymptotic expansion for large
// a near x), with Boost's default series limits (1,000,000 terms): in double
// where that gives p of 1e-10 or more at a df up to 1e6, else, for a df of
// 2e4 and more within 40 % of the statistic, Temme's uniform asymptotic
// expansion in long double (Temme, 1979, SIAM J. Math. Anal. 10, 757-766;
// Boost's 64-bit coefficients; no iteration), else gamma_q in long double
// (Boost's own promotion); a failure to converge is reported as an empty
// result, never as a number.
// Accuracy, relative: the closed forms within (4 df + 8) units of double
// rounding and erfc's (4e-14 at df 40; tested against gamma_q over their whole
// reach); gamma_q in double within 4e-14 of its long double evaluation (the
// tests sweep 20,000 random dfs and statistics; 3e-14 at most over 5 million);
// in long double, against the 50-digit references (mpmath) of the tests'
// table, df from 1 to 1e7 and p from 1e-300 to near 1: within 3e-15 up to df
// 1e5, 3e-14 up to df 1e6, 1e-13 at df 1e7 near the centre (gamma_q) and
// within 1e-15 deep in the tails of 2e4 df and more (the expansion, whose
// erfc and exponent lose under 1e-16 at any p above the smallest double,
// where gamma_q's continued fraction is 1e-13 off at 1e7 df; the inputs' own
// rounding moves p further there). A probability below the smallest double is 0; one whose lower
// tail is below 2^-60 (by the bound P(a, x) <= x^a / Gamma(a + 1)) is exactly 1, as it rounds in
// double.
std::optional<double> ChiSquareUpperTail(double statistic, double df);

// The relative accuracy allowed to ChiSquareUpperTail (its stated worst case
// up to df 1e7, with a margin).
inline constexpr double kUpperTailAccuracy = 1e-12;

// A statistic and its upper-tail probability as ChiSquareUpperTail gives it,
// with the chi-square density there where it came with p (0 where not).
struct TailPoint {
    double statistic = 0.0;
    double p = 0.0;
    double density = 0.0;
};

// ChiSquareUpperTail's p at the statistic, as a point: where the closed
// forms give p, the density too, from the same terms (one exp for both),
// within (df + 8) units of double rounding.
std::optional<TailPoint> ChiSquareTailPoint(double statistic, double df);

// A closed range of probabilities.
struct TailRange {
    double low = 0.0;
    double high = 0.0;
};

// The range of Q(df/2, x/2) over the statistics x from `low` to `high`
// (high > 0; at a statistic of 0 or below, p is 1).
//
// Method: where p is known at a point x0 of the range (`atPoint`) and the
// range is narrow, p(low) = p(x0) + I1 and p(high) = p(x0) - I2, with I1 and
// I2 the integrals of the chi-square density f from low to x0 and from x0 to
// high: for df 2 and more, f is log-concave, so f(t) <= f(x0) exp(g (t - x0))
// with g the slope of ln f at x0, (df/2 - 1) / x0 - 1/2; integrated in closed
// form (from its series where g (t - x0) is small), one density bounds both
// integrals. The density comes from the closed forms' terms where they hold,
// else from its logarithm. Every bound is widened by kUpperTailAccuracy and
// by the rounding of the density's terms. Elsewhere, p at each end by
// ChiSquareUpperTail.
// Accuracy: a proven enclosure, given the routine's accuracy; wider than the
// exact range by that accuracy and, from a point, by at most as much again
// (the tangent's gap is of the third order in the range's width; a range
// where it would be more takes its ends). No iteration.
// Reference: Johnson, Kotz & Balakrishnan (1994), Continuous Univariate
// Distributions, vol. 1, 2nd ed., Wiley, ch. 18 (the density); Bagnoli &
// Bergstrom (2005), Log-concave probability and its applications, Economic
// Theory 26, 445-469 (the gamma densities of shape 1 and more).
// Nothing when a probability at an end could not be computed.
std::optional<TailRange> UpperTailOver(double low, double high, double df,
                                       const std::optional<TailPoint>& atPoint = std::nullopt);

// The significant digits of a probability that its accuracy stands behind
// (relative 1e-13): no front end writes more, so that every build (the web
// build's long double is wider) writes the same digits.
inline constexpr int kProbabilityDigits = 13;

} // namespace torquel
