#include "cli/UpperTail.h"

#include <boost/math/special_functions/gamma.hpp>

#include <cmath>
#include <stdexcept>

namespace torquel {

std::optional<double> ChiSquareUpperTail(double statistic, double df) {
    if (!(statistic > 0.0) || !(df > 0.0) || !std::isfinite(statistic) || !std::isfinite(df)) {
        return std::nullopt;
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
