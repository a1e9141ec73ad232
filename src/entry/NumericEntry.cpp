#include "entry/NumericEntry.h"

#include "runtime/Characters.h"
#include "runtime/Extended.h"

namespace torquel {

bool EntryError = false;

namespace {

constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kCarriageReturn = 13;
// Beyond this place the power of ten is formed in real arithmetic.
constexpr std::int64_t kLargestIntegerPlace = 9;

// 10^k for the k-th decimal place.
Extended PlaceValue(std::int64_t k) {
    if (k <= kLargestIntegerPlace) {
        return static_cast<double>(IntPower(10, static_cast<std::int32_t>(k)));
    }
    // Exact up to 10^27; past the extended range it becomes infinite and the
    // digit's share d / 10^k then underflows quietly to 0.
    return std::pow(10.0L, static_cast<Extended>(k));
}

} // namespace

char FilterNumericKey(char key, Messages& messages) {
    if (key == ',') {
        return '.';
    }
    if (key == kBackspace || key == kTab || key == kCarriageReturn || key == '-' || key == '.' ||
        IsAsciiDigit(key)) {
        return key;
    }
    messages.Beep();
    messages.Warning("INPUT ERROR\r\rEnter numeric data only.");
    return '\0';
}

std::string LimitEntryLength(const std::string& text, Messages& messages) {
    messages.Beep();
    messages.Warning("Maximum length of input is 6 characters.");
    std::size_t characters = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        if (!IsUtf8Continuation(text[end])) {
            if (characters == kMaxEntryLength) {
                break;
            }
            ++characters;
        }
        ++end;
    }
    return text.substr(0, end);
}

std::int32_t IntPower(std::int32_t base, std::int32_t exponent) {
    std::int32_t result = 1;
    for (std::int32_t i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

double ParseNumericEntry(const std::string& entryText, const std::string& labelText,
                         Messages& messages) {
    if (entryText.empty()) {
        EntryError = true;
        messages.Warning("INPUT ERROR\r\r(  " + labelText + "  " + entryText + ")" + "\r" + "\r" +
                         "Data have not been entered in this field.");
        return 0.0;
    }
    EntryError = false;
    double value = 0.0;
    bool negative = false;
    bool pointSeen = false;
    std::int64_t k = 0;
    bool ok = true;
    for (std::size_t i = 0; i < entryText.size() && ok; ++i) {
        const char c = entryText[i];
        if (c == ' ') {
            continue;
        }
        if (c == '-') {
            if (i == 0) {
                negative = true;
            } else {
                value = 0.0;
                ok = false;
            }
        } else if (c == '.') {
            if (pointSeen) {
                ok = false;
            }
            pointSeen = true;
            k = 1;
        } else if (IsAsciiDigit(c)) {
            const int d = c - '0';
            if (!pointSeen) {
                value = Store(static_cast<Extended>(value) * 10.0L + d);
            } else {
                value = Store(value + static_cast<Extended>(d) / PlaceValue(k));
                ++k;
            }
        } else {
            value = 0.0;
            ok = false;
        }
    }
    if (!ok) {
        EntryError = true;
        messages.Warning("INPUT ERROR\r(  " + labelText + "  " + entryText + "  )" + "\r" + "\r" +
                         "Enter numeric data only.");
    }
    return negative ? -value : value;
}

} // namespace torquel
