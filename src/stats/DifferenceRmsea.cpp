#include "stats/DifferenceRmsea.h"

#include "stats/Enclosure.h"

#include <boost/math/distributions/non_central_chi_squared.hpp>

#include <array>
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

std::array<double, 2> DifferenceRmseaRange(double excessLow, double excessHigh,
                                           const DifferenceTestSize& t) {
    const Enclosure<double> excess{std::fmax(excessLow, 0.0), std::fmax(excessHigh, 0.0)};
    const Enclosure<double> size = Exact(t.observations) * Exact(t.df);
    const Enclosure<double> share = OverPositive(excess, size);
    const Enclosure<double> root = Outward(std::sqrt(share.low), std::sqrt(share.high));
    const Enclosure<double> spread = Outward(std::sqrt(t.groups), std::sqrt(t.groups));
    const Enclosure<double> range = root * spread;
    return {std::fmax(range.low, 0.0), range.high};
}

} // namespace torquel
