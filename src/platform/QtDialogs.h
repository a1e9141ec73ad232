// The dialogs as modal Qt message boxes and the Qt save-file dialog.
#pragma once

#include "platform/Dialogs.h"

namespace torquel {

class QtDialogs : public Dialogs {
public:
    void Beep() override;
    void Warning(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    void ErrorBox(const std::string& caption, const std::string& text) override;
    std::optional<std::string> AskSaveFileName(const std::string& proposed) override;
};

} // namespace torquel
