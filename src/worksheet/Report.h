// The report that each successful Compute appends to the results memo.
#pragma once

#include "stats/ScaledDifference.h"
#include "worksheet/EntryRows.h"

#include <string>
#include <vector>

namespace torquel {

// What opens every report: the rule after an earlier one, the title, the
// citation and the user's notes.
struct ReportOpening {
    bool memoHasLines = false;           // the results memo already holds a line
    bool memoEndsInText = false;         // its last line holds text that was typed
    bool memoEndsOpen = false;           // and no line break follows that text
    std::string programTitle;            // ProgramTitle
    std::string notesCaption;            // the notes label's caption, "User's Notes:"
    std::vector<std::string> notesLines; // the notes box's lines as it shows them
};

// A report's results in one line for a screen reader to announce: its
// OUTPUTS lines, trimmed, "; " between them.
std::string ReportSummary(const std::vector<std::string>& lines);

struct ReportInput : ReportOpening {
    EntryRows rows; // captions and entry texts of the rows in use
    ScaledDifferenceResult result;
    std::string decimalSeparator = ".";
};

// One input line: " " + the caption trimmed and cut before its last colon +
// "= " + the entry text unchanged.
std::string FormatInputLine(const std::string& caption, const std::string& entryText);

// The report's lines, in order, without line ends.
std::vector<std::string> BuildReportLines(const ReportInput& input);

// The report of a comparison of SEM output files, as the results memo takes
// it: the opening of a computed report, then the comparison's lines (its
// text's lines, ended by line feeds) and a blank line.
std::vector<std::string> BuildOutputsReportLines(const ReportOpening& opening,
                                                 const std::string& comparison);

inline constexpr const char* kNotesCaption = "User's Notes:";
inline constexpr const char* kSeparatorRule = "------------------------------------";

} // namespace torquel
