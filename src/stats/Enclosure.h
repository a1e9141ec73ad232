// Closed intervals that hold an exact value, in the arithmetic of one
// floating type (double or long double) rounded to nearest.
//
// What it computes: the sum, difference, product and quotient of two
// enclosures, each an enclosure of every exact result of its operands.
// Domain: finite bounds; a quotient only by an enclosure that does not hold 0.
// Method: interval arithmetic (the bounds' products and quotients chosen by
// their signs), each result bound carried outward past its rounding: a
// result rounded to nearest lies within half a unit in the last place of the
// exact one, and a step of two epsilons relative (at least two units in the
// last place) plus the smallest subnormal (for results near 0) carries the
// bound past it, even once the step itself is rounded to nearest, with no
// call to the library per operation.
// Accuracy: a proven enclosure, each operation wider than the exact interval
// by at most a few units in the last place of each bound.
// Reference: Moore, Kearfott & Cloud (2009), Introduction to Interval
// Analysis, SIAM, ch. 2-3; Higham (2002), Accuracy and Stability of Numerical
// Algorithms, 2nd ed., SIAM, sec. 2.2 (the error of rounding to nearest).
// No iteration.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace torquel {

// Each operation is a few instructions, always inline: an enclosure's ends
// are worked on where they are, not passed through calls.

template <class Real> struct Enclosure {
    Real low;
    Real high;
};

template <class Real> constexpr Real kOutwardStep = 2 * std::numeric_limits<Real>::epsilon();

template <class Real> [[gnu::always_inline]] inline Real Down(Real value) {
    return value -
           (std::fabs(value) * kOutwardStep<Real> + std::numeric_limits<Real>::denorm_min());
}

template <class Real> [[gnu::always_inline]] inline Real Up(Real value) {
    return value +
           (std::fabs(value) * kOutwardStep<Real> + std::numeric_limits<Real>::denorm_min());
}

// The bounds of a result rounded to nearest, carried outward.
template <class Real> [[gnu::always_inline]] inline Enclosure<Real> Outward(Real low, Real high) {
    return {Down(low), Up(high)};
}

// A value the type holds exactly (a count, a small power of two).
template <class Real> [[gnu::always_inline]] inline Enclosure<Real> Exact(Real value) {
    return {value, value};
}

template <class Real> [[gnu::always_inline]] inline bool HoldsZero(Enclosure<Real> a) {
    return a.low <= 0 && a.high >= 0;
}

template <class Real>
[[gnu::always_inline]] inline Enclosure<Real> Hull(Enclosure<Real> a, Enclosure<Real> b) {
    return {std::min(a.low, b.low), std::max(a.high, b.high)};
}

template <class Real> [[gnu::always_inline]] inline Enclosure<Real> operator-(Enclosure<Real> a) {
    return {-a.high, -a.low};
}

template <class Real>
[[gnu::always_inline]] inline Enclosure<Real> operator+(Enclosure<Real> a, Enclosure<Real> b) {
    return Outward(a.low + b.low, a.high + b.high);
}

template <class Real>
[[gnu::always_inline]] inline Enclosure<Real> operator-(Enclosure<Real> a, Enclosure<Real> b) {
    return Outward(a.low - b.high, a.high - b.low);
}

template <class Real>
[[gnu::always_inline]] inline Enclosure<Real> operator*(Enclosure<Real> a, Enclosure<Real> b) {
    if (a.low >= 0 && b.low >= 0) { // the common case: two positive numbers
        return Outward(a.low * b.low, a.high * b.high);
    }
    const Real p = a.low * b.low;
    const Real q = a.low * b.high;
    const Real r = a.high * b.low;
    const Real s = a.high * b.high;
    return Outward(std::min(std::min(p, q), std::min(r, s)),
                   std::max(std::max(p, q), std::max(r, s)));
}

// a / b for a divisor above 0.
template <class Real>
[[gnu::always_inline]] inline Enclosure<Real> OverPositive(Enclosure<Real> a, Enclosure<Real> b) {
    if (a.low >= 0) {
        return Outward(a.low / b.high, a.high / b.low);
    }
    if (a.high <= 0) {
        return Outward(a.low / b.low, a.high / b.high);
    }
    return Outward(a.low / b.low, a.high / b.low);
}

// Only for a divisor that does not hold 0: a / b = -a / -b.
template <class Real>
[[gnu::always_inline]] inline Enclosure<Real> operator/(Enclosure<Real> a, Enclosure<Real> b) {
    return b.low > 0 ? OverPositive(a, b) : OverPositive(-a, -b);
}

// A long double enclosure as a double one, still holding the exact value.
[[gnu::always_inline]] inline Enclosure<double> AsDoubles(Enclosure<long double> a) {
    return Outward(static_cast<double>(a.low), static_cast<double>(a.high));
}

// A double's bits and back, copied (the web build's C++ library has no
// std::bit_cast).
[[gnu::always_inline]] inline std::uint64_t BitsOf(double d) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

[[gnu::always_inline]] inline double DoubleOf(std::uint64_t bits) {
    double d = 0.0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The next double below, or above, a double that is not a NaN (the largest
// double below +inf, the smallest step from 0 of either sign, an infinity
// itself past the end): nextafter's results toward -inf and +inf, from the
// bits in place, without its call.
// Finite doubles of one sign are ordered as their bits are.
[[gnu::always_inline]] inline double NextDown(double d) {
    if (d == 0.0) {
        return -std::numeric_limits<double>::denorm_min();
    }
    if (d == -std::numeric_limits<double>::infinity()) {
        return d;
    }
    const std::uint64_t bits = BitsOf(d);
    return DoubleOf(d > 0.0 ? bits - 1 : bits + 1);
}

[[gnu::always_inline]] inline double NextUp(double d) {
    if (d == 0.0) {
        return std::numeric_limits<double>::denorm_min();
    }
    if (d == std::numeric_limits<double>::infinity()) {
        return d;
    }
    const std::uint64_t bits = BitsOf(d);
    return DoubleOf(d > 0.0 ? bits + 1 : bits - 1);
}

// A long double rounded down, or up, to a double: the nearest double on that
// side of it.
[[gnu::always_inline]] inline double DownToDouble(long double value) {
    const double d = static_cast<double>(value);
    return static_cast<long double>(d) > value ? NextDown(d) : d;
}

[[gnu::always_inline]] inline double UpToDouble(long double value) {
    const double d = static_cast<double>(value);
    return static_cast<long double>(d) < value ? NextUp(d) : d;
}

} // namespace torquel
