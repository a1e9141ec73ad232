#include "comparing/DigitRange.h"

#include "comparing/WholeCorners.h"
#include "stats/Enclosure.h"
#include "text/Blanks.h"
#include "text/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace torquel {

namespace {

using Wide = long double;

// A given number's two sides (the decimal - half, + half), each enclosed.
using Sides = std::array<Enclosure<Wide>, 2>;

// A long double within half a unit in its last place of an exact value,
// enclosed.
Enclosure<Wide> Around(Wide value) {
    return Outward(value, value);
}

Sides SidesOf(const Given& given) {
    const LongDoubles number = LongDoublesOf(given);
    const Enclosure<Wide> decimal = Around(number.value);
    if (given.exact) {
        return {decimal, decimal};
    }
    const Enclosure<Wide> half = Around(number.half);
    return {decimal - half, decimal + half};
}

// What a model gives the statistic: its normal chi square N (or -2 ll) and
// W = w c, its weight times its factor; at a point or over a box.
template <class Real> struct Pieces {
    Enclosure<Real> normal;
    Enclosure<Real> weighted;
};

template <class Real>
Pieces<Real> PiecesAt(const GivenModel& model, Enclosure<Real> first, Enclosure<Real> second) {
    const Enclosure<Real> weight = Exact(Real(model.weight));
    switch (model.form) {
    case GivenForm::ScaledNormal:
        return {second, weight * (second / first)};
    case GivenForm::ScaledFactor:
        return {first * second, weight * second};
    case GivenForm::NormalFactor:
        return {first, weight * second};
    case GivenForm::LogLikelihood:
        return {Exact(Real(-2)) * first, weight * second};
    }
    return {first, weight * second};
}

template <class Real> Pieces<Real> operator-(const Pieces<Real>& pieces) {
    return {-pieces.normal, -pieces.weighted};
}

// The partial derivatives of N and W in the model's first and second number,
// over the box.
std::array<Pieces<double>, 2> SlopesOver(const GivenModel& model, Enclosure<double> first,
                                         Enclosure<double> second) {
    const Enclosure<double> weight = Exact(model.weight);
    const Enclosure<double> zero = Exact(0.0);
    const Enclosure<double> one = Exact(1.0);
    switch (model.form) {
    case GivenForm::ScaledNormal: // W = w second / first
        return {{{zero, -(weight * ((second / first) / first))}, {one, weight / first}}};
    case GivenForm::ScaledFactor: // N = first second, W = w second
        return {{{second, zero}, {first, weight}}};
    case GivenForm::NormalFactor:
        return {{{one, zero}, {zero, weight}}};
    case GivenForm::LogLikelihood:
        return {{{Exact(-2.0), zero}, {zero, weight}}};
    }
    return {{{one, zero}, {zero, weight}}};
}

// The statistic (N0 - N1) / cd with cd = (W0 - W1) / (w0 - w1).
template <class Real>
Enclosure<Real> CdOf(const Pieces<Real>& more, const Pieces<Real>& less, Enclosure<Real> weights) {
    return (more.weighted - less.weighted) / weights;
}

struct ModelBox {
    Sides first, second;
};

// The statistic at the corner whose sides are given, one bit a number:
// the more constrained model's first and second, then the other's.
Enclosure<Wide> StatisticAt(const GivenModel& more, const ModelBox& a, const GivenModel& less,
                            const ModelBox& b, unsigned corner, Enclosure<Wide> weights,
                            std::optional<Enclosure<Wide>>& cdHull) {
    const Pieces<Wide> m = PiecesAt(more, a.first[corner & 1U], a.second[(corner >> 1U) & 1U]);
    const Pieces<Wide> l =
        PiecesAt(less, b.first[(corner >> 2U) & 1U], b.second[(corner >> 3U) & 1U]);
    const Enclosure<Wide> cd = CdOf(m, l, weights);
    cdHull = cdHull ? Hull(*cdHull, cd) : cd;
    if (HoldsZero(cd)) {
        return {-std::numeric_limits<Wide>::infinity(), std::numeric_limits<Wide>::infinity()};
    }
    return (m.normal - l.normal) / cd;
}

// Where the statistic is monotone over the box: the corner where it is
// largest (one bit a number as above).
struct Monotone {
    unsigned highest = 0;
};

// Nothing where cd holds 0 over the box or the sign of a partial derivative
// is not decided.
std::optional<Monotone> MonotoneOver(const GivenModel& more, const ModelBox& a,
                                     const GivenModel& less, const ModelBox& b) {
    const std::array<Enclosure<double>, 4> box = {
        AsDoubles(Hull(a.first[0], a.first[1])), AsDoubles(Hull(a.second[0], a.second[1])),
        AsDoubles(Hull(b.first[0], b.first[1])), AsDoubles(Hull(b.second[0], b.second[1]))};
    const Pieces<double> m = PiecesAt(more, box[0], box[1]);
    const Pieces<double> l = PiecesAt(less, box[2], box[3]);
    const Enclosure<double> weights = Exact(more.weight) - Exact(less.weight);
    const Enclosure<double> scaling = m.weighted - l.weighted; // cd (w0 - w1)
    if (HoldsZero(scaling)) {
        return std::nullopt;
    }
    const Enclosure<double> difference = m.normal - l.normal;
    const std::array<Pieces<double>, 2> slopesMore = SlopesOver(more, box[0], box[1]);
    const std::array<Pieces<double>, 2> slopesLess = SlopesOver(less, box[2], box[3]);
    const std::array<Pieces<double>, 4> slopes = {slopesMore[0], slopesMore[1], -slopesLess[0],
                                                  -slopesLess[1]};
    // The weights' difference is exact and never 0 (the dfs or the
    // parameters differ); its sign turns the derivative's.
    const bool turned = weights.low < 0.0;
    unsigned corner = 0;
    for (unsigned k = 0; k < slopes.size(); ++k) {
        // d statistic / d x = (dN cd - T dW / (w0 - w1)) / cd^2, whose sign
        // is that of dN cd (w0 - w1) - T dW, turned where w0 - w1 < 0.
        const Enclosure<double> sign = slopes[k].normal * scaling - difference * slopes[k].weighted;
        if (turned ? sign.high <= 0.0 : sign.low >= 0.0) {
            corner |= 1U << k;
        } else if (turned ? sign.low < 0.0 : sign.high > 0.0) {
            return std::nullopt;
        }
    }
    return Monotone{corner};
}

} // namespace

double LowestPrinted(const Given& given) {
    return DownToDouble(SidesOf(given)[0].low);
}

double HighestPrinted(const Given& given) {
    return UpToDouble(SidesOf(given)[1].high);
}

namespace {

// The statistic's range over the box, or cd's where that holds 0.
struct BoxRange {
    std::optional<Enclosure<double>> statistic;
    std::optional<Enclosure<double>> cdHoldingZero;
};

BoxRange RangeInIntervals(const GivenModel& more, const GivenModel& less) {
    const ModelBox a{SidesOf(more.first), SidesOf(more.second)};
    const ModelBox b{SidesOf(less.first), SidesOf(less.second)};
    const Enclosure<Wide> weights = Exact(Wide(more.weight)) - Exact(Wide(less.weight));
    std::optional<Enclosure<Wide>> cd;
    std::optional<Enclosure<Wide>> statistic;
    BoxRange range;
    if (const std::optional<Monotone> monotone = MonotoneOver(more, a, less, b)) {
        constexpr unsigned kAllNumbers = 0xFU;
        const unsigned highest = monotone->highest;
        const Enclosure<Wide> low =
            StatisticAt(more, a, less, b, ~highest & kAllNumbers, weights, cd);
        const Enclosure<Wide> high = StatisticAt(more, a, less, b, highest, weights, cd);
        statistic = Enclosure<Wide>{low.low, high.high};
    } else {
        constexpr unsigned kCorners = 16;
        for (unsigned corner = 0; corner < kCorners; ++corner) {
            const Enclosure<Wide> here = StatisticAt(more, a, less, b, corner, weights, cd);
            statistic = statistic ? Hull(*statistic, here) : here;
        }
        if (HoldsZero(*cd)) { // the statistic is unbounded
            range.cdHoldingZero = Enclosure<double>{DownToDouble(cd->low), UpToDouble(cd->high)};
            return range;
        }
    }
    range.statistic = Enclosure<double>{DownToDouble(statistic->low), UpToDouble(statistic->high)};
    return range;
}

BoxRange RangeOverBox(const GivenModel& more, const GivenModel& less) {
    if (const std::optional<CornerRange> whole = RangeInWholeNumbers(more, less)) {
        return {Enclosure<double>{whole->statisticLow, whole->statisticHigh}, std::nullopt};
    }
    return RangeInIntervals(more, less);
}

} // namespace

std::optional<DigitRange> RangeOverDigits(const GivenModel& more, const GivenModel& less, double df,
                                          const std::optional<TailPoint>& atPoint) {
    const BoxRange box = RangeOverBox(more, less);
    if (box.cdHoldingZero) {
        DigitRange range;
        range.cdLow = box.cdHoldingZero->low;
        range.cdHigh = box.cdHoldingZero->high;
        return range; // the statistic is unbounded: nothing more to say
    }
    return RangeOfStatistic(box.statistic->low, box.statistic->high, df, atPoint);
}

std::optional<std::array<double, 2>> ExcessOverDigits(const GivenModel& more,
                                                      const GivenModel& less) {
    if (more.form == GivenForm::LogLikelihood || less.form == GivenForm::LogLikelihood) {
        return std::nullopt;
    }
    const ModelBox a{SidesOf(more.first), SidesOf(more.second)};
    const ModelBox b{SidesOf(less.first), SidesOf(less.second)};
    std::optional<Enclosure<Wide>> hull;
    for (unsigned corner = 0; corner < 16U; ++corner) {
        const Pieces<Wide> m = PiecesAt(more, a.first[corner & 1U], a.second[(corner >> 1U) & 1U]);
        const Pieces<Wide> l =
            PiecesAt(less, b.first[(corner >> 2U) & 1U], b.second[(corner >> 3U) & 1U]);
        const Enclosure<Wide> excess = (m.normal - m.weighted) - (l.normal - l.weighted);
        hull = hull ? Hull(*hull, excess) : excess;
    }
    const Enclosure<double> range = AsDoubles(*hull);
    return std::array<double, 2>{range.low, range.high};
}

std::optional<DigitRange> RangeOfStatistic(double low, double high, double df,
                                           const std::optional<TailPoint>& atPoint) {
    // Set in the returned range's own place, not made apart and copied in.
    std::optional<DigitRange> range(std::in_place);
    range->statisticLow = low;
    range->statisticHigh = high;
    if (!(high > 0.0)) {
        return range;
    }
    const std::optional<TailRange> p = UpperTailOver(low, high, df, atPoint);
    if (!p) {
        range.reset();
        return range;
    }
    range->pLow = p->low;
    range->pHigh = p->high;
    return range;
}

} // namespace torquel
