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
// Accuracy: relative error within 1e-13 of a 50-digit reference (mpmath) over
// df 1 to 1e7 and p from 1e-300 to 1 (the table in the tests). A probability
// below the smallest double is 0.
std::optional<double> ChiSquareUpperTail(double statistic, double df);

} // namespace torquel
