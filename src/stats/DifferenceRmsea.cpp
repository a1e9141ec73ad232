#include "stats/DifferenceRmsea.h"

#include <boost/math/distributions/non_central_chi_squared.hpp>

#include <cmath>
#include <stdexcept>

namespace torquel {

namespace {

// The interval's two tail areas, at 90 %.
constexpr double kUpperEnd = 0.95;
constexpr double kLowerEnd = 0.05;

// lambda where the noncentral distribution function of T on df is `area`,
// or 0 where it is below `area` at lambda 0 already (it falls as lambda
// grows); nothing where the search fails.
std::optional<double> NoncentralityAt(double statistic, double df, double area) {
    using boost::math::non_central_chi_squared_distribution;
    if (statistic <= 0.0 ||
        boost::math::cdf(boost::math::chi_squared_distribution<double>(df), statistic) < area) {
        return 0.0;
    }
    try {
        return non_central_chi_squared_distribution<double>::find_non_centrality(df, statistic,
                                                                                 area);
    } catch (const std::exception&) {
        return std::nullopt; // no convergence, or no answer: said as none
    }
}

} // namespace

std::optional<RmseaInterval> DifferenceRmsea(const DifferenceTestSize& t) {
    const bool usable = t.df >= 1.0 && t.observations > 0.0 && t.groups >= 1.0 && t.cd > 0.0 &&
                        std::isfinite(t.unscaledDifference) && std::isfinite(t.statistic) &&
                        t.statistic >= 0.0 && std::isfinite(t.df) && std::isfinite(t.observations);
    if (!usable) {
        return std::nullopt;
    }
    const double n = t.observations;
    const double spread = std::sqrt(t.groups);
    RmseaInterval r;
    r.value = std::sqrt(std::fmax((t.unscaledDifference / n) / t.df - t.cd / n, 0.0)) * spread;
    const std::optional<double> low = NoncentralityAt(t.statistic, t.df, kUpperEnd);
    const std::optional<double> high = NoncentralityAt(t.statistic, t.df, kLowerEnd);
    if (!low || !high) {
        return std::nullopt;
    }
    r.low = std::sqrt(t.cd * *low / (n * t.df)) * spread;
    r.high = std::sqrt(t.cd * *high / (n * t.df)) * spread;
    return r;
}

} // namespace torquel
