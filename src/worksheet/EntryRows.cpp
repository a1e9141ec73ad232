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
    double WorksheetValues::*field;
    bool wholeNumber;
};

constexpr std::array<RowRule, kRowCount> kRowRules = {{
    {&WorksheetValues::SBChiSquareMore, false},
    {&WorksheetValues::ChiSquareMore, false},
    {&WorksheetValues::DfMore, true},
    {&WorksheetValues::SBChiSquareLess, false},
    {&WorksheetValues::ChiSquareLess, false},
    {&WorksheetValues::DfLess, true},
}};

using CrossCheckFn = bool (*)(double, double, Messages&);

struct CrossRule {
    CrossCheckFn check;
    double WorksheetValues::*first;
    double WorksheetValues::*second;
    int focusRow;
};

constexpr std::array<CrossRule, 5> kCrossRules = {{
    {&CheckChiSquareOrder, &WorksheetValues::ChiSquareMore, &WorksheetValues::ChiSquareLess, 2},
    {&CheckSBChiSquareOrder, &WorksheetValues::SBChiSquareMore, &WorksheetValues::SBChiSquareLess,
     1},
    {&CheckDfOrder, &WorksheetValues::DfMore, &WorksheetValues::DfLess, 3},
    {&CheckChiSquareAboveSB, &WorksheetValues::ChiSquareMore, &WorksheetValues::SBChiSquareMore, 1},
    {&CheckChiSquareAboveSB, &WorksheetValues::ChiSquareLess, &WorksheetValues::SBChiSquareLess, 4},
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
