#include "stats/ScaledDifference.h"

#include "stats/ChiSquare.h"
#include "stats/Extended.h"

namespace torquel {

ScaledDifferenceResult ScaledDifferenceTest(const ModelValues& values, const PauseHandler& pause) {
    ScaledDifferenceResult r;
    r.ScalingFactorMore = Store(Divide(values.ChiSquareMore, values.SBChiSquareMore));
    r.ScalingFactorLess = Store(Divide(values.ChiSquareLess, values.SBChiSquareLess));
    r.ChiSquareDifference =
        Store(static_cast<Extended>(values.ChiSquareMore) - values.ChiSquareLess);
    const Extended weightedMore = static_cast<Extended>(values.DfMore) * r.ScalingFactorMore;
    const Extended weightedLess = static_cast<Extended>(values.DfLess) * r.ScalingFactorLess;
    const Extended dfDifference = static_cast<Extended>(values.DfMore) - values.DfLess;
    r.DifferenceScaling = Store(Divide(weightedMore - weightedLess, dfDifference));
    r.ScaledDifference = Store(Divide(r.ChiSquareDifference, r.DifferenceScaling));
    r.DifferenceDf = Store(dfDifference);
    r.HasProbability = r.ScaledDifference > 0.0;
    if (r.HasProbability) {
        r.Probability = ChiSquareProbability(r.ScaledDifference, r.DifferenceDf, pause);
    }
    return r;
}

} // namespace torquel
