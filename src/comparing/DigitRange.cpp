#include "comparing/DigitRange.h"

#include "stats/UpperTail.h"
#include "text/Blanks.h"
#include "text/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace torquel {

namespace {

using Wide = long double;
constexpr Wide kInfinity = std::numeric_limits<Wide>::infinity();

// A closed interval of long doubles that holds the exact value.
struct Enclosure {
    Wide low;
    Wide high;
};

Enclosure Outward(Wide low, Wide high) {
    return {std::nextafter(low, -kInfinity), std::nextafter(high, kInfinity)};
}

Enclosure operator+(Enclosure a, Enclosure b) {
    return Outward(a.low + b.low, a.high + b.high);
}

Enclosure operator-(Enclosure a, Enclosure b) {
    return Outward(a.low - b.high, a.high - b.low);
}

Enclosure operator*(Enclosure a, Enclosure b) {
    const std::array<Wide, 4> p = {a.low * b.low, a.low * b.high, a.high * b.low, a.high * b.high};
    return Outward(*std::min_element(p.begin(), p.end()), *std::max_element(p.begin(), p.end()));
}

bool HoldsZero(Enclosure a) {
    return a.low <= 0.0L && a.high >= 0.0L;
}

// Only for a divisor that does not hold 0.
Enclosure operator/(Enclosure a, Enclosure b) {
    const std::array<Wide, 4> q = {a.low / b.low, a.low / b.high, a.high / b.low, a.high / b.high};
    return Outward(*std::min_element(q.begin(), q.end()), *std::max_element(q.begin(), q.end()));
}

Enclosure Exact(Wide value) {
    return {value, value};
}

// A long double rounded to nearest from a decimal, widened by a unit in its
// last place each way: the decimal lies inside.
Enclosure AroundDecimal(Wide value) {
    return Outward(value, value);
}

// The corner of a given number: value - half (side 0) or value + half (side 1).
Enclosure Corner(const Given& given, int side) {
    if (given.half == 0.0L) {
        return AroundDecimal(given.value);
    }
    const Enclosure half = AroundDecimal(given.half);
    return side == 0 ? AroundDecimal(given.value) - half : AroundDecimal(given.value) + half;
}

struct ModelCorner {
    Enclosure normal; // the normal chi square, or -2 ll
    Enclosure c;
};

ModelCorner ModelAt(const GivenModel& model, int firstSide, int secondSide) {
    const Enclosure first = Corner(model.first, firstSide);
    const Enclosure second = Corner(model.second, secondSide);
    switch (model.form) {
    case GivenForm::ScaledNormal:
        return {second, second / first};
    case GivenForm::ScaledFactor:
        return {first * second, second};
    case GivenForm::NormalFactor:
        return {first, second};
    case GivenForm::LogLikelihood:
        return {Exact(-2.0L) * first, second};
    }
    return {first, second};
}

Enclosure Hull(Enclosure a, Enclosure b) {
    return {std::min(a.low, b.low), std::max(a.high, b.high)};
}

double DownToDouble(Wide value) {
    const double d = static_cast<double>(value);
    return static_cast<Wide>(d) > value
               ? std::nextafter(d, -std::numeric_limits<double>::infinity())
               : d;
}

double UpToDouble(Wide value) {
    const double d = static_cast<double>(value);
    return static_cast<Wide>(d) < value ? std::nextafter(d, std::numeric_limits<double>::infinity())
                                        : d;
}

constexpr int kCorners = 16; // two sides of each of the four given numbers

// Past any double's exponent, so that a long exponent cannot overflow.
constexpr long long kLargestExponent = 100000;

// Half a unit in the last digit of a number that ReadNumber accepts: every
// value within it prints the same (87.132: 0.0005; 40: 0.5; 1.5e3: 50).
long double HalfUnitOfLastDigit(std::string_view text) {
    const std::string_view number = TrimBlanks(text);
    const std::size_t point = number.find('.');
    const std::size_t exponentMark = number.find_first_of("eE");
    const std::size_t digitsEnd = std::min(exponentMark, number.size());
    long long place = 0; // the power of ten of the last digit
    if (point != std::string_view::npos && point < digitsEnd) {
        place = -static_cast<long long>(digitsEnd - point - 1);
    }
    if (exponentMark != std::string_view::npos) {
        long long exponent = 0;
        std::size_t i = exponentMark + 1;
        const bool negative = i < number.size() && number[i] == '-';
        i += (i < number.size() && (number[i] == '-' || number[i] == '+')) ? 1 : 0;
        for (; i < number.size() && exponent < kLargestExponent; ++i) {
            exponent = exponent * 10 + (number[i] - '0');
        }
        place += negative ? -exponent : exponent;
    }
    return 0.5L * std::pow(10.0L, static_cast<long double>(place));
}

// p's range from the statistic's (its upper bound above 0): the probability
// at each bound, widened by the routine's stated accuracy. False when one
// could not be computed.
bool AddProbabilityRange(DigitRange& range, double df) {
    const std::optional<double> atHigh = ChiSquareUpperTail(*range.statisticHigh, df);
    const std::optional<double> atLow =
        *range.statisticLow > 0.0 ? ChiSquareUpperTail(*range.statisticLow, df) : 1.0;
    if (!atHigh || !atLow) {
        return false;
    }
    range.pLow = std::max(0.0, *atHigh * (1.0 - kUpperTailAccuracy));
    range.pHigh = std::min(1.0, *atLow * (1.0 + kUpperTailAccuracy));
    return true;
}

} // namespace

Given GivenNumber(std::string_view text, bool exact) {
    // The comparison reads each number as the double nearest to it; its
    // digits' range needs the decimal itself, which the long double nearest
    // to it holds within a unit in its (finer) last place.
    const std::string number(TrimBlanks(text));
    Given given{std::strtold(number.c_str(), nullptr), 0.0L};
    if (!exact) {
        given.half = HalfUnitOfLastDigit(number);
    }
    return given;
}

std::optional<DigitRange> RangeOverDigits(const GivenModel& more, const GivenModel& less,
                                          double df) {
    const Enclosure w0 = Exact(more.weight);
    const Enclosure w1 = Exact(less.weight);
    const Enclosure weights = w0 - w1;
    std::optional<Enclosure> cd, statistic;
    for (int corner = 0; corner < kCorners; ++corner) {
        const ModelCorner m = ModelAt(more, corner & 1, (corner >> 1) & 1);
        const ModelCorner l = ModelAt(less, (corner >> 2) & 1, (corner >> 3) & 1);
        const Enclosure cdHere = (w0 * m.c - w1 * l.c) / weights;
        cd = cd ? Hull(*cd, cdHere) : cdHere;
        if (!HoldsZero(cdHere)) {
            const Enclosure here = (m.normal - l.normal) / cdHere;
            statistic = statistic ? Hull(*statistic, here) : here;
        }
    }
    DigitRange range;
    range.cdLow = DownToDouble(cd->low);
    range.cdHigh = UpToDouble(cd->high);
    if (HoldsZero(*cd)) {
        return range; // the statistic is unbounded: nothing more to say
    }
    range.statisticLow = DownToDouble(statistic->low);
    range.statisticHigh = UpToDouble(statistic->high);
    if (!(*range.statisticHigh > 0.0)) {
        return range;
    }
    if (!AddProbabilityRange(range, df)) {
        return std::nullopt;
    }
    return range;
}

std::optional<DigitRange> RangeOfStatistic(double low, double high, double df) {
    DigitRange range;
    range.statisticLow = low;
    range.statisticHigh = high;
    if (high > 0.0 && !AddProbabilityRange(range, df)) {
        return std::nullopt;
    }
    return range;
}

} // namespace torquel
