// Both windows wired as the program start wires them, with recorded dialogs
// and printer; the saved-inputs folder and the program's ending are the test's.
#pragma once

#include "RecordingDialogs.h"
#include "RecordingPrinter.h"
#include "app/Settings.h"
#include "qt/results/TemplateResults.h"
#include "qt/worksheet/TemplateForm.h"

#include <functional>
#include <string>

namespace torquel::test {

struct ProgramWindows {
    explicit ProgramWindows(
        std::function<std::string()> folder, const std::function<void()>& end = [] {})
        : results(dialogs, printer, end), worksheet(dialogs, results, std::move(folder), end) {}

    struct Texts {
        Texts() { SetProgramTexts(); } // program start's steps 2 and 3, before the windows
    } texts;
    RecordingDialogs dialogs;
    RecordingPrinter printer;
    TfrmTemplateResults results;
    TfrmTemplate worksheet;
};

} // namespace torquel::test
