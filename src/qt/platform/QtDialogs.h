// The dialogs as modal Qt message boxes and the Qt save-file dialog.
#pragma once

#include "qt/platform/Dialogs.h"

#include <QMessageBox>

#include <memory>
#include <string>
#include <vector>

class QAbstractFileIconProvider;
class QComboBox;
class QDialog;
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
    std::optional<std::vector<std::string>>
    AskReferences(const std::vector<std::string>& models,
                  const std::vector<std::string>& references) override;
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

// The Test Against dialog of AskReferences: for each model but the first a
// choice of the models above it, labelled "N. name is tested against" (Alt
// and N reach the first nine), `references[i]` chosen; OK and Cancel.
struct ReferencesDialog {
    std::unique_ptr<QDialog> dialog;
    std::vector<QComboBox*> choices; // model 2's first
};
ReferencesDialog MakeReferencesDialog(const std::vector<std::string>& models,
                                      const std::vector<std::string>& references);
// The references chosen, one a model (the first's empty).
std::vector<std::string> ChosenReferences(const ReferencesDialog& dialog);

// Where the save dialog opens while the user has chosen no file: the user's
// documents folder, or the home folder where there is none.
QString FirstSaveFolder();

// The icon provider the save dialog uses.
QAbstractFileIconProvider& NameOnlyIconProvider();

} // namespace torquel
