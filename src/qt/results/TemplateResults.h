// The results window: the accumulated reports in an editable memo, with Save
// Output, Clear Results, Return to Worksheet, Exit, the printer menu and the
// outputs menu (SEM output files are compared by the worksheet, which also
// takes the files dropped on this window).
#pragma once

#include "tables/TableForms.h"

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
    // The memo's last line holds text that the user typed after a report.
    bool EndsInText() const;
    // No line break follows the memo's last text.
    bool EndsOpen() const;
    // Adds the lines after the memo's last line and brings them into view:
    // the caret at the end of the text, scrolled to it.
    void AppendLines(const std::vector<std::string>& lines);
    // The same for a report that is read from its top (a comparison of
    // outputs, whose table comes first): it is shown from its first line.
    void AppendLinesShownFromTheirStart(const std::vector<std::string>& lines);
    // The characters that one line of the memo holds at its size now: a
    // report laid out to them is shown as it is laid out.
    std::size_t MemoColumns() const;
    // The user says that data files of different names hold one data set.
    bool SameDataChosen() const;
    // The newest report's results (one line), told to a screen reader: the
    // window's accessible description begins with them.
    void AnnounceReport(const std::string& summary);
    // The invariance table of the newest comparison of outputs, for Copy
    // Table (its text and HTML) and Save Table (each form by the file's
    // extension); empty forms where that comparison gave none.
    void SetTable(const TableForms& table);
    // Test Against... is offered: the newest table has three models or more.
    void OfferReferences(bool offered);

    // Controls, named as on the form.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuPrintSelection = nullptr;
    QMenu* mnuOutputs = nullptr;
    QAction* mnuCompareOutputs = nullptr; // Ctrl+O
    QAction* mnuSameData = nullptr;       // checked: data files differ in name only
    QAction* mnuCopyTable = nullptr;      // the newest invariance table, as HTML and text
    QAction* mnuSaveTable = nullptr;      // the same as HTML, Markdown, LaTeX or CSV
    QAction* mnuReferences = nullptr;     // each model's reference, in a table of three or more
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
    // "Compare outputs..." was chosen: the files are to be asked for.
    void compareOutputsRequested();
    // Files were dropped on this window.
    void outputFilesDropped(const std::vector<std::string>& files);
    // The same-data choice changed.
    void sameDataToggled();
    // "Test Against..." was chosen: each model's reference is to be asked for.
    void referencesRequested();

public slots:
    void cmdSaveOutputClick();
    void cmdClearResultsClick();
    void cmdReturnClick();
    void cmdExitClick();
    void mnuPrintClick();
    void mnuPrintSelectionClick();
    void mnuCompareOutputsClick();
    void mnuSameDataClick();
    void mnuCopyTableClick();
    void mnuSaveTableClick();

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
    void NarrowClientArea(int width);

    Dialogs& dialogs_;
    TextPrinter& printer_;
    std::function<void()> terminate_;
    std::string saveDialogFileName_ = "results.txt";
    TableForms table_;
    std::string tableFileName_ = "invariance-table.html";
    QScrollArea* scroller_ = nullptr;
};

} // namespace torquel
