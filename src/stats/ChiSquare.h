// Upper-tail chi-square probability through the regularised incomplete gamma
// function Q(a, x) = Gamma(a, x) / Gamma(a), as the worksheet prints it: to six
// decimals.
//
// Accuracy (against Boost.Math's gamma_q over statistics 0.01 to 5000 and df 1
// to 10000, the grid in the tests):
//   x < a + 1 (series, 1 - P):     absolute error below 1e-6
//   x >= a + 1 (continued fraction): relative error below 1e-6
// The routines stop at a relative step of 3e-7 and ln Gamma is good to about
// 2e-10, so about six digits are right: enough for "%8.6f", not for more
// (the research commands of torquel-cli use stats/UpperTail.h). At itmax passes
// a routine pauses: a statistic equal to its df reaches it near 150000.
//
// The digits of every result depend on extended-precision steps stored as
// doubles (runtime/Extended.h, which requires the 64-bit x87 mantissa).
#pragma once

#include "stats/Pause.h"

namespace torquel {

// Most passes of the series and of the continued fraction.
inline constexpr int itmax = 1000;

struct GammaPart {
    double value = 0.0;   // P(a, x) from GSER, Q(a, x) from GCF
    double lnGamma = 0.0; // ln Gamma(a)
};

// ln Gamma(xx) for xx > 0.
// Method: Lanczos approximation with the six-term coefficient set of Numerical
// Recipes (Press et al., 1986, sec. 6.1, GAMMLN), absolute error about 2e-10;
// LnGamma(1) and LnGamma(2) come out of the order of 1e-11, not exactly 0.
// Steps: x = xx - 1, t = x + 5.5, t = (x + 0.5) ln t - t, each stored as a
// double; the series 1 + c1/(x+1) - c2/(x+2) + ... summed left to right in
// extended precision and stored once; result ln(scale * s) + t.
double LnGamma(double xx);

// P(a, x) by its power series (Numerical Recipes sec. 6.2, GSER;
// Abramowitz & Stegun 6.5.29), for x < a + 1.
// Domain: a > 0; x = 0 gives 0 without a diagnostic, x < 0 pauses and gives 0.
// Converged when |del| < |sum| * 3e-7; at most itmax passes, after which it
// pauses and carries on with the last partial sum.
GammaPart GSER(double a, double x, const PauseHandler& pause);

// Q(a, x) by its continued fraction (Numerical Recipes sec. 6.2, GCF;
// Abramowitz & Stegun 6.5.31), evaluated with a renormalised three-term
// recurrence, for x >= a + 1.
// Converged when |(G - gold) / G| < 3e-7; at most itmax passes, after which
// it pauses and carries on with the last G.
GammaPart GCF(double a, double x, const PauseHandler& pause);

// Q(a, x): the bound first, then the shape. Switches on x < a + 1 (strict) to
// 1 - GSER, otherwise GCF. x < 0 or a <= 0 pauses first.
double GAMMq(double x, double a, const PauseHandler& pause);

// P(chi square with df degrees of freedom > statistic) = GAMMq(statistic/2, df/2),
// each argument halved in one multiplication and stored as a double.
double ChiSquareProbability(double statistic, double df, const PauseHandler& pause);

} // namespace torquel
