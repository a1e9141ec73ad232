// The worksheet's six entry rows as Compute reads and checks them.
#pragma once

#include "app/Settings.h"
#include "entry/Messages.h"
#include "stats/ScaledDifference.h"

#include <array>
#include <string>

namespace torquel {

struct EntryRow {
    std::string caption; // the row label's caption
    std::string text;    // the entry field's text, as typed
};

using EntryRows = std::array<EntryRow, kRowCount>;

// The row captions of the worksheet, rows 1 to 8.
extern const std::array<const char*, 8> kRowCaptions;

struct CheckedEntries {
    bool accepted = false;
    int focusRow = 0; // 1-based row whose field takes the focus on a rejection
    WorksheetValues values;
};

// Parses and checks rows 1 to 6 in order (positive chi squares, whole dfs),
// then the five cross-checks in order; stops at the first failure, which has
// shown its one warning. Run-time errors of the parser and the integer check
// pass through.
CheckedEntries CheckWorksheetEntries(const EntryRows& rows, Messages& messages,
                                     const std::string& decimalSeparator);

} // namespace torquel
