#include "runtime/FloatText.h"

#include "runtime/DecimalDigits.h"
#include "runtime/Powers.h"
#include "runtime/WholeDigits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace torquel {

namespace {

// Enough for the exact value of any double in fixed notation.
constexpr std::size_t kLongestFixed = 1100;

std::string Written(std::to_chars_result result, const char* first) {
    return result.ec == std::errc()
               ? std::string(first, static_cast<std::size_t>(result.ptr - first))
               : std::string();
}

// The value with `decimals` decimals in fixed or scientific notation.
std::string WithDecimals(double value, int decimals, std::chars_format format) {
    std::vector<char> buffer(kLongestFixed + static_cast<std::size_t>(decimals));
    const char* first = buffer.data();
    return Written(
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, decimals),
        first);
}

} // namespace

std::string FixedText(double value, int decimals) {
    return WithDecimals(value, decimals, std::chars_format::fixed);
}

std::string GeneralText(double value, int digits) {
    std::array<char, 2 * kGeneralTextRoom> buffer{}; // room for the quick layout
    return std::string(buffer.data(), GeneralTextInto(buffer.data(), buffer.data() + buffer.size(),
                                                      value, digits));
}

namespace {

// Up to this many digits, the shortest text of a normal double that has no
// more digits than asked is the correctly rounded one (the value lies within
// half a unit in the last place of a double of it, closer than half a unit
// in the last digit asked for); with more, it may not be.
constexpr int kShortestIsRoundedDigits = 15;

// The shortest text's digits, from to_chars's scientific form
// ([-]d[.ddd]e[+-]xx).
bool ShortestDigits(double value, DecimalDigits& d) {
    std::array<char, kGeneralTextRoom> text{};
    const std::to_chars_result result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
    if (result.ec != std::errc()) {
        return false;
    }
    const char* p = text.data();
    d.negative = *p == '-';
    p += d.negative ? 1 : 0;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.' && d.count < kMostDecimalDigits) {
            d.digit[static_cast<std::size_t>(d.count++)] = *p;
        }
    }
    ++p; // past the e
    const bool negative = *p == '-';
    int exponent = 0;
    for (++p; p < result.ptr; ++p) {
        exponent = exponent * 10 + (*p - '0');
    }
    d.exponent = negative ? -exponent : exponent;
    return true;
}

// The digits rounded to `precision` (fewer than they have). Rounding the
// shortest text gives what rounding the value gives: a rounding boundary
// strictly between them would be a text as short or shorter, closer to the
// value, which the shortest text is not. Only where the shortest text lies
// on a boundary (its last digit a 5 just past `precision`) is the value's own
// side unknown: false.
bool RoundDigits(DecimalDigits& d, int precision) {
    const char next = d.digit[static_cast<std::size_t>(precision)];
    if (next == '5' && d.count == precision + 1) {
        return false;
    }
    CutDigits(d, precision, next >= '5');
    return true;
}

// ---------------------------------------------------------------------------
// Digits from exact whole-number arithmetic, for up to 15 significant digits.
//
// What it computes: |v| x 10^k cut to a whole number W with `precision`
// digits, and on which side of W + 1/2 the rest lies, for a normal double v.
// Domain: k from 0 to kMostFivePower (|v| from about 1e-13 up to
// 10^(precision - 1)); elsewhere nothing, and the caller takes the general
// way.
// Method: v = m 2^e with m < 2^53 whole, so v 10^k = m 5^k 2^(e + k): the
// product m 5^k (below 2^116) is exact in 128 bits and the power of two a
// shift, so W and its rest are exact. No rounding, no iteration: the guess
// of k from v's binary exponent is at most one too large, and where it is,
// W is a tenth of the first (TenthOf).
// Accuracy: exact. Reference: the decimal scaling of Steele & White (1990),
// How to print floating-point numbers accurately, PLDI, in whole numbers.

__extension__ using Wide = unsigned __int128;

constexpr int kMostFivePower = 27; // 5^27 < 2^63
constexpr int kMostFastDigits = kShortestIsRoundedDigits;
constexpr int kSignificandBits = 52;
constexpr int kExponentBias = 1075; // v = m 2^(biased exponent - 1075)

constexpr std::array<std::uint64_t, kMostFivePower + 1> kFivePowers =
    PowersOf<std::uint64_t, kMostFivePower + 1>(5);

constexpr std::array<std::uint64_t, kMostFastDigits + 1> kTenPowers =
    PowersOf<std::uint64_t, kMostFastDigits + 1>(10);

// Room for the quick layout: its digits are copied sixteen at a time.
constexpr std::size_t kQuickLayoutRoom = 48;
constexpr int kSixteen = 16;

// Where the rest of |v| 10^k past W lies against one half.
enum class Rest { None, BelowHalf, Half, AboveHalf };

struct Scaled {
    std::uint64_t whole = 0;
    Rest rest = Rest::None;
    int power = 0; // k
};

// |v| 10^k as W and its rest, for a normal magnitude and 0 <= k <=
// kMostFivePower; nothing where W would not fit in 64 bits.
std::optional<Scaled> ScaledBy(double magnitude, int k) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int exponent = static_cast<int>(bits >> kSignificandBits) - kExponentBias;
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << kSignificandBits) - 1)) |
                                      (std::uint64_t{1} << kSignificandBits);
    const Wide product = Wide{significand} * kFivePowers[static_cast<std::size_t>(k)];
    const int shift = -(exponent + k);
    if (shift <= 0) { // a whole number of at least 2^52, past 15 digits
        return std::nullopt;
    }
    if (shift >= 128) {
        return Scaled{0, Rest::BelowHalf, k};
    }
    const Wide whole = product >> shift;
    const Wide rest = product & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    const Rest side = rest == 0      ? Rest::None
                      : rest < half  ? Rest::BelowHalf
                      : rest == half ? Rest::Half
                                     : Rest::AboveHalf;
    if (whole >> 64 != 0) {
        return std::nullopt;
    }
    return Scaled{static_cast<std::uint64_t>(whole), side, k};
}

// |v| 10^(k - 1) from |v| 10^k: floor(floor(x) / 10) is floor(x / 10), and
// the rest is (W mod 10 + the old rest) / 10.
Scaled TenthOf(const Scaled& scaled) {
    constexpr std::uint64_t kTen = 10;
    constexpr std::uint64_t kFive = 5;
    const std::uint64_t last = scaled.whole % kTen;
    Rest side = Rest::AboveHalf;
    if (last < kFive) {
        side = last == 0 && scaled.rest == Rest::None ? Rest::None : Rest::BelowHalf;
    } else if (last == kFive && scaled.rest == Rest::None) {
        side = Rest::Half;
    }
    return Scaled{scaled.whole / kTen, side, scaled.power - 1};
}

// floor(log10 2^e), for |e| up to 1650 (Ryu's log10Pow2).
constexpr int kLog10Of2Times2To18 = 78913;
constexpr int kLog10Of2Shift = 18;

// |v| 10^k with 10^(precision - 1) <= W < 10^precision.
std::optional<Scaled> ScaledToDigits(double magnitude, int precision) {
    const int binary =
        static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> kSignificandBits) -
        (kExponentBias - kSignificandBits);
    // floor(log10 |v|) is this or one more.
    const int decimal = (binary * kLog10Of2Times2To18) >> kLog10Of2Shift;
    const int k = precision - 1 - decimal;
    if (k < 1 || k > kMostFivePower) {
        return std::nullopt;
    }
    const std::optional<Scaled> scaled = ScaledBy(magnitude, k);
    if (!scaled || scaled->whole < kTenPowers[static_cast<std::size_t>(precision - 1)]) {
        return std::nullopt;
    }
    if (scaled->whole < kTenPowers[static_cast<std::size_t>(precision)]) {
        return scaled;
    }
    const Scaled tenth = TenthOf(*scaled);
    if (tenth.whole >= kTenPowers[static_cast<std::size_t>(precision)]) {
        return std::nullopt;
    }
    return tenth;
}

// A value's digits as a whole number W of `precision` digits (10^precision
// after a carry) and the power of ten k it was scaled by: W / 10^k.
struct Rounded {
    bool negative = false;
    std::uint64_t whole = 0;
    int power = 0;
};

// W's digits as a number's digits, trailing zeros dropped; one more digit
// (10^precision) is 10^(precision - 1) a decade up.
DecimalDigits DigitsOf(const Rounded& r, int precision) {
    DecimalDigits d;
    d.negative = r.negative;
    d.exponent = precision - 1 - r.power;
    std::uint64_t whole = r.whole;
    if (whole == kTenPowers[static_cast<std::size_t>(precision)]) {
        whole /= 10;
        ++d.exponent;
    }
    const SixteenDigits sixteen = SixteenDigitsOf(whole); // W < 10^15: leading zeros first
    std::array<char, kSixteen> text{};
    std::memcpy(text.data(), &sixteen.text, text.size());
    std::copy_n(text.end() - precision, precision, d.digit.begin());
    d.count = std::max(precision - sixteen.zeros, 1);
    return d;
}

// printf's %g layout of W, written straight from its digits where it is in
// fixed notation and there is room (the common case), else by GeneralLayout.
std::size_t LayoutOf(char* first, char* last, const Rounded& r, int precision) {
    int exponent = precision - 1 - r.power;
    std::uint64_t whole = r.whole;
    if (whole == kTenPowers[static_cast<std::size_t>(precision)]) {
        whole /= 10;
        ++exponent;
    }
    if (exponent < -4 || exponent >= precision ||
        static_cast<std::size_t>(last - first) < kQuickLayoutRoom) {
        return GeneralLayout(first, last, DigitsOf(r, precision), precision);
    }
    // W's digits, exactly `precision` of them (the zeros before the point
    // among them), from the lowest byte of a register: each part of the text
    // is one store of sixteen bytes, of which as many are kept as it has.
    const SixteenDigits sixteen = SixteenDigitsOf(whole);
    const SixteenBytes digits = sixteen.text >> (8 * (kSixteen - precision));
    const int count = std::max(precision - sixteen.zeros, 1); // without trailing zeros
    char* out = first + (r.negative ? 1 : 0);
    *first = '-';
    if (exponent < 0) { // 0.000ddd: "0." and zeros, then the digits
        constexpr char kLeadingZeros[8] = {'0', '.', '0', '0', '0', '0', '0', '0'};
        std::memcpy(out, kLeadingZeros, sizeof kLeadingZeros);
        out += 1 - exponent;
        std::memcpy(out, &digits, sizeof digits);
        return static_cast<std::size_t>(out + count - first);
    }
    // ddd[.ddd]: the digits before the point, then the point and the rest;
    // a point is kept only with digits after it.
    const int before = exponent + 1;
    const SixteenBytes after = digits >> (8 * before);
    std::memcpy(out, &digits, sizeof digits);
    std::memcpy(out + before + 1, &after, sizeof after);
    out[before] = '.';
    return static_cast<std::size_t>(out - first) +
           static_cast<std::size_t>(count > before ? count + 1 : before);
}

// W rounded to nearest for `precision` (1 to 15) digits, or nothing where
// the general way must say (an exact tie among them).
std::optional<Rounded> RoundedWhole(double value, int precision) {
    if (!std::isnormal(value) || precision > kMostFastDigits) {
        return std::nullopt;
    }
    const std::optional<Scaled> scaled = ScaledToDigits(std::fabs(value), precision);
    if (!scaled || scaled->rest == Rest::Half) {
        return std::nullopt;
    }
    return Rounded{value < 0.0, scaled->whole + (scaled->rest == Rest::AboveHalf ? 1 : 0),
                   scaled->power};
}

// W cut toward zero or away from it (exactly: one unit more only where a
// rest is left), or nothing where the exact decimal must say.
std::optional<Rounded> DirectedWhole(double value, int precision, bool awayFromZero) {
    if (!std::isnormal(value) || precision > kMostFastDigits) {
        return std::nullopt;
    }
    const std::optional<Scaled> scaled = ScaledToDigits(std::fabs(value), precision);
    if (!scaled) {
        return std::nullopt;
    }
    const bool up = awayFromZero && scaled->rest != Rest::None;
    return Rounded{value < 0.0, scaled->whole + (up ? 1 : 0), scaled->power};
}

} // namespace

std::size_t DirectedGeneralTextInto(char* first, char* last, double value, int digits,
                                    bool awayFromZero) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const int precision = std::clamp(digits, 1, kMostDecimalDigits);
    if (const std::optional<Rounded> quick = DirectedWhole(value, precision, awayFromZero)) {
        return LayoutOf(first, last, *quick, precision);
    }
    return GeneralLayout(first, last, DirectedExactDigits(value, precision, awayFromZero),
                         precision);
}

std::string ScientificText(double value, int decimals) {
    return WithDecimals(value, decimals, std::chars_format::scientific);
}

std::size_t GeneralTextInto(char* first, char* last, double value, int digits) {
    // From the exact whole number where it reaches (ScaledToDigits), else from
    // the shortest text where that gives printf's digits (not for a
    // subnormal: its shortest text is short for its few bits), else printf's
    // own way.
    const int precision = std::max(digits, 1);
    if (const std::optional<Rounded> quick = RoundedWhole(value, precision)) {
        return LayoutOf(first, last, *quick, precision);
    }
    DecimalDigits d;
    if ((std::isnormal(value) || value == 0.0) && ShortestDigits(value, d) &&
        (d.count > precision ? RoundDigits(d, precision) : precision <= kShortestIsRoundedDigits)) {
        return GeneralLayout(first, last, d, precision);
    }
    const std::to_chars_result result =
        std::to_chars(first, last, value, std::chars_format::general, digits);
    return result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - first) : 0;
}

std::string ShortestText(double value, bool fixedOnly) {
    std::array<char, kLongestFixed> buffer{};
    const auto result = fixedOnly
                            ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed)
                            : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return Written(result, buffer.data());
}

std::optional<double> ParseDecimal(std::string_view text) {
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace torquel
