#include "worksheet/EntryRows.h"

#include "entry/Checks.h"
#include "entry/NumericEntry.h"

namespace torquel {

const std::array<const char*, 8> kRowCaptions = {
    "Satorra-Bentler chi square for the MORE constrained model:",
    "Normal chi square for the MORE constrained model:",
    "Degrees of freedom for the MORE constrained model:",
    "Satorra-Bentler chi square for the LESS constrained model:",
    "Normal chi square for the LESS constrained model:",
    "Degrees of freedom for the LESS constrained model:",
    "Input 7 :",
    "Input 8 :",
};

namespace {

struct RowRule {
    double ModelValues::*field;
    bool wholeNumber;
};

constexpr std::array<RowRule, kRowCount> kRowRules = {{
    {&ModelValues::SBChiSquareMore, false},
    {&ModelValues::ChiSquareMore, false},
    {&ModelValues::DfMore, true},
    {&ModelValues::SBChiSquareLess, false},
    {&ModelValues::ChiSquareLess, false},
    {&ModelValues::DfLess, true},
}};

using CrossCheckFn = bool (*)(double, double, Messages&);

struct CrossRule {
    CrossCheckFn check;
    double ModelValues::*first;
    double ModelValues::*second;
    int focusRow;
};

constexpr std::array<CrossRule, 5> kCrossRules = {{
    {&CheckChiSquareOrder, &ModelValues::ChiSquareMore, &ModelValues::ChiSquareLess, 2},
    {&CheckSBChiSquareOrder, &ModelValues::SBChiSquareMore, &ModelValues::SBChiSquareLess, 1},
    {&CheckDfOrder, &ModelValues::DfMore, &ModelValues::DfLess, 3},
    {&CheckChiSquareAboveSB, &ModelValues::ChiSquareMore, &ModelValues::SBChiSquareMore, 1},
    {&CheckChiSquareAboveSB, &ModelValues::ChiSquareLess, &ModelValues::SBChiSquareLess, 4},
}};

} // namespace

CheckedEntries CheckWorksheetEntries(const EntryRows& rows, Messages& messages,
                                     const std::string& decimalSeparator) {
    CheckedEntries checked;
    for (int row = 0; row < kRowCount; ++row) {
        const EntryRow& entry = rows[row];
        const double value = ParseNumericEntry(entry.text, entry.caption, messages);
        const bool passes =
            !EntryError &&
            (kRowRules[row].wholeNumber
                 ? CheckPositiveInteger(entry.caption, value, messages, decimalSeparator)
                 : CheckPositive(entry.caption, value, messages, decimalSeparator));
        if (!passes) {
            checked.focusRow = row + 1;
            return checked;
        }
        checked.values.*kRowRules[row].field = value;
    }
    for (const CrossRule& rule : kCrossRules) {
        if (!rule.check(checked.values.*rule.first, checked.values.*rule.second, messages)) {
            checked.focusRow = rule.focusRow;
            return checked;
        }
    }
    checked.accepted = true;
    return checked;
}

} // namespace torquel
