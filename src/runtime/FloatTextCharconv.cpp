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
        if (*p != '.' && d.count < kRoundTripDigits) {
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
// Domain: k from 1 to kMostFivePower (|v| from about 1e-13 up to
// 10^(precision - 1)); elsewhere nothing, and the caller takes the general
// way.
// Method: v = m 2^e with m < 2^53 whole, so v 10^k = m 5^k 2^(e + k): the
// product m 5^k (below 2^116) is exact in 128 bits and the power of two a
// shift, so W and its rest are exact. No rounding, no iteration: the guess
// of k from v's binary exponent is at most one too large, and where it is,
// W is a tenth of the first, its last digit joining the rest (RestOfTenth).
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

// |v| 10^k as a whole number W, where its rest past W lies, and k; a W of 0
// where the quick way does not reach.
struct Scaled {
    std::uint64_t whole = 0;
    Rest rest = Rest::None;
    int power = 0; // k
};

// The rest past W, the bits below the point at the top of 128, against one half.
Rest RestOf(Wide rest) {
    const Wide half = Wide{1} << 127;
    return rest == 0      ? Rest::None
           : rest < half  ? Rest::BelowHalf
           : rest == half ? Rest::Half
                          : Rest::AboveHalf;
}

// The rest of x / 10 past floor(floor(x) / 10) = floor(x / 10): (W mod 10 +
// the rest of x) / 10, against one half.
Rest RestOfTenth(std::uint64_t last, Rest rest) {
    constexpr std::uint64_t kFive = 5;
    if (last < kFive) {
        return last == 0 && rest == Rest::None ? Rest::None : Rest::BelowHalf;
    }
    return last == kFive && rest == Rest::None ? Rest::Half : Rest::AboveHalf;
}

// floor(log10 2^e), for |e| up to 1650 (Ryu's log10Pow2).
constexpr int kLog10Of2Times2To18 = 78913;
constexpr int kLog10Of2Shift = 18;

// |v| 10^k with 10^(precision - 1) <= W < 10^precision, for a normal
// magnitude; W = 0 where k falls outside 1 to kMostFivePower or W would not
// fit in 64 bits (the caller's sign that there is no such W).
Scaled ScaledToDigits(double magnitude, int precision) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int exponent = static_cast<int>(bits >> kSignificandBits) - kExponentBias;
    // floor(log10 |v|) is this or one more.
    const int decimal = ((exponent + kSignificandBits) * kLog10Of2Times2To18) >> kLog10Of2Shift;
    const int k = precision - 1 - decimal;
    const int shift = -(exponent + k);
    if (k < 1 || k > kMostFivePower || shift <= 0 || shift >= 128) {
        return {};
    }
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << kSignificandBits) - 1)) |
                                      (std::uint64_t{1} << kSignificandBits);
    const Wide product = Wide{significand} * kFivePowers[static_cast<std::size_t>(k)];
    const Wide whole = product >> shift;
    if (whole >> 64 != 0) {
        return {};
    }
    const auto w = static_cast<std::uint64_t>(whole);
    const Rest rest = RestOf(product << (128 - shift));
    const std::uint64_t top = kTenPowers[static_cast<std::size_t>(precision)];
    const Scaled scaled =
        w < top ? Scaled{w, rest, k} : Scaled{w / 10, RestOfTenth(w % 10, rest), k - 1};
    if (scaled.whole < kTenPowers[static_cast<std::size_t>(precision - 1)] || scaled.whole >= top) {
        return {};
    }
    return scaled;
}

// How the digits past those written are taken.
enum class Toward { Nearest, Zero, AwayFromZero };

// printf's %g layout of the whole number W of exactly `precision` digits
// whose first stands for 10^exponent, at `first` (kQuickLayoutRoom bytes of
// room): W's digits (the zeros before the point among them) from the lowest
// byte of a register, each part of the text one store of sixteen bytes of
// which as many are kept as it has.
std::size_t LayoutOf(char* first, bool negative, std::uint64_t whole, int exponent, int precision) {
    const SixteenDigits sixteen = SixteenDigitsOf(whole);
    const SixteenBytes digits = sixteen.text >> (8 * (kSixteen - precision));
    const int count = std::max(precision - sixteen.zeros, 1); // without trailing zeros
    char* out = first + (negative ? 1 : 0);
    *first = '-';
    if (exponent < -4 || exponent >= precision) { // d[.ddd]e+xx
        const SixteenBytes after = digits >> 8;
        std::memcpy(out, &digits, sizeof digits);
        std::memcpy(out + 2, &after, sizeof after);
        out[1] = '.';
        out += count > 1 ? count + 1 : 1;
        return static_cast<std::size_t>(out - first) + PutExponent(out, exponent);
    }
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

// The value's %g text with `precision` (1 to 15) digits, taken toward
// `toward`, from the exact whole number (ScaledToDigits); 0 where that does
// not reach or, to nearest, where the value lies exactly between two texts:
// the general way says then.
std::size_t QuickText(char* first, char* last, double value, int precision, Toward toward) {
    if (!std::isnormal(value) || precision > kMostFastDigits ||
        static_cast<std::size_t>(last - first) < kQuickLayoutRoom) {
        return 0;
    }
    const Scaled scaled = ScaledToDigits(std::fabs(value), precision);
    if (scaled.whole == 0 || (toward == Toward::Nearest && scaled.rest == Rest::Half)) {
        return 0;
    }
    const bool up = toward == Toward::Nearest
                        ? scaled.rest == Rest::AboveHalf
                        : toward == Toward::AwayFromZero && scaled.rest != Rest::None;
    std::uint64_t whole = scaled.whole + (up ? 1 : 0);
    int exponent = precision - 1 - scaled.power;
    if (whole == kTenPowers[static_cast<std::size_t>(precision)]) { // 9.99 up to 10.0
        whole /= 10;
        ++exponent;
    }
    return LayoutOf(first, value < 0.0, whole, exponent, precision);
}

// A magnitude from 1 up is whole when its significand has no bits below the
// point: read from the bits, without a conversion to an integer and back.
bool IsWhole(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int exponent = static_cast<int>(bits >> kSignificandBits) - kExponentBias +
                         kSignificandBits; // the power of two of the first bit
    if (exponent >= kSignificandBits) {
        return true;
    }
    const std::uint64_t fraction = (std::uint64_t{1} << (kSignificandBits - exponent)) - 1;
    return (bits & fraction) == 0;
}

// A whole number of fewer digits than asked (a df, a count) is printf's %g
// text as it stands: its digits alone, written as an integer (below 10^15,
// an exact long long); 0 for any other value (0 itself among them: %g keeps
// the sign of -0).
std::size_t WholeText(char* first, char* last, double value, int precision) {
    const double magnitude = std::fabs(value);
    if (precision > kMostFastDigits || !(magnitude >= 1.0) ||
        magnitude >= static_cast<double>(kTenPowers[static_cast<std::size_t>(precision)]) ||
        !IsWhole(magnitude)) {
        return 0;
    }
    const std::to_chars_result result = std::to_chars(first, last, static_cast<long long>(value));
    return result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - first) : 0;
}

} // namespace

std::size_t DirectedGeneralTextInto(char* first, char* last, double value, int digits,
                                    bool awayFromZero) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const int precision = std::clamp(digits, 1, kRoundTripDigits);
    if (const std::size_t quick = QuickText(first, last, value, precision,
                                            awayFromZero ? Toward::AwayFromZero : Toward::Zero)) {
        return quick;
    }
    return GeneralLayout(first, last, DirectedDigits(value, precision, awayFromZero),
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
    if (const std::size_t whole = WholeText(first, last, value, precision)) {
        return whole;
    }
    if (const std::size_t quick = QuickText(first, last, value, precision, Toward::Nearest)) {
        return quick;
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
