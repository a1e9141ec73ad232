#include "stats/UpperTail.h"

#include "stats/Enclosure.h"

#include <boost/math/special_functions/gamma.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace torquel {

namespace {

// ln 2^-60: a lower tail below 2^-60 is far under the 2^-54 at which 1 - P
// rounds to 1, a margin no rounding of the bound's own terms comes near.
constexpr double kLogNegligibleLowerTail = -60.0 * 0.6931471805599453;

// P(a, x) <= x^a / Gamma(a + 1), since the integrand's e^-t is at most 1.
// Where that bound is negligible, Q is exactly 1 in double precision.
// (Boost's gamma_q overflows in tgamma there once a passes about 1755.)
// Only below the shape can it be (x^a / Gamma(a + 1) >= 1/2 for x >= a
// >= 1/2), so the bound's logarithms are taken there only.
bool UpperTailIsOne(double a, double x) {
    return x < a && a * std::log(x) - std::lgamma(a + 1.0) < kLogNegligibleLowerTail;
}

// The closed forms' reach: whole dfs up to kClosedFormDf; y = x / 2 up to
// kLargestEvenHalf for an even df (e^-y stays a normal double) and up to
// kLargestOddHalf for an odd one (erfc's relative error from the rounding of
// sqrt(y) is about y eps).
constexpr double kClosedFormDf = 40.0;
constexpr double kLargestEvenHalf = 700.0;
constexpr double kLargestOddHalf = 50.0;
constexpr double kPi = 3.14159265358979323846;

// A whole df within the closed forms' reach (0 to kClosedFormDf) is even.
bool IsEven(double df) {
    return static_cast<int>(df) % 2 == 0;
}

bool HasClosedForm(double y, double df) {
    if (!(df >= 0.0 && df <= kClosedFormDf) || std::trunc(df) != df) {
        return false;
    }
    return IsEven(df) ? y <= kLargestEvenHalf : y <= kLargestOddHalf;
}

// Q(df/2, y) and the chi-square density at x = 2y from the same terms.
struct ClosedForm {
    double q = 0.0;
    double density = 0.0;
};

// Q(df/2, y) as a sum of positive terms (Abramowitz & Stegun 26.4.4-5):
// df = 2m: e^-y (1 + y + y^2/2! + ... + y^(m-1)/(m-1)!);
// df = 2m + 1: erfc(sqrt y) + e^-y (y^(1/2)/Gamma(3/2) + ... + y^(m-1/2)/Gamma(m+1/2)).
// Each term from the one before in one multiplication and one division. The
// last term summed, times e^-y / 2, is the density e^-y y^(a-1) / Gamma(a) / 2
// (a = df / 2; df = 1: e^-y / sqrt(pi y) / 2), within (df + 8) units of
// double rounding (a multiplication and a division a term, exp's and sqrt's
// own).
ClosedForm ClosedFormAt(double y, double df) {
    const int m = static_cast<int>(df / 2.0);
    double sum = 0.0;
    double last = 0.0; // the last term summed
    if (IsEven(df)) {
        double term = 1.0;
        for (int k = 0; k < m; ++k) {
            sum += term;
            last = term;
            term *= y / (k + 1.0);
        }
        const double decay = std::exp(-y);
        return {decay * sum, decay * last / 2.0};
    }
    double term = 2.0 * std::sqrt(y / kPi); // y^(1/2) / Gamma(3/2)
    for (int k = 1; k <= m; ++k) {
        sum += term;
        last = term;
        term *= y / (k + 0.5);
    }
    const double decay = std::exp(-y);
    const double density = m == 0 ? decay / std::sqrt(kPi * y) / 2.0 : decay * last / 2.0;
    return {std::erfc(std::sqrt(y)) + decay * sum, density};
}

// The tail is a probability: near 0 the rounded sum lands a unit above 1,
// which the exact tail never reaches, so it is held at 1.
ClosedForm ClosedFormTail(double y, double df) {
    ClosedForm form = ClosedFormAt(y, df);
    form.q = std::min(1.0, form.q);
    return form;
}

// Boost.Math evaluates gamma_q of a double in long double; in double it is
// four times as quick, and where it gives p of kQuickSmallest or more at a df
// of kQuickDf or less (its uniform expansion and its prefix from log1pmx,
// whose rounding grows with -ln p, not with df) within 4e-14 of the long
// double evaluation (UpperTail.h). Elsewhere (deeper tails, where its prefix's
// rounding grows with df, and larger dfs) p is taken in long double.
constexpr double kQuickSmallest = 1e-10;
constexpr double kQuickDf = 1e6;
using InDouble = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

// Temme's uniform asymptotic expansion of Q(a, x) for a large shape
// (Temme, 1979, SIAM J. Math. Anal. 10, 757-766; DiDonato & Morris, 1986,
// take it for a > 20 near the centre): Q = erfc(sqrt(a phi)) / 2 + e^-(a phi)
// / sqrt(2 pi a) times a series in 1/a, phi = sigma - ln(1 + sigma), sigma =
// (x - a) / a, in long double with Boost's 64-bit coefficients (thirteen
// polynomials in z = sqrt(2 phi), valid for |sigma| below kTemmeSpread).
// Boost itself takes it only where p is above about 1e-6 and sums its
// continued fraction deeper in the tail, thousands of terms at a million df
// and within about 1e-13 of the 50-digit references there; the expansion,
// whose erfc and exponent lose only (a phi) units of long double rounding
// (under 1e-16 for any p above the smallest double), is within 4e-16 of them
// (the tests' table and sweep) at a tenth of the cost. For a shape from
// kTemmeShape up, where its terms past the first are small. No iteration.
constexpr double kTemmeShape = 1e4;
constexpr double kTemmeSpread = 0.4;

std::optional<double> TemmeQ(double a, double x) {
    const long double sigma = (static_cast<long double>(x) - a) / a;
    if (!(a >= kTemmeShape) || !(std::fabs(sigma) < kTemmeSpread)) {
        return std::nullopt;
    }
    using Coefficients = boost::integral_constant<int, 64>;
    const long double near = boost::math::detail::igamma_temme_large(
        static_cast<long double>(a), static_cast<long double>(x), boost::math::policies::policy<>(),
        static_cast<const Coefficients*>(nullptr)); // Q above the shape, P below it
    return static_cast<double>(x >= a ? near : 1.0L - near);
}

// Whether p lies below kQuickSmallest for certain, by a bound above the
// statistic: for t >= x, (t / x)^(a - 1) <= e^((a - 1)(t / x - 1)) (as ln u <=
// u - 1, for a >= 1; for a < 1 the power is at most 1), so Gamma(a, x) <=
// x^(a - 1) e^-x / (1 - (a - 1) / x) for x > a - 1. Where the bound's
// logarithm is that far below (a margin of kBoundMargin over its own
// rounding), the evaluation in double, which would be refused, is not tried.
constexpr double kBoundMargin = 1.0;

bool FarBelowQuick(double a, double x) {
    if (!(x > a)) {
        return false;
    }
    const double fraction = a >= 1.0 ? -std::log1p(-(a - 1.0) / x) : 0.0;
    const double bound = (a - 1.0) * std::log(x) - x + fraction - std::lgamma(a);
    return bound < std::log(kQuickSmallest) - kBoundMargin;
}

double GammaQ(double a, double x) {
    if (a <= kQuickDf / 2.0 && !FarBelowQuick(a, x)) {
        try {
            const double quick = boost::math::gamma_q(a, x, InDouble());
            if (quick >= kQuickSmallest && quick <= 1.0) {
                return quick;
            }
        } catch (const std::exception&) {
            // taken again in long double
        }
    }
    if (const std::optional<double> temme = TemmeQ(a, x)) {
        return *temme;
    }
    return boost::math::gamma_q(a, x);
}

} // namespace

std::optional<TailPoint> ChiSquareTailPoint(double statistic, double df) {
    if (!(statistic > 0.0) || !(df > 0.0) || !std::isfinite(statistic) || !std::isfinite(df)) {
        return std::nullopt;
    }
    if (HasClosedForm(statistic / 2.0, df)) {
        const ClosedForm form = ClosedFormTail(statistic / 2.0, df);
        return TailPoint{statistic, form.q, form.density};
    }
    if (UpperTailIsOne(df / 2.0, statistic / 2.0)) {
        return TailPoint{statistic, 1.0};
    }
    try {
        const double p = GammaQ(df / 2.0, statistic / 2.0);
        if (!std::isfinite(p)) {
            return std::nullopt;
        }
        return TailPoint{statistic, p};
    } catch (const std::exception&) {
        return std::nullopt; // domain, overflow or evaluation (no convergence) errors
    }
}

std::optional<double> ChiSquareUpperTail(double statistic, double df) {
    const std::optional<TailPoint> point = ChiSquareTailPoint(statistic, df);
    return point ? std::optional<double>(point->p) : std::nullopt;
}

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// ln 2, to double precision.
constexpr double kLn2 = 0.69314718055994531;
// The rounding of a few double operations, relative: the terms' margin.
constexpr double kFewRoundings = 64.0 * kEpsilon;
// The closed-form density's roundings past its df (ClosedFormAt), with
// a margin.
constexpr double kDensityRoundings = 16.0;

// p at each end by the routine (1 at a statistic of 0 or below).
std::optional<TailRange> AtTheEnds(double low, double high, double df) {
    const std::optional<double> atHigh = ChiSquareUpperTail(high, df);
    const std::optional<double> atLow = low > 0.0 ? ChiSquareUpperTail(low, df) : 1.0;
    if (!atHigh || !atLow) {
        return std::nullopt;
    }
    return TailRange{*atHigh, *atLow};
}

// Where |g d| is below this, the integral below is summed from its series.
constexpr double kSmallExponent = 1.0 / 64.0;

// An upper bound on the integral of exp(g u) for u from 0 to d (d >= 0):
// (e^z - 1) / z d with z = g d, for a small z from its series to z^4 / 5!
// and the remainder's bound |z|^5 / 6! e^|z| <= |z|^5 / 700 (the series' own
// rounding is left to the caller's margin), else from expm1.
double ExpIntegral(double g, double d) {
    const double z = g * d;
    if (std::fabs(z) < kSmallExponent) {
        constexpr double kRemainder = 1.0 / 700.0;
        const double z2 = z * z;
        const double series = 1.0 + z / 2.0 + z2 / 6.0 + z2 * z / 24.0 + z2 * z2 / 120.0;
        return d * (series + z2 * z2 * std::fabs(z) * kRemainder);
    }
    return std::expm1(z) / g;
}

// The density at x0 and its log's slope there, with the relative error of
// the density's terms; nothing where the tangent bound does not hold. The
// point's own density where it came with p (from the closed forms' terms).
struct Tangent {
    double density;
    double slope;
    double error;
};
Tangent TangentAt(const TailPoint& at, double df) {
    const double x0 = at.statistic;
    const double a = df / 2.0;
    if (HasClosedForm(x0 / 2.0, df)) {
        return {at.density > 0.0 ? at.density : ClosedFormAt(x0 / 2.0, df).density,
                (a - 1.0) / x0 - 0.5, (df + kDensityRoundings) * kEpsilon};
    }
    const double terms[] = {(a - 1.0) * std::log(x0), -x0 / 2.0, -a * kLn2, -std::lgamma(a)};
    double logDensity = 0.0;
    double size = 0.0;
    for (const double term : terms) {
        logDensity += term;
        size += std::fabs(term);
    }
    return {std::exp(logDensity), (a - 1.0) / x0 - 0.5, kFewRoundings * (1.0 + size)};
}

// The share of p(x0) that the integral to the high end may take: below it,
// p(high) = p(x0) - I2 loses at most one bit to cancellation.
constexpr double kMostCancelled = 0.5;

// The range from a point by the tangent bound, or nothing where the range
// is too wide for it (its gap over the exact range would pass the
// routine's accuracy, or p(high) would cancel) or the point is not inside it.
std::optional<TailRange> FromThePoint(double low, double high, double df, const TailPoint& at) {
    const double x0 = at.statistic;
    if (!(df >= 2.0) || !(x0 > 0.0) || !(low <= x0 && x0 <= high) || !std::isfinite(at.p)) {
        return std::nullopt;
    }
    const Tangent t = TangentAt(at, df);
    const double below = Up(x0 - std::max(low, 0.0));
    const double above = Up(high - x0);
    // The tangent's gap over each side: f |(ln f)''| d^3 / 6 at most, near x0,
    // with |(ln f)''| = |df/2 - 1| / x0^2; compared multiplied out, without a
    // division on the way.
    const double reach = low > 0.0 ? std::max(below, above) : above; // p(low) is 1 otherwise
    constexpr double kSixTimesAccuracy = 6.0 * kUpperTailAccuracy;
    if (!(t.density * std::fabs(df / 2.0 - 1.0) * (reach * reach * reach) <=
          kSixTimesAccuracy * at.p * (x0 * x0))) {
        return std::nullopt;
    }
    const double widen = 1.0 + t.error + kFewRoundings;
    const double upToLow = t.density * ExpIntegral(-t.slope, below) * widen;
    const double downToHigh = t.density * ExpIntegral(t.slope, above) * widen;
    if (!(downToHigh <= at.p * kMostCancelled)) {
        return std::nullopt; // p(high) would cancel digits away: taken at the end
    }
    return TailRange{std::max(0.0, Down(at.p * (1.0 - kUpperTailAccuracy) - downToHigh)),
                     low > 0.0 ? std::min(1.0, Up(at.p * (1.0 + kUpperTailAccuracy) + upToLow))
                               : 1.0};
}

} // namespace

std::optional<TailRange> UpperTailOver(double low, double high, double df,
                                       const std::optional<TailPoint>& atPoint) {
    if (atPoint) {
        if (auto fromPoint = FromThePoint(low, high, df, *atPoint)) {
            return fromPoint;
        }
    }
    const std::optional<TailRange> ends = AtTheEnds(low, high, df);
    if (!ends) {
        return std::nullopt;
    }
    return TailRange{std::max(0.0, ends->low * (1.0 - kUpperTailAccuracy)),
                     std::min(1.0, ends->high * (1.0 + kUpperTailAccuracy))};
}

} // namespace torquel
