// The worksheet window: six label/entry rows of the eight-row template, the
// description, the notes box and the Compute, Clear Data and Exit buttons.
// It also compares SEM output files, chosen with Ctrl+O or dropped on either
// window, and shows their report in the results window.
#pragma once

#include "stats/ScaledDifference.h"
#include "worksheet/EntryRows.h"
#include "worksheet/SavedInputs.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace torquel {

class Dialogs;
struct InvarianceTable;
class TfrmTemplateResults;

class TfrmTemplate : public QWidget {
    Q_OBJECT

public:
    // `programFolder` gives the folder of the saved-inputs file at each use;
    // `terminate` ends the program. Compute shows its reports in `results`,
    // whose "Return to Worksheet" brings this window back.
    TfrmTemplate(Dialogs& dialogs, TfrmTemplateResults& results,
                 std::function<std::string()> programFolder, std::function<void()> terminate);
    // The same with a results window made when it is first needed (the first
    // Compute or comparison): the program's start does not wait for it.
    using ResultsWindow = std::function<TfrmTemplateResults&()>;
    TfrmTemplate(Dialogs& dialogs, ResultsWindow results,
                 std::function<std::string()> programFolder, std::function<void()> terminate);

    void LoadPreviousData();
    void SaveCurrentData();
    std::string SavedInputsFile() const;

    // Controls, named as on the form, on the client area of 792 x 573 (it
    // scrolls where the screen is smaller than the window).
    QWidget* ClientArea = nullptr;
    QPlainTextEdit* DescripFld = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* lblComments = nullptr;
    QPlainTextEdit* memoComments = nullptr;
    QFrame* Panel1 = nullptr;
    std::array<QLabel*, kTemplateRowCount> Labels{};
    QLineEdit* txtInput1 = nullptr;
    QLineEdit* txtInput2 = nullptr;
    QLineEdit* txtInput3 = nullptr;
    QLineEdit* txtInput4 = nullptr;
    QLineEdit* txtInput5 = nullptr;
    QLineEdit* txtInput6 = nullptr;
    QLineEdit* txtInput7 = nullptr;
    QLineEdit* txtinput8 = nullptr;
    QFrame* pan1 = nullptr;
    QPushButton* cmdCompute = nullptr;
    QPushButton* btnclearData = nullptr;
    QPushButton* ExitBtn = nullptr;
    QAction* actCompareOutputs = nullptr; // Ctrl+O

    // The entry fields in row order.
    std::array<QLineEdit*, kTemplateRowCount> Entries() const;

public slots:
    void cmdComputeClick();
    void btnclearDataClick();
    void ExitBtnClick();
    // Ctrl+O: asks for SEM output files and compares them.
    void actCompareOutputsClick();
    // Compares the files' outputs (two: one comparison; more: a chain) and
    // appends the report to the results window, shown in this one's place.
    void CompareOutputs(const std::vector<std::string>& files);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void FitToScreen();
    void CreateRows();
    void SetTabOrder();
    void ConnectHandlers();
    void FormCreate();
    void FormShow();
    void DescripFldChange();
    void memoCommentsEnter();
    void memoCommentsExit();
    void memoCommentsKeyUp(int key);
    void LimitNotesLength();

    // The key handlers of the entry fields, one pair a field.
    bool txtInput1KeyPress(QKeyEvent* key) { return EntryKeyPress(*txtInput1, key); }
    bool txtInput2KeyPress(QKeyEvent* key) { return EntryKeyPress(*txtInput2, key); }
    bool txtInput3KeyPress(QKeyEvent* key) { return EntryKeyPress(*txtInput3, key); }
    bool txtInput4KeyPress(QKeyEvent* key) { return EntryKeyPress(*txtInput4, key); }
    bool txtInput5KeyPress(QKeyEvent* key) { return EntryKeyPress(*txtInput5, key); }
    bool txtInput6KeyPress(QKeyEvent* key) { return EntryKeyPress(*txtInput6, key); }
    bool txtInput7KeyPress(QKeyEvent* key) { return EntryKeyPress(*txtInput7, key); }
    bool txtinput8KeyPress(QKeyEvent* key) { return EntryKeyPress(*txtinput8, key); }
    void txtInput1KeyUp() { EntryKeyUp(*txtInput1); }
    void txtInput2KeyUp() { EntryKeyUp(*txtInput2); }
    void txtInput3KeyUp() { EntryKeyUp(*txtInput3); }
    void txtInput4KeyUp() { EntryKeyUp(*txtInput4); }
    void txtInput5KeyUp() { EntryKeyUp(*txtInput5); }
    void txtInput6KeyUp() { EntryKeyUp(*txtInput6); }
    void txtInput7KeyUp() { EntryKeyUp(*txtInput7); }
    void txtinput8KeyUp() { EntryKeyUp(*txtinput8); }

    // Returns true when the key press is consumed.
    bool EntryKeyPress(QLineEdit& field, QKeyEvent* key);
    void EntryKeyUp(QLineEdit& field);
    bool HandleEntryKey(QObject* watched, QEvent* event);
    bool HandleNotesEvent(QEvent* event);

    EntryRows ReadRows() const;
    void ShowAgain();
    // `fromItsStart`: the report is shown from its first line (a comparison of
    // outputs), not at its end (the worksheet's).
    void ShowReport(const std::vector<std::string>& lines, const std::string& summary,
                    bool fromItsStart = false);
    void CompareOutputsAgain();
    void CompareWithReferences(const std::vector<std::string>& files);
    void KeepModels(const InvarianceTable& table);
    void ChooseReferences();

    Dialogs& dialogs_;
    // The results window, made by makeResults_ and connected at its first use.
    TfrmTemplateResults& Results();
    ResultsWindow makeResults_;
    TfrmTemplateResults* frmTemplateResults_ = nullptr;
    // The template's rows past InputCount: never shown, kept outside the window.
    QWidget unusedRows_;
    std::function<std::string()> programFolder_;
    std::function<void()> terminate_;
    int notesChangeEnd_ = 0;
    QPointer<QWidget> focusBeforeResults_;     // given back on Return to Worksheet
    std::vector<std::string> lastOutputFiles_; // compared again when the same-data choice changes
    // The references chosen (model, the one it is tested against), and the
    // newest table's models and each one's reference.
    std::vector<std::pair<std::string, std::string>> references_;
    std::vector<std::string> lastModels_, lastReferences_;
    QScrollArea* scroller_ = nullptr;
};

} // namespace torquel
