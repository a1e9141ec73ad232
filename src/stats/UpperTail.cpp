#include "stats/UpperTail.h"

#include <boost/math/special_functions/gamma.hpp>

#include <cmath>
#include <stdexcept>

namespace torquel {

namespace {

// ln 2^-60: a lower tail below 2^-60 is far under the 2^-54 at which 1 - P
// rounds to 1, a margin no rounding of the bound's own terms comes near.
constexpr double kLogNegligibleLowerTail = -60.0 * 0.6931471805599453;

// P(a, x) <= x^a / Gamma(a + 1), since the integrand's e^-t is at most 1.
// Where that bound is negligible, Q is exactly 1 in double precision.
// (Boost's gamma_q overflows in tgamma there once a passes about 1755.)
bool UpperTailIsOne(double a, double x) {
    return a * std::log(x) - std::lgamma(a + 1.0) < kLogNegligibleLowerTail;
}

} // namespace

std::optional<double> ChiSquareUpperTail(double statistic, double df) {
    if (!(statistic > 0.0) || !(df > 0.0) || !std::isfinite(statistic) || !std::isfinite(df)) {
        return std::nullopt;
    }
    if (UpperTailIsOne(df / 2.0, statistic / 2.0)) {
        return 1.0;
    }
    try {
        const double p = boost::math::gamma_q(df / 2.0, statistic / 2.0);
        if (!std::isfinite(p)) {
            return std::nullopt;
        }
        return p;
    } catch (const std::exception&) {
        return std::nullopt; // domain, overflow or evaluation (no convergence) errors
    }
}

} // namespace torquel
