#include "worksheet/Compute.h"

#include "app/Settings.h"
#include "worksheet/Report.h"

namespace torquel {

ComputeOutcome ComputeReport(const ComputeRequest& request, Messages& messages,
                             const PauseHandler& pause, const std::function<void()>& saveInputs) {
    ComputeOutcome outcome;
    const CheckedEntries checked =
        CheckWorksheetEntries(request.rows, messages, request.decimalSeparator);
    if (!checked.accepted) {
        outcome.focusRow = checked.focusRow;
        return outcome;
    }
    saveInputs();
    ReportInput report;
    report.result = ScaledDifferenceTest(checked.values, pause);
    report.memoHasLines = request.memoHasLines;
    report.memoEndsInText = request.memoEndsInText;
    report.memoEndsOpen = request.memoEndsOpen;
    report.programTitle = ProgramTitle;
    report.notesCaption = request.notesCaption;
    report.notesLines = request.notesLines;
    report.rows = request.rows;
    report.decimalSeparator = request.decimalSeparator;
    outcome.accepted = true;
    outcome.reportLines = BuildReportLines(report);
    return outcome;
}

} // namespace torquel
