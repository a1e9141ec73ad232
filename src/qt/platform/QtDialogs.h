// The dialogs as modal Qt message boxes and the Qt save-file dialog.
#pragma once

#include "qt/platform/Dialogs.h"

#include <QMessageBox>

#include <memory>

class QAbstractFileIconProvider;
class QFileDialog;

namespace torquel {

class QtDialogs : public Dialogs {
public:
    void Beep() override;
    void Warning(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    void ErrorBox(const std::string& caption, const std::string& text) override;
    std::optional<std::string> AskSaveFileName(const std::string& proposed) override;
    std::optional<std::string> AskTableFileName(const std::string& proposed) override;
    std::vector<std::string> AskOutputFileNames() override;
};

// A message box as the dialogs show it: a carriage return in the text starts
// a new line, and the box is wide enough for its caption to be read whole.
std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const std::string& caption,
                                            const std::string& text,
                                            QMessageBox::StandardButtons buttons);

// The narrowest message box that still shows `caption` in its title bar.
int MessageBoxMinimumWidth(const QString& caption);

// The save dialog: "*.txt" filter, asks before overwriting, proposes `proposed`;
// a bare name (no folder chosen yet) is proposed in FirstSaveFolder().
// It names and draws files by their names alone, never by reading them, so
// that no folder it opens (/proc, a pipe, a dead network share) can hang it.
std::unique_ptr<QFileDialog> MakeSaveDialog(const std::string& proposed);

// The open dialog of AskOutputFileNames, in the folder last chosen from
// (the first time, the user's Documents folder).
std::unique_ptr<QFileDialog> MakeOutputsDialog(const QString& folder);

// Where the save dialog opens while the user has chosen no file: the user's
// documents folder, or the home folder where there is none.
QString FirstSaveFolder();

// The icon provider the save dialog uses.
QAbstractFileIconProvider& NameOnlyIconProvider();

} // namespace torquel
