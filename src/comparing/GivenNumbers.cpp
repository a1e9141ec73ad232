#include "comparing/GivenNumbers.h"

#include "text/Blanks.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace torquel {

Given GivenNumber(std::string_view text, bool exact) {
    return GivenNumber(ReadDecimal(text).value_or(DecimalNumber{}), text, exact);
}

Given GivenNumber(const DecimalNumber& d, std::string_view text, bool exact) {
    Given given;
    SetGivenNumber(given, d, text, exact);
    return given;
}

void SetGivenNumber(Given& given, const DecimalNumber& d, std::string_view text, bool exact) {
    // The comparison reads each number as the double nearest to it; its
    // digits' range needs the decimal itself: its digits, or its text for a
    // long double within half a unit in its (finer) last place.
    given.exact = exact;
    if (d.significant <= kMostDecimalDigits && d.place >= -kExactPowersOfTen &&
        d.place <= kExactPowersOfTen) {
        given.decimal.emplace(d);
        given.text = {};
        given.place = 0;
    } else {
        given.decimal.reset();
        given.text = TrimBlanks(text);
        given.place = d.place;
    }
}

LongDoubles LongDoublesOf(const Given& given) {
    if (!given.decimal) {
        const long double value = std::strtold(std::string(given.text).c_str(), nullptr);
        if (given.exact) {
            return {value, 0.0L};
        }
        const std::optional<long double> half = TimesTenTo(0.5L, given.place);
        return {value,
                half ? *half : 0.5L * std::pow(10.0L, static_cast<long double>(given.place))};
    }
    const DecimalNumber& d = *given.decimal;
    const long double value =
        TimesTenTo(static_cast<long double>(d.digits), d.place).value_or(0.0L);
    return {d.negative ? -value : value,
            given.exact ? 0.0L : TimesTenTo(0.5L, d.place).value_or(0.0L)};
}

} // namespace torquel
