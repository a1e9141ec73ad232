#include "runtime/DecimalDigits.h"

#include "runtime/FloatText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

namespace torquel {

namespace {

// The %g layout into `text`, which has room for kGeneralTextRoom characters.
std::size_t GeneralLayoutInRoom(char* text, const DecimalDigits& d, int precision) {
    std::size_t n = 0;
    const auto put = [&](char c) { text[n++] = c; };
    const auto putDigits = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            put(d.digit[static_cast<std::size_t>(i)]);
        }
    };
    if (d.negative) {
        put('-');
    }
    if (d.exponent < -4 || d.exponent >= precision) { // scientific
        put(d.digit[0]);
        if (d.count > 1) {
            put('.');
            putDigits(1, d.count);
        }
        n += PutExponent(text + n, d.exponent);
    } else if (d.exponent < 0) { // 0.000ddd
        put('0');
        put('.');
        for (int i = -1; i > d.exponent; --i) {
            put('0');
        }
        putDigits(0, d.count);
    } else { // ddd[.ddd], zeros up to the point
        for (int i = 0; i <= d.exponent; ++i) {
            put(i < d.count ? d.digit[static_cast<std::size_t>(i)] : '0');
        }
        if (d.count > d.exponent + 1) {
            put('.');
            putDigits(d.exponent + 1, d.count);
        }
    }
    return n;
}

} // namespace

std::size_t PutExponent(char* out, int exponent) {
    constexpr int kThreeDigits = 100;
    const int magnitude = std::abs(exponent);
    out[0] = 'e';
    out[1] = exponent < 0 ? '-' : '+';
    std::size_t n = 2;
    if (magnitude >= kThreeDigits) {
        out[n++] = static_cast<char>('0' + magnitude / kThreeDigits);
    }
    out[n++] = static_cast<char>('0' + magnitude / 10 % 10);
    out[n++] = static_cast<char>('0' + magnitude % 10);
    return n;
}

std::size_t GeneralLayout(char* first, char* last, const DecimalDigits& d, int precision) {
    if (static_cast<std::size_t>(last - first) >= kGeneralTextRoom) {
        return GeneralLayoutInRoom(first, d, precision);
    }
    std::array<char, kGeneralTextRoom> text{};
    const std::size_t n = GeneralLayoutInRoom(text.data(), d, precision);
    if (n > static_cast<std::size_t>(last - first)) {
        return 0;
    }
    std::copy_n(text.data(), n, first);
    return n;
}

void CutDigits(DecimalDigits& d, int precision, bool awayFromZero) {
    const auto at = [&](int i) -> char& { return d.digit[static_cast<std::size_t>(i)]; };
    d.count = precision;
    if (awayFromZero) {
        int i = precision - 1;
        while (i >= 0 && at(i) == '9') {
            at(i--) = '0';
        }
        if (i < 0) { // 9.99 to 10.0
            at(0) = '1';
            ++d.exponent;
        } else {
            ++at(i);
        }
    }
    while (d.count > 1 && at(d.count - 1) == '0') {
        --d.count;
    }
}

namespace {

// Enough decimals in scientific notation for any double's exact value (at
// most 767 significant digits).
constexpr int kExactDecimals = 770;

// Scientific text ([-]d.ddd...e[+-]xx) read as its first `precision` digits
// and its exponent; `rest`: a digit other than 0 past those. False where the
// text holds no exponent (the conversion failed).
bool ReadScientific(const std::string& text, int precision, DecimalDigits& d, bool& rest) {
    const std::size_t mark = text.find('e');
    if (mark == std::string::npos) {
        return false;
    }
    d.negative = text.front() == '-';
    rest = false;
    for (std::size_t i = d.negative ? 1 : 0; i < mark; ++i) {
        if (text[i] == '.') {
            continue;
        }
        if (d.count < precision) {
            d.digit[static_cast<std::size_t>(d.count++)] = text[i];
        } else {
            rest = rest || text[i] != '0';
        }
    }
    const char* const sign = text.data() + mark + 1;
    std::from_chars(sign + (*sign == '+' ? 1 : 0), text.data() + text.size(), d.exponent);
    return true;
}

} // namespace

DecimalDigits DirectedExactDigits(double value, int precision, bool awayFromZero) {
    DecimalDigits d;
    bool rest = false;
    ReadScientific(ScientificText(value, kExactDecimals), precision, d, rest);
    CutDigits(d, d.count, rest && awayFromZero);
    return d;
}

DecimalDigits DirectedDigits(double value, int precision, bool awayFromZero) {
    // precision + kGuardDigits digits, to nearest.
    DecimalDigits d;
    bool guarded = false; // a guard digit other than 0
    if (!ReadScientific(ScientificText(value, precision + kGuardDigits - 1), precision, d,
                        guarded) ||
        !guarded) {
        return DirectedExactDigits(value, precision, awayFromZero);
    }
    CutDigits(d, d.count, awayFromZero); // the value lies past the kept digits: never exact
    return d;
}

} // namespace torquel
