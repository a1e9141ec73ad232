#include "stats/ScaledDifference.h"

#include "runtime/Extended.h"
#include "stats/ChiSquare.h"

namespace torquel {

DifferenceParts ChiSquareDifferenceParts(double c0, double c1, double chiMore, double chiLess,
                                         double dfMore, double dfLess) {
    DifferenceParts parts;
    parts.c0 = c0;
    parts.c1 = c1;
    parts.T = Store(static_cast<Extended>(chiMore) - chiLess);
    parts.w0 = dfMore;
    parts.w1 = dfLess;
    parts.df = Store(static_cast<Extended>(dfMore) - dfLess);
    return parts;
}

DifferenceParts LogLikelihoodDifferenceParts(double c0, double c1, double llMore, double llLess,
                                             double parametersMore, double parametersLess) {
    DifferenceParts parts;
    parts.c0 = c0;
    parts.c1 = c1;
    parts.T = Store(-2.0L * (static_cast<Extended>(llMore) - llLess));
    parts.w0 = parametersMore;
    parts.w1 = parametersLess;
    parts.df = Store(static_cast<Extended>(parametersLess) - parametersMore);
    return parts;
}

WeightedFactors WeightedScalingFactors(const DifferenceParts& parts) {
    return {static_cast<Extended>(parts.w0) * parts.c0, static_cast<Extended>(parts.w1) * parts.c1};
}

ScaledDifferenceResult ScaledStatisticOfParts(const DifferenceParts& parts) {
    ScaledDifferenceResult r;
    r.ScalingFactorMore = parts.c0;
    r.ScalingFactorLess = parts.c1;
    r.ChiSquareDifference = parts.T;
    const WeightedFactors weighted = WeightedScalingFactors(parts);
    const Extended weightDifference = static_cast<Extended>(parts.w0) - parts.w1;
    r.DifferenceScaling = Store(Divide(weighted.more - weighted.less, weightDifference));
    r.ScaledDifference = Store(Divide(r.ChiSquareDifference, r.DifferenceScaling));
    r.DifferenceDf = parts.df;
    return r;
}

ScaledDifferenceResult ScaledDifferenceOfParts(const DifferenceParts& parts,
                                               const PauseHandler& pause) {
    ScaledDifferenceResult r = ScaledStatisticOfParts(parts);
    r.HasProbability = r.ScaledDifference > 0.0;
    if (r.HasProbability) {
        r.Probability = ChiSquareProbability(r.ScaledDifference, r.DifferenceDf, pause);
    }
    return r;
}

ScaledDifferenceResult ScaledDifferenceTest(const WorksheetValues& values,
                                            const PauseHandler& pause) {
    const double c0 = Store(Divide(values.ChiSquareMore, values.SBChiSquareMore));
    const double c1 = Store(Divide(values.ChiSquareLess, values.SBChiSquareLess));
    return ScaledDifferenceOfParts(ChiSquareDifferenceParts(c0, c1, values.ChiSquareMore,
                                                            values.ChiSquareLess, values.DfMore,
                                                            values.DfLess),
                                   pause);
}

} // namespace torquel
