#include "stats/ChiSquare.h"

#include "runtime/Extended.h"

#include <cmath>

namespace torquel {

namespace {

// Lanczos coefficients, held at extended precision.
constexpr Extended kShift = 5.5L;
constexpr Extended kC1 = 76.18009173L;
constexpr Extended kC2 = 86.50532033L;
constexpr Extended kC3 = 24.01409822L;
constexpr Extended kC4 = 1.231739516L;
constexpr Extended kC5 = 0.00120858003L;
constexpr Extended kC6 = 0.00000536382L;
// Deliberately this value, not the exact square root of 2 pi.
constexpr Extended kScale = 2.50662827476L;

constexpr Extended kTolerance = 3e-7L;

constexpr const char* kPauseGammqInvalid = "pause in GAMMq - invalid arguments";
constexpr const char* kPauseGserNegative = "pause in GSER - x less than 0";
constexpr const char* kPauseGserItmax = "pause in GSER - a too large, itmax too small";
constexpr const char* kPauseGcfItmax = "pause in GCF - a too large, itmax too small";

// exp(a ln x - x - g), the common factor of both methods, in extended precision.
Extended Prefactor(double a, double x, double g) {
    return Exp(static_cast<Extended>(a) * Ln(x) - x - g);
}

} // namespace

double LnGamma(double xx) {
    const double x = Store(static_cast<Extended>(xx) - 1.0L);
    double t = Store(x + kShift);
    t = Store((x + 0.5L) * Ln(t) - t);
    Extended series = Divide(kC1, x + 1.0L) + 1.0L;
    series = series - Divide(kC2, x + 2.0L);
    series = series + Divide(kC3, x + 3.0L);
    series = series - Divide(kC4, x + 4.0L);
    series = series + Divide(kC5, x + 5.0L);
    series = series - Divide(kC6, x + 6.0L);
    const double s = Store(series);
    return Store(Ln(kScale * s) + t);
}

GammaPart GSER(double a, double x, const PauseHandler& pause) {
    GammaPart result;
    result.lnGamma = LnGamma(a);
    if (x <= 0.0) {
        if (x < 0.0) {
            pause.Pause(kPauseGserNegative);
        }
        result.value = 0.0;
        return result;
    }
    double ap = a;
    double sum = Store(Divide(1.0L, a));
    double del = sum;
    bool converged = false;
    for (int n = 1; n <= itmax && !converged; ++n) {
        ap = Store(ap + 1.0L);
        del = Store(Divide(static_cast<Extended>(del) * x, ap));
        sum = Store(static_cast<Extended>(sum) + del);
        converged = std::fabs(del) < std::fabs(static_cast<Extended>(sum)) * kTolerance;
    }
    if (!converged) {
        pause.Pause(kPauseGserItmax);
    }
    result.value = Store(sum * Prefactor(a, x, result.lnGamma));
    return result;
}

GammaPart GCF(double a, double x, const PauseHandler& pause) {
    GammaPart result;
    result.lnGamma = LnGamma(a);
    double gold = 0.0;
    double a0 = 1.0;
    double a1 = x;
    double b0 = 0.0;
    double b1 = 1.0;
    double fac = 1.0;
    double g = 0.0;
    bool converged = false;
    for (int n = 1; n <= itmax && !converged; ++n) {
        const double an = n;
        const double ana = Store(static_cast<Extended>(an) - a);
        a0 = Store((static_cast<Extended>(a0) * ana + a1) * fac);
        b0 = Store((static_cast<Extended>(b0) * ana + b1) * fac);
        const double anf = Store(static_cast<Extended>(an) * fac);
        a1 = Store(static_cast<Extended>(x) * a0 + static_cast<Extended>(anf) * a1);
        b1 = Store(static_cast<Extended>(x) * b0 + static_cast<Extended>(anf) * b1);
        if (a1 != 0.0) {
            fac = Store(Divide(1.0L, a1));
            g = Store(static_cast<Extended>(b1) * fac);
            converged = std::fabs(Divide(static_cast<Extended>(g) - gold, g)) < kTolerance;
            if (!converged) {
                gold = g;
            }
        }
    }
    if (!converged) {
        pause.Pause(kPauseGcfItmax);
    }
    result.value = Store(Prefactor(a, x, result.lnGamma) * g);
    return result;
}

double GAMMq(double x, double a, const PauseHandler& pause) {
    if (x < 0.0 || a <= 0.0) {
        pause.Pause(kPauseGammqInvalid);
    }
    if (x < static_cast<Extended>(a) + 1.0L) {
        return Store(1.0L - GSER(a, x, pause).value);
    }
    return GCF(a, x, pause).value;
}

double ChiSquareProbability(double statistic, double df, const PauseHandler& pause) {
    const double x = Store(static_cast<Extended>(statistic) * 0.5L);
    const double a = Store(static_cast<Extended>(df) * 0.5L);
    return GAMMq(x, a, pause);
}

} // namespace torquel
