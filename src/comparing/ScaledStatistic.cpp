#include "comparing/ScaledStatistic.h"

#include "comparing/DigitRange.h"
#include "comparing/Naming.h"
#include "runtime/Extended.h"
#include "stats/ScaledDifference.h"
#include "stats/UpperTail.h"
#include "text/Numbers.h"
#include "text/Refusal.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace torquel::comparison {

namespace {

DifferenceParts PartsOf(const CheckedNumbers& more, const CheckedNumbers& less) {
    return more.logLikelihood
               ? LogLikelihoodDifferenceParts(more.c, less.c, more.ll, less.ll, more.df, less.df)
               : ChiSquareDifferenceParts(more.c, less.c, more.normal, less.normal, more.df,
                                          less.df);
}

constexpr const char* kNegative =
    "negative scaled difference: the scaling correction factors make cd negative (the less "
    "constrained model's, weighted by its df, outweighs the more constrained model's), so no "
    "significance test is possible";

constexpr const char* kZeroScaling =
    "cd is zero: the models' scaling does not differ, no test is possible";

// How many units in the last place of the larger weighted factor the
// numerator of cd may stand from 0 and still be 0 up to the rounding of its
// terms (each factor is rounded once, as typed or as a quotient).
constexpr double kZeroScalingUlps = 8.0;

// cd's numerator w0 c0 - w1 c1 is zero to within the rounding of its terms.
bool ScalingIsZero(const DifferenceParts& parts) {
    const WeightedFactors weighted = WeightedScalingFactors(parts);
    const Extended larger = std::max(std::fabs(weighted.more), std::fabs(weighted.less));
    return std::fabs(weighted.more - weighted.less) <= kZeroScalingUlps * DBL_EPSILON * larger;
}

// The scaled statistic and its probability, to double precision, with the
// density there where it came with p (TailPoint).
struct Scaled {
    ScaledDifferenceResult result;
    std::optional<double> p;
    double density = 0.0;
};

Scaled ScaledOf(const DifferenceParts& parts, const std::string& row, const char* which) {
    if (ScalingIsZero(parts)) {
        throw Refusal("row " + row + ": " + which + kZeroScaling);
    }
    const auto said = [&] {
        return "row " + row + ": " + which + "cd or the statistic T / cd (T " +
               WriteNumber(parts.T) + ", c0 " + WriteNumber(parts.c0) + ", c1 " +
               WriteNumber(parts.c1) + ")";
    };
    Scaled scaled{Guarded([&] { return ScaledStatisticOfParts(parts); }, said), std::nullopt};
    if (scaled.result.ScaledDifference > 0.0) {
        const std::optional<TailPoint> point =
            ChiSquareTailPoint(scaled.result.ScaledDifference, parts.df);
        if (!point) {
            throw Refusal("row " + row + ": " + which +
                          "the probability could not be computed to double precision");
        }
        scaled.p = point->p;
        scaled.density = point->density;
    }
    return scaled;
}

// Where a probability's range crosses a conventional level.
constexpr std::array<double, 2> kLevels = {0.05, 0.01};

// The range the printed digits leave to cd, the statistic and p, and words
// where they do not decide the result; `density`, the density at the
// statistic where it came with p.
void AddDigitRange(ComparisonOutcome& out, const CheckedNumbers& more, const CheckedNumbers& less,
                   double df, double density) {
    std::optional<TailPoint> atPoint;
    if (out.scaledDifference && out.p) {
        atPoint = TailPoint{*out.scaledDifference, *out.p, density};
    }
    const std::optional<DigitRange> range = RangeOverDigits(more.given, less.given, df, atPoint);
    if (!range) {
        AddNote(out, "the range the printed digits allow could not be computed");
        return;
    }
    if (!range->statisticLow) {
        AddNote(out, "the printed digits do not decide the sign of cd (" +
                         RangeText(*range->cdLow, *range->cdHigh) +
                         "): the scaled difference can take any size");
        return;
    }
    out.scaledDifferenceLow = range->statisticLow;
    out.scaledDifferenceHigh = range->statisticHigh;
    out.pLow = range->pLow;
    out.pHigh = range->pHigh;
    if (!(*range->statisticLow > 0.0)) {
        AddNote(out, "the printed digits allow a scaled difference of 0 or below (" +
                         RangeText(*range->statisticLow, *range->statisticHigh) + ")");
    }
    for (const double level : kLevels) {
        if (range->pLow && *range->pLow < level && *range->pHigh >= level) {
            AddNote(out, "the printed digits do not decide p against " + WriteNumber(level) +
                             " (p " + RangeText(*range->pLow, *range->pHigh) + ")");
            break;
        }
    }
}

// The difference's parts, a fault said with the numbers it came from.
DifferenceParts GuardedParts(const CheckedNumbers& more, const CheckedNumbers& less,
                             const std::string& row) {
    const auto said = [&] {
        return "row " + row + ": " +
               (more.logLikelihood
                    ? "the difference T = -2 (ll0 - ll1) (ll0 " + WriteNumber(more.ll) + ", ll1 " +
                          WriteNumber(less.ll) + ")"
                    : "the difference T = " +
                          StepOf("chi", "-", "chi", "", more.normal, less.normal));
    };
    return Guarded([&] { return PartsOf(more, less); }, said);
}

} // namespace

void FillTest(ComparisonOutcome& out, const CheckedNumbers& more, const CheckedNumbers& less,
              const std::optional<double>& c10, const std::string& row) {
    DifferenceParts parts = GuardedParts(more, less, row);
    const Scaled scaled = ScaledOf(parts, row, "");
    const ScaledDifferenceResult& r = scaled.result;
    out.c0 = r.ScalingFactorMore;
    out.c1 = r.ScalingFactorLess;
    out.cd = r.DifferenceScaling;
    out.chiDifference = r.ChiSquareDifference;
    out.scaledDifference = r.ScaledDifference;
    out.df = r.DifferenceDf;
    out.pUnscaled = ChiSquareUpperTail(parts.T, parts.df);
    out.p = scaled.p;
    out.status = out.p ? ComparisonStatus::Ok : ComparisonStatus::NegativeStatistic;
    if (!out.p) {
        out.message = kNegative;
    }
    AddDigitRange(out, more, less, parts.df, scaled.density);
    if (c10) {
        parts.c1 = *c10;
        const Scaled strict = ScaledOf(parts, row, "strictly positive test: ");
        out.cd10 = strict.result.DifferenceScaling;
        out.scaledDifference10 = strict.result.ScaledDifference;
        out.p10 = strict.p;
        if (!strict.p) {
            out.message += std::string(out.message.empty() ? "" : "; ") +
                           "strictly positive test: negative scaled difference";
        }
    }
}

} // namespace torquel::comparison
