#include "stats/ScaledDifference.h"

#include "runtime/Extended.h"
#include "stats/ChiSquare.h"

namespace torquel {

ScaledDifferenceResult ScaledStatisticOfParts(const DifferenceParts& parts) {
    ScaledDifferenceResult r;
    r.ScalingFactorMore = parts.c0;
    r.ScalingFactorLess = parts.c1;
    r.ChiSquareDifference = parts.T;
    const Extended weightedMore = static_cast<Extended>(parts.w0) * parts.c0;
    const Extended weightedLess = static_cast<Extended>(parts.w1) * parts.c1;
    const Extended weightDifference = static_cast<Extended>(parts.w0) - parts.w1;
    r.DifferenceScaling = Store(Divide(weightedMore - weightedLess, weightDifference));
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

ScaledDifferenceResult ScaledDifferenceTest(const ModelValues& values, const PauseHandler& pause) {
    DifferenceParts parts;
    parts.c0 = Store(Divide(values.ChiSquareMore, values.SBChiSquareMore));
    parts.c1 = Store(Divide(values.ChiSquareLess, values.SBChiSquareLess));
    parts.T = Store(static_cast<Extended>(values.ChiSquareMore) - values.ChiSquareLess);
    parts.w0 = values.DfMore;
    parts.w1 = values.DfLess;
    parts.df = Store(static_cast<Extended>(values.DfMore) - values.DfLess);
    return ScaledDifferenceOfParts(parts, pause);
}

} // namespace torquel
