// The chi-square upper-tail probability of the research commands (compare and
// batch), to double precision for any df. The worksheet and the six-entry
// form keep their own routine (stats/ChiSquare.h), digit for digit.
#pragma once

#include <optional>

namespace torquel {

// Q(df/2, x/2), the upper-tail probability of a chi-square statistic x > 0
// with df > 0 degrees of freedom.
//
// Method: Boost.Math's regularised upper incomplete gamma function gamma_q
// (DiDonato & Morris, 1986, ACM TOMS 12, 377-393; Temme's uniform asymptotic
// expansion for large a near x), evaluated in double with Boost's default
// series limits (1,000,000 terms); a failure to converge is reported as an
// empty result, never as a number.
// Accuracy, relative, against 50-digit references (mpmath) over 400 random
// cases with p from 1e-300 to 1 and the table in the tests: within 3e-15 up
// to df 1e5, 3e-14 up to df 1e6, 1e-13 at df 1e7 near the centre and 5e-13
// deep in its tail (the error grows with df; the inputs' own rounding moves
// p further there). A probability below the smallest double is 0; one whose
// lower tail is below 2^-60 (by the bound P(a, x) <= x^a / Gamma(a + 1)) is
// exactly 1, as it rounds in double.
std::optional<double> ChiSquareUpperTail(double statistic, double df);

// The significant digits of a probability that its accuracy stands behind
// (relative 1e-13): no front end writes more, so that every build (the web
// build's long double is wider) writes the same digits.
inline constexpr int kProbabilityDigits = 13;

} // namespace torquel
