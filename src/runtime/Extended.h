// Extended-precision steps with the program's floating-point rules.
//
// "Extended" is long double: the x87 80-bit format on x86-64 g++ and mingw
// (64-bit mantissa, round to nearest), IEEE binary128 in the web build (a
// 113-bit mantissa). A step computes at that precision and is stored by
// rounding to a double. An invalid operation, a division by zero or an
// overflow raises FloatError instead of yielding a NaN or an infinity;
// underflow and inexact results are silent.
#pragma once

#include "runtime/RunTimeError.h"

#include <cfloat>
#include <cmath>

namespace torquel {

using Extended = long double;

// Every printed digit of the worksheet depends on these steps being carried
// with at least a 64-bit mantissa (x86-64: the x87 format; WebAssembly: IEEE
// binary128, whose 113 bits give the same printed digits, checked against
// the native build on seeded cases).
static_assert(LDBL_MANT_DIG >= 64, "extended precision needs a long double of 64 bits or more");

// Rounds an extended value to a double, the way a step's result is stored.
inline double Store(Extended value) {
    if (std::isnan(value)) {
        throw FloatError(FloatFault::Invalid);
    }
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) {
        throw FloatError(FloatFault::Overflow);
    }
    return stored;
}

// Extended quotient; a zero divisor raises division by zero (invalid for 0/0).
inline Extended Divide(Extended dividend, Extended divisor) {
    if (divisor == 0.0L) {
        throw FloatError(dividend == 0.0L || std::isnan(dividend) ? FloatFault::Invalid
                                                                  : FloatFault::DivisionByZero);
    }
    const Extended quotient = dividend / divisor;
    if (std::isinf(quotient)) {
        throw FloatError(FloatFault::Overflow);
    }
    return quotient;
}

// Extended natural logarithm; zero raises division by zero, a negative
// argument is invalid.
inline Extended Ln(Extended value) {
    if (value < 0.0L || std::isnan(value)) {
        throw FloatError(FloatFault::Invalid);
    }
    if (value == 0.0L) {
        throw FloatError(FloatFault::DivisionByZero);
    }
    return std::log(value);
}

// Extended exponential; a result beyond the extended range overflows, a very
// negative argument underflows quietly to 0.
inline Extended Exp(Extended value) {
    const Extended result = std::exp(value);
    if (std::isinf(result)) {
        throw FloatError(FloatFault::Overflow);
    }
    return result;
}

} // namespace torquel
