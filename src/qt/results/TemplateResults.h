// The results window: the accumulated reports in an editable memo, with Save
// Output, Clear Results, Return to Worksheet, Exit and the printer menu.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace torquel {

class Dialogs;
class TextPrinter;

class TfrmTemplateResults : public QWidget {
    Q_OBJECT

public:
    TfrmTemplateResults(Dialogs& dialogs, TextPrinter& printer, std::function<void()> terminate);

    // The memo holds at least one line (an emptied memo holds none).
    bool HasLines() const;
    // Adds the lines after the memo's last line and brings them into view:
    // the caret at the end of the text, scrolled to it.
    void AppendLines(const std::vector<std::string>& lines);

    // Controls, named as on the form.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuPrintSelection = nullptr;
    QWidget* ClientArea = nullptr; // below the menu bar, 792 x 554 (scrolls on a small screen)
    QFrame* Panel1 = nullptr;
    QPlainTextEdit* memoResults = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* cmdSaveOutput = nullptr;
    QPushButton* cmdClearResults = nullptr;
    QPushButton* cmdReturn = nullptr;
    QPushButton* cmdExit = nullptr;

signals:
    // "Return to Worksheet" was chosen: the worksheet takes this window's place.
    void returnRequested();

public slots:
    void cmdSaveOutputClick();
    void cmdClearResultsClick();
    void cmdReturnClick();
    void cmdExitClick();
    void mnuPrintClick();
    void mnuPrintSelectionClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenu();
    void CreateControls();
    void SetTabOrder();
    void ConnectHandlers();
    void FormCreate();
    void FormShow();
    void PrintText(const std::string& text);
    void FitToScreen();

    Dialogs& dialogs_;
    TextPrinter& printer_;
    std::function<void()> terminate_;
    std::string saveDialogFileName_ = "results.txt";
    QScrollArea* scroller_ = nullptr;
};

} // namespace torquel
