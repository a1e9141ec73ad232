// Numbers as a journal's table shows them: a fixed number of decimals in
// every row of a column, the minus sign U+2212, no leading zero where the
// value cannot exceed 1, p as .xxx or < .001; and whether the printed digits
// decide the last digit shown, with the range they allow where they do not.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torquel {

// What a table's cell shows of a number: its text and, where the printed
// digits leave its last shown digit open, the ends of the range they allow
// at the same decimals (the lower rounded down, the upper up).
struct JournalNumber {
    std::string text;
    std::optional<std::pair<std::string, std::string>> allowed;
};

// A printed number (its text as the output printed it: "121.741", "0.05")
// at `decimals` decimals, exactly: every value that prints as it does (within
// half a unit of its last digit) rounds to the text shown, or the range
// those values round to is given. `bounded`: a value that cannot exceed 1
// in size (CFI, RMSEA, p), written without its leading zero. Domain: the
// texts ReadDecimal reads with at most 30 decimal places and at most 12
// whole places past its digits (1e12 times them), shown with at most 6
// decimals; none for another text.
// Method: whole numbers of units in 128-bit integers. Accuracy: exact.
std::optional<JournalNumber> PrintedAtDecimals(std::string_view printed, int decimals,
                                               bool bounded);

// A computed statistic and the range the printed digits allow it, at
// `decimals` decimals: decided where both ends round alike. Domain: finite
// values, at most 6 decimals. Method: FormatFixed's rounding of each double
// (half away from zero); the open range's ends outward by floor and ceil of
// the value times 10^decimals where that is below 1e15 (exact there), else
// as they round.
JournalNumber ComputedAtDecimals(double value, double low, double high, int decimals, bool bounded);

// A p value and its range: "< .001" where the whole range lies below .001,
// else three decimals as ComputedAtDecimals gives them.
JournalNumber JournalProbability(double p, double low, double high);

// A fixed decimal text ("-0.039", "0.921") in a journal's form: "−.039",
// ".921" where `bounded`; a negative zero without its sign.
std::string JournalForm(std::string_view fixed, bool bounded);

} // namespace torquel
