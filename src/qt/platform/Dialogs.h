// Everything the windows ask of the user or tell the user: the beep, the
// warning, confirmation and error boxes, the save dialog and the dialog that
// chooses output files. The program uses
// one Qt implementation; the tests record and answer through another.
#pragma once

#include "entry/Messages.h"

#include <optional>
#include <string>
#include <vector>

namespace torquel {

class Dialogs : public Messages {
public:
    // Question icon, caption "Confirm", Yes (default) and No (Escape); true for Yes.
    virtual bool Confirm(const std::string& text) = 0;
    // Stop icon, the application's title as caption, one OK button.
    virtual void ErrorBox(const std::string& caption, const std::string& text) = 0;
    // The save dialog: "*.txt" filter, asks before overwriting; proposes
    // `proposed`. Empty when the user cancels.
    virtual std::optional<std::string> AskSaveFileName(const std::string& proposed) = 0;
    // The save dialog for a table: filters for HTML, Markdown, LaTeX and
    // CSV (the chosen filter's extension added to a name without one), asks
    // before overwriting; proposes `proposed`. Empty when the user cancels.
    virtual std::optional<std::string> AskTableFileName(const std::string& proposed) = 0;
    // The open dialog for SEM output files: several may be chosen; filters
    // for outputs and logs (.out, .txt, .log, .md, .smcl) and all files.
    // Empty when the user cancels.
    virtual std::vector<std::string> AskOutputFileNames() = 0;
    // "Test Against": for each model but the first (`models` in the table's
    // order), a choice of the models above it, `references[i]` chosen (the
    // one model i is tested against). The references chosen, one a model
    // (the first's empty); empty when the user cancels.
    virtual std::optional<std::vector<std::string>>
    AskReferences(const std::vector<std::string>& models,
                  const std::vector<std::string>& references) = 0;
};

} // namespace torquel
