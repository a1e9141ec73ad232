#include "comparing/WholeCorners.h"

#include "runtime/Powers.h"
#include "stats/Enclosure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace torquel {

namespace {

// 128 bits: the sums and products of a chain's large statistics (a df of a
// million, chi squares to three decimals) fit where 64 bits would overflow.
__extension__ using Whole = __int128;

// digits x 10^place, exactly.
struct Decimal {
    Whole digits = 0;
    long long place = 0;
};

// 10^k in whole numbers, for k up to kMostWholePower (10^18 < 2^63).
constexpr long long kMostWholePower = 18;
constexpr std::array<Whole, kMostWholePower + 1> kWholePowers =
    PowersOf<Whole, kMostWholePower + 1>(10);

// Products and differences of decimals that note an overflow past 128 bits:
// once one has happened, every later result is meaningless and Ok() is
// false.
class Checked {
public:
    Decimal Times(Decimal a, Decimal b) {
        Decimal product{0, a.place + b.place};
        ok_ = ok_ && !__builtin_mul_overflow(a.digits, b.digits, &product.digits);
        return product;
    }

    Decimal Minus(Decimal a, Decimal b) {
        const long long place = std::min(a.place, b.place);
        Decimal difference{0, place};
        const Whole x = At(a, place);
        const Whole y = At(b, place);
        ok_ = ok_ && !__builtin_sub_overflow(x, y, &difference.digits);
        return difference;
    }

    bool Ok() const { return ok_; }

private:
    // The digits of `a` at a place no coarser than its own.
    Whole At(Decimal a, long long place) {
        const long long shift = a.place - place;
        if (shift == 0) {
            return a.digits;
        }
        Whole digits = 0;
        ok_ = ok_ && shift <= kMostWholePower &&
              !__builtin_mul_overflow(a.digits, kWholePowers[static_cast<std::size_t>(shift)],
                                      &digits);
        return digits;
    }

    bool ok_ = true;
};

// A given number's two sides, doubled: (2 digits - 1) and (2 digits + 1) at
// its place. Nothing for an exact number, a long one, or one below a unit in
// its last digit (its lower side would not be positive).
struct Sides {
    Decimal low, high;
};

// Digits whose sides, 2 digits -/+ 1, are small enough that the products of
// four of them and a weight stay far inside 128 bits.
constexpr unsigned long long kLargestDigits = 1ULL << 61;

std::optional<Sides> SidesOf(const Given& given) {
    if (!given.decimal || given.exact || given.decimal->negative || given.decimal->digits == 0 ||
        given.decimal->digits > kLargestDigits) {
        return std::nullopt;
    }
    const Whole twice = 2 * static_cast<Whole>(given.decimal->digits);
    return Sides{{twice - 1, given.decimal->place}, {twice + 1, given.decimal->place}};
}

// A weight as a whole number; nothing where it is none below 2^62.
constexpr double kLargestWeight = 0x1p62;
std::optional<Decimal> WeightOf(double weight) {
    if (!(weight >= 1.0 && weight < kLargestWeight && std::trunc(weight) == weight)) {
        return std::nullopt;
    }
    return Decimal{static_cast<Whole>(weight), 0};
}

// The sign of an expression over the box from its least and greatest values:
// +1, -1, or 0 where the box holds both signs or 0.
int SignOver(Decimal least, Decimal greatest) {
    return least.digits > 0 ? 1 : greatest.digits < 0 ? -1 : 0;
}

// Past six roundings to long double (each within 2^-64 relative: the two
// factors of the numerator and the denominator made long doubles, the
// product, the power of ten's step and the quotient), and still far inside a
// double's last place.
constexpr long double kCornerMargin = 0x1p-58L;

// The numbers at one corner of the box, doubled.
struct Corner {
    Decimal s0, n0, s1, n1;
};

// The statistic dw (N0 - N1) S0 S1 / (2 E) at a corner: the two factors of
// its numerator and its denominator exact, then each made a long double, the
// numerator's product, the power of ten (on the numerator for a positive
// power, on the denominator for a negative one) and the quotient each rounded
// once. The power joins a factor before the one division, not the quotient
// after it: one division a corner, not two. A NaN where the whole numbers
// overflow or the denominator is 0.
[[gnu::always_inline]] inline long double StatisticAt(const Corner& at, Decimal w0, Decimal w1,
                                                      Decimal dw) {
    Checked x;
    const Decimal left = x.Times(dw, x.Minus(at.n0, at.n1));
    const Decimal right = x.Times(at.s0, at.s1);
    const Decimal e =
        x.Minus(x.Times(x.Times(w0, at.n0), at.s1), x.Times(x.Times(w1, at.n1), at.s0));
    const Decimal denominator = x.Times(Decimal{2, 0}, e);
    const long long place = left.place + right.place - denominator.place;
    if (!x.Ok() || denominator.digits == 0 || place > kExactPowersOfTen ||
        place < -kExactPowersOfTen) {
        return std::numeric_limits<long double>::quiet_NaN();
    }
    const long double power = kPowersOfTen[static_cast<std::size_t>(place < 0 ? -place : place)];
    const long double numerator =
        static_cast<long double>(left.digits) * static_cast<long double>(right.digits);
    return place >= 0 ? numerator * power / static_cast<long double>(denominator.digits)
                      : numerator / (static_cast<long double>(denominator.digits) * power);
}

} // namespace

std::optional<CornerRange> RangeInWholeNumbers(const GivenModel& more, const GivenModel& less) {
    if (more.form != GivenForm::ScaledNormal || less.form != GivenForm::ScaledNormal) {
        return std::nullopt;
    }
    const std::optional<Sides> s0 = SidesOf(more.first), n0 = SidesOf(more.second);
    const std::optional<Sides> s1 = SidesOf(less.first), n1 = SidesOf(less.second);
    const std::optional<Decimal> w0 = WeightOf(more.weight), w1 = WeightOf(less.weight);
    if (!s0 || !n0 || !s1 || !n1 || !w0 || !w1) {
        return std::nullopt;
    }
    Checked x;
    const Decimal dw = x.Minus(*w0, *w1);
    // T = chi0 - chi1, K ~ w0 sb1 - w1 sb0 and E over the box.
    const int t = SignOver(x.Minus(n0->low, n1->high), x.Minus(n0->high, n1->low));
    const int k = SignOver(x.Minus(x.Times(*w0, s1->low), x.Times(*w1, s0->high)),
                           x.Minus(x.Times(*w0, s1->high), x.Times(*w1, s0->low)));
    const Decimal leastE =
        x.Minus(x.Times(x.Times(*w0, n0->low), s1->low), x.Times(x.Times(*w1, n1->high), s0->high));
    const Decimal greatestE =
        x.Minus(x.Times(x.Times(*w0, n0->high), s1->high), x.Times(x.Times(*w1, n1->low), s0->low));
    const int sw = dw.digits > 0 ? 1 : -1;
    if (!x.Ok() || dw.digits == 0 || SignOver(leastE, greatestE) == 0) {
        return std::nullopt;
    }
    // With E's sign kept over the box, the statistic is monotone along each
    // number (a quotient of two functions affine in it, or in its
    // reciprocal), so its extremes lie at corners, each number on the side
    // its derivative's sign names for the greatest (the other for the
    // least): sb0 sw t, sb1 -sw t, chi0 sw k, chi1 -sw k. Where the box
    // leaves k's sign open, k at the corner's own sb0 and sb1 decides it
    // there (the derivative in chi0 does not depend on chi0 or chi1); where
    // it leaves t's open, t at the corner's chi0 and chi1 (the derivative in
    // sb0 does not depend on sb0 or sb1); where both are open, every corner
    // is taken.
    const auto side = [](const Sides& sides, bool high) { return high ? sides.high : sides.low; };
    long double least = std::numeric_limits<long double>::infinity();
    long double greatest = -std::numeric_limits<long double>::infinity();
    const auto take = [&](const Corner& at, bool forGreatest) {
        const long double here = StatisticAt(at, *w0, *w1, dw);
        least = forGreatest ? least : std::min(least, here);
        greatest = forGreatest ? std::max(greatest, here) : greatest;
        return !std::isnan(here);
    };
    bool ok = true;
    for (const bool g : {false, true}) {
        if (t != 0) {
            const Decimal sb0 = side(*s0, (sw * t > 0) == g), sb1 = side(*s1, (sw * t < 0) == g);
            const Decimal kHere = x.Minus(x.Times(*w0, sb1), x.Times(*w1, sb0));
            const int kk = k != 0 ? k : SignOver(kHere, kHere);
            ok = ok &&
                 take({sb0, side(*n0, (sw * kk > 0) == g), sb1, side(*n1, (sw * kk < 0) == g)}, g);
        } else if (k != 0) {
            const Decimal chi0 = side(*n0, (sw * k > 0) == g), chi1 = side(*n1, (sw * k < 0) == g);
            const Decimal tHere = x.Minus(chi0, chi1);
            const int tt = SignOver(tHere, tHere);
            ok =
                ok &&
                take({side(*s0, (sw * tt > 0) == g), chi0, side(*s1, (sw * tt < 0) == g), chi1}, g);
        } else {
            constexpr unsigned kCorners = 16;
            for (unsigned c = 0; c < kCorners; ++c) {
                ok = ok && take({side(*s0, (c & 1U) != 0), side(*n0, (c & 2U) != 0),
                                 side(*s1, (c & 4U) != 0), side(*n1, (c & 8U) != 0)},
                                g);
            }
        }
    }
    if (!ok || !x.Ok()) {
        return std::nullopt;
    }
    // Each widened by its roundings' margin.
    const long double low = least - std::fabs(least) * kCornerMargin;
    const long double high = greatest + std::fabs(greatest) * kCornerMargin;
    if (std::isnan(low) || std::isnan(high) || low > high) {
        return std::nullopt;
    }
    return CornerRange{DownToDouble(low), UpToDouble(high)};
}

} // namespace torquel
