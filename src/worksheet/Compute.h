// The Compute command without its window: the one path of a computation that
// the worksheet, torquel-cli's six-entry form and the tests all take.
//
//   entry texts --CheckWorksheetEntries--> six values (or the field to focus)
//               --saveInputs-------------> the saved-inputs file
//               --ScaledDifferenceTest---> c0, c1, cd, statistic, df, p
//               --BuildReportLines-------> the report's lines
#pragma once

#include "entry/Messages.h"
#include "stats/Pause.h"
#include "worksheet/EntryRows.h"

#include <functional>
#include <string>
#include <vector>

namespace torquel {

struct ComputeRequest {
    EntryRows rows;                      // captions and entry texts, rows 1 to 6
    std::string notesCaption;            // the notes label's caption
    std::vector<std::string> notesLines; // the notes as their box shows them
    bool memoHasLines = false;           // the results text already holds a line
    bool memoEndsInText = false;         // its last line holds text that was typed
    bool memoEndsOpen = false;           // and no line break follows that text
    std::string decimalSeparator = ".";
};

struct ComputeOutcome {
    bool accepted = false;
    int focusRow = 0;                     // on a rejection: the 1-based row to focus
    std::vector<std::string> reportLines; // when accepted: the report to append
};

// Checks every entry in order (the first rejection has shown its one warning
// through `messages` and ends the command), then calls `saveInputs`, runs the
// test and builds the report. Run-time errors (file, floating-point, pause)
// pass through to the caller's guard, so that nothing after them happens.
ComputeOutcome ComputeReport(const ComputeRequest& request, Messages& messages,
                             const PauseHandler& pause, const std::function<void()>& saveInputs);

} // namespace torquel
