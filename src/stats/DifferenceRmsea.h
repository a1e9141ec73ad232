// The RMSEA of the difference test of two nested models (RMSEA_D, also
// called RDR: Savalei, Brace & Fouladi, 2023, "We need to change how we
// compute RMSEA for nested model comparisons in structural equation
// modeling", Psychological Methods), with its 90 % interval, as lavaan's
// lavTestLRT prints it (since 0.6-13 for ML, since 0.6-20 for scaled tests)
// and its RMSEA intervals are computed (lav_fit_rmsea, lav_fit_rmsea_ci).
#pragma once

#include <array>
#include <optional>

namespace torquel {

// A difference test: the difference of the normal chi squares, its test
// statistic (the scaled difference; for ML the same difference), its df,
// the difference's scaling factor cd (1 for ML), and the study's total
// observations and its groups.
struct DifferenceTestSize {
    double unscaledDifference = 0.0;
    double statistic = 0.0;
    double df = 0.0;
    double cd = 1.0;
    double observations = 0.0;
    double groups = 1.0;
};

struct RmseaInterval {
    double value = 0.0;
    double low = 0.0; // the interval's ends, at 90 %
    double high = 0.0;
    // The value's range over what the printed digits allow, where it is known.
    std::optional<double> valueLow, valueHigh;
};

// What it computes: RMSEA_D = sqrt(max((D / N) / df - cd / N, 0)) sqrt(G),
// D the unscaled difference, N the observations, G the groups; its interval
// from the noncentral chi-square of the statistic T on df: lambda_L where
// its distribution function at T is .95 and lambda_U where it is .05, each
// end sqrt(cd lambda / (N df)) sqrt(G), 0 where the distribution function at
// lambda 0 is already below .95 (below .05).
// Domain: df >= 1, N > 0, G >= 1, cd > 0, D and T finite and T >= 0;
// elsewhere nothing.
// Method: the value in a few double operations; each lambda by Boost.Math's
// find_non_centrality (TOMS 748 bracketing to full double precision, at most
// Boost's 200 root iterations; a search that does not converge gives
// nothing, never a guess).
// Accuracy: the value within a few units of double rounding; the ends within
// the noncentral distribution's own accuracy (about 1e-13 relative in lambda,
// tested against R's pchisq with a tight uniroot).
std::optional<RmseaInterval> DifferenceRmsea(const DifferenceTestSize& test);

// The value's range from the range of its excess D - cd df (ExcessOverDigits):
// sqrt(max(E, 0) / (N df)) sqrt(G) at each end, rounded outward (a few units
// in the last place, Enclosure.h); no iteration.
std::array<double, 2> DifferenceRmseaRange(double excessLow, double excessHigh,
                                           const DifferenceTestSize& test);

} // namespace torquel
