// The numbers of a model as given, each with the precision of its printed
// digits, and the form in which a model gives its statistic and scaling
// factor: the data that the digits' ranges are computed over.
#pragma once

#include "runtime/Powers.h"
#include "text/Numbers.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace torquel {

// A number as given, with half a unit in its last digit: every value within
// value +/- half prints the same (87.132 is 87.132 +/- 0.0005, 40 is
// 40 +/- 0.5); an exact number has no half unit. Its decimal digits where it
// has at most kMostDecimalDigits significant ones and a place within
// kExactPowersOfTen; otherwise its text (a view, which must outlive it) and
// the place of its last digit, from which LongDoublesOf makes the value and
// the half unit.
struct Given {
    std::optional<DecimalNumber> decimal;
    std::string_view text; // without `decimal` only
    long long place = 0;   // without `decimal` only
    bool exact = false;
};

// The number a text holds (one that ReadNumber accepts) and its half unit;
// `exact` for a count or a known constant.
Given GivenNumber(std::string_view text, bool exact = false);
// The same from the text's decimal, already read (ReadDecimal); or set in
// place, into a Given that the caller holds (a batch sets one a number).
Given GivenNumber(const DecimalNumber& decimal, std::string_view text, bool exact = false);
void SetGivenNumber(Given& given, const DecimalNumber& decimal, std::string_view text, bool exact);

// The value and the half unit (0 for an exact number) as long doubles, each
// within half a unit in its last place of the decimal (read from the text
// where it has no digits whole).
struct LongDoubles {
    long double value = 0.0L;
    long double half = 0.0L;
};
LongDoubles LongDoublesOf(const Given& given);

// value x 10^place in one rounding, where the power of ten is exact in a
// long double (|place| up to kExactPowersOfTen: 5^27 < 2^64); nothing
// otherwise.
inline constexpr int kExactPowersOfTen = 27;
inline constexpr std::array<long double, kExactPowersOfTen + 1> kPowersOfTen =
    PowersOf<long double, kExactPowersOfTen + 1>(10.0L);

inline std::optional<long double> TimesTenTo(long double value, long long place) {
    if (place >= 0 && place <= kExactPowersOfTen) {
        return value * kPowersOfTen[static_cast<std::size_t>(place)];
    }
    if (place < 0 && -place <= kExactPowersOfTen) {
        return value / kPowersOfTen[static_cast<std::size_t>(-place)];
    }
    return std::nullopt;
}

// The two numbers that give one model's statistic and scaling factor.
enum class GivenForm {
    ScaledNormal, // the scaled and the normal chi square (c = normal / scaled)
    ScaledFactor, // the scaled chi square and c (normal = scaled x c)
    NormalFactor, // the normal chi square and c
    LogLikelihood // the log-likelihood and c
};

struct GivenModel {
    GivenForm form = GivenForm::ScaledNormal;
    Given first;   // the scaled or normal chi square, or the log-likelihood
    Given second;  // the normal chi square or c
    double weight; // the df, or the number of free parameters (exact)
};

} // namespace torquel
