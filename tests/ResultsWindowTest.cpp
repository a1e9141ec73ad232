// The results window: Save Output, Clear Results, Return, Exit and its looks.
#include "WindowFixture.h"
#include "support/Golden.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>

namespace torquel::test {
namespace {

class ResultsWindow : public Windows {
protected:
    std::string Target(const char* name) const { return folder + "/" + name; }

    void SaveAs(const std::string& path) {
        dialogs.saveAnswers.push_back(path);
        Click(results->cmdSaveOutput);
    }
};

TEST_F(ResultsWindow, LooksAsLaidOutWithFocusOnReturn) {
    // State: after a Compute. Action: none. Expected: fixed client area, menu, focus on Return.
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    EXPECT_EQ(results->ClientArea->size(), QSize(792, 554));
    // Where the screen has room, the window shows its client area whole.
    EXPECT_EQ(results->size(), QSize(792, 554 + results->MainMenu1->height()));
    EXPECT_FALSE(results->findChild<QScrollArea*>()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(results->findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), results->cmdReturn);
    EXPECT_EQ(results->File1->title(), "Printer options...");
    EXPECT_EQ(results->mnuPrint->text(), "Print All");
    EXPECT_EQ(results->mnuPrintSelection->text(), "Print Selection");
    EXPECT_FALSE(results->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(results->memoResults->font().pixelSize(), 12);
    const QPalette palette = results->memoResults->palette();
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight),
              palette.color(QPalette::Active, QPalette::Highlight))
        << "the selection stays visible when the memo loses the focus";
}

TEST_F(ResultsWindow, AltAloneOrF10EntersTheMenuBarFromTheKeyboard) {
    // State: a report, the focus on Return to Worksheet (and then on the
    // memo). Action: Alt pressed and let go alone; Escape; F10. Expected:
    // the menu bar takes the focus with its first menu highlighted, Escape
    // gives the focus back, as on Windows whatever the captions.
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    for (QWidget* from : {static_cast<QWidget*>(results->cmdReturn),
                          static_cast<QWidget*>(results->memoResults)}) {
        from->setFocus();
        QTest::keyPress(from, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(from, Qt::Key_Alt, Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), results->MainMenu1) << "Alt";
        EXPECT_EQ(results->MainMenu1->activeAction(), results->File1->menuAction());
        QTest::keyClick(results->MainMenu1, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), from);
        QTest::keyClick(from, Qt::Key_F10);
        EXPECT_EQ(QApplication::focusWidget(), results->MainMenu1) << "F10";
        QTest::keyClick(results->MainMenu1, Qt::Key_Escape);
    }
}

TEST_F(ResultsWindow, SaveOutputWritesTheMemoBytesWithCrLf) {
    // State: one report. Action: Save Output as report.txt. Expected: the memo's bytes.
    Compute(kWorked);
    SaveAs(Target("report.txt"));
    EXPECT_EQ(dialogs.Texts("save"), std::vector<std::string>{"results.txt"});
    EXPECT_EQ(ReadFile(Target("report.txt")), kWorkedReport);
    EXPECT_TRUE(dialogs.Texts("error").empty());
}

TEST_F(ResultsWindow, EditedMemoIsSavedAsItStandsWithoutAnAddedLineBreak) {
    // State: one report, the user deletes the final line break and types.
    // Action: Save Output. Expected: exactly the edited text, no CR LF added.
    Compute(kWorked);
    QTextCursor end(results->memoResults->document());
    end.movePosition(QTextCursor::End);
    results->memoResults->setTextCursor(end);
    QTest::keyClick(results->memoResults, Qt::Key_Backspace);
    QTest::keyClicks(results->memoResults, "typed");
    SaveAs(Target("edited.txt"));
    EXPECT_EQ(ReadFile(Target("edited.txt")),
              kWorkedReport.substr(0, kWorkedReport.size() - 2) + "typed");
}

TEST_F(ResultsWindow, CancelWritesNothingAndTheNextSaveProposesTheLastPath) {
    Compute(kWorked);
    // Action: Save Output, cancel. Expected: no file, no box.
    dialogs.saveAnswers.push_back(std::nullopt);
    Click(results->cmdSaveOutput);
    EXPECT_FALSE(std::filesystem::exists(Target("results.txt")));
    EXPECT_TRUE(dialogs.Texts("error").empty());
    // Action: save as a name without an extension, then save again.
    // Expected: that exact name; the second dialog proposes it.
    SaveAs(Target("noext"));
    EXPECT_TRUE(std::filesystem::exists(Target("noext")));
    SaveAs(Target("noext"));
    EXPECT_EQ(dialogs.Texts("save"),
              (std::vector<std::string>{"results.txt", "results.txt", Target("noext")}));
}

TEST_F(ResultsWindow, SavingReplacesTheOldContentAndAnEmptyMemoGivesAnEmptyFile) {
    std::ofstream(Target("old.txt")) << std::string(5000, 'o');
    Compute(kWorked);
    SaveAs(Target("old.txt"));
    EXPECT_EQ(ReadFile(Target("old.txt")), kWorkedReport);
    Click(results->cmdClearResults);
    SaveAs(Target("old.txt"));
    EXPECT_EQ(std::filesystem::file_size(Target("old.txt")), 0u);
}

// The file faults themselves (a write-protected file, a folder without write
// permission, a missing folder, a full disk) are the text-file tests' cases;
// here one of them shows that a failed save reaches the error box.
TEST_F(ResultsWindow, AFailedSaveShowsItsIoErrorAndKeepsTheMemoAndTheWindow) {
    // State: one report. Action: save onto a folder. Expected: "File access denied."
    // with the file below it, the folder untouched, the memo unchanged, the window still shown.
    Compute(kWorked);
    std::filesystem::create_directory(Target("a folder"));
    SaveAs(Target("a folder"));
    const std::vector<std::string> errors = dialogs.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].substr(0, errors[0].find('\n')), "File access denied.");
    EXPECT_NE(errors[0].find("\n\nFile: " + Target("a folder")), std::string::npos) << errors[0];
    EXPECT_TRUE(std::filesystem::is_directory(Target("a folder")));
    EXPECT_EQ(Memo(), kWorkedReport);
    EXPECT_TRUE(results->isVisible());
}

TEST_F(ResultsWindow, AfterAFailedSaveTheNextSaveProposesTheLastFileSavedNotTheFailedOne) {
    // State: one report. Action: save before any save fails, save, then a
    // save that fails, then Save Output again. Expected: the first-save
    // proposal while nothing was saved, then the last file saved.
    Compute(kWorked);
    std::filesystem::create_directory(Target("a folder"));
    SaveAs(Target("a folder"));
    SaveAs(Target("saved.txt"));
    SaveAs(Target("a folder"));
    dialogs.saveAnswers.push_back(std::nullopt);
    Click(results->cmdSaveOutput);
    EXPECT_EQ(dialogs.Texts("save"),
              (std::vector<std::string>{"results.txt", "results.txt", Target("saved.txt"),
                                        Target("saved.txt")}));
    EXPECT_EQ(dialogs.Texts("error").size(), 2u);
}

TEST_F(ResultsWindow, UndoTakesBackTheUsersEditsButNeverAReportTheProgramAdded) {
    // State: three reports. Action: click into the report, Ctrl+Z twice, Save
    // Output. Expected: all three reports saved. Then a typed word is taken
    // back by Ctrl+Z, and nothing more.
    Compute(kWorked);
    for (int i = 0; i < 2; ++i) {
        Click(results->cmdReturn);
        Click(worksheet->cmdCompute);
    }
    const std::string rule = "------------------------------------\r\n";
    const std::string three = kWorkedReport + rule + kWorkedReport + rule + kWorkedReport;
    ASSERT_EQ(Memo(), three);
    QTest::mouseClick(results->memoResults->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::keyClick(results->memoResults, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(results->memoResults, Qt::Key_Z, Qt::ControlModifier);
    SaveAs(Target("three.txt"));
    EXPECT_EQ(ReadFile(Target("three.txt")), three);
    QTextCursor end(results->memoResults->document());
    end.movePosition(QTextCursor::End);
    results->memoResults->setTextCursor(end);
    QTest::keyClicks(results->memoResults, "typed");
    EXPECT_EQ(Memo(), three + "typed");
    QTest::keyClick(results->memoResults, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(results->memoResults, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Memo(), three);
}

TEST_F(ResultsWindow, AWindowManagersCloseReturnsToTheWorksheetAndExitNoKeepsEverything) {
    // State: one report with a selection. Action: a window manager's close,
    // then Compute again and Exit answered No. Expected: the close is Return to
    // Worksheet (the report kept); the program goes on.
    Compute(kWorked);
    results->close();
    EXPECT_FALSE(results->isVisible());
    EXPECT_TRUE(worksheet->isVisible());
    EXPECT_EQ(Memo(), kWorkedReport);
    Click(worksheet->cmdCompute);
    ASSERT_TRUE(results->isVisible());
    const std::string two = Memo();
    QTextCursor selection(results->memoResults->document());
    selection.setPosition(3);
    selection.setPosition(20, QTextCursor::KeepAnchor);
    results->memoResults->setTextCursor(selection);
    dialogs.confirmAnswers = {false};
    Click(results->cmdExit);
    EXPECT_EQ(terminated, 0);
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(Memo(), two);
    EXPECT_EQ(results->memoResults->textCursor().selectionStart(), 3);
    EXPECT_EQ(results->memoResults->textCursor().selectionEnd(), 20);
    dialogs.confirmAnswers = {true};
    Click(results->cmdExit);
    EXPECT_EQ(terminated, 1);
}

TEST_F(ResultsWindow, ANewReportOpensInViewWithTheCaretAtTheEnd) {
    // State: a first report, back on the worksheet, entries cleared.
    // Action: compute the worked example. Expected: the caret at the end of the
    // memo and the new report's result on screen.
    Compute({"10", "15", "2", "3", "12", "1"});
    Click(results->cmdReturn);
    Click(worksheet->btnclearData);
    Compute(kWorked);
    QPlainTextEdit* memo = results->memoResults;
    EXPECT_EQ(memo->textCursor().position(), memo->document()->characterCount() - 1);
    const QRect view = memo->viewport()->rect();
    EXPECT_TRUE(view.contains(memo->cursorRect().center()));
    const QTextCursor result = memo->document()->find("17.9310");
    ASSERT_FALSE(result.isNull());
    EXPECT_TRUE(view.contains(memo->cursorRect(result).center()));
}

TEST_F(ResultsWindow, ReturnOnAFocusedButtonPressesIt) {
    // State: a report. Action: Return on Clear Results, then Enter on Return to
    // Worksheet. Expected: the memo emptied, then the worksheet back.
    Compute(kWorked);
    results->cmdClearResults->setFocus();
    QTest::keyClick(results->cmdClearResults, Qt::Key_Return);
    EXPECT_EQ(Memo(), "");
    results->cmdReturn->setFocus();
    QTest::keyClick(results->cmdReturn, Qt::Key_Enter);
    EXPECT_TRUE(worksheet->isVisible());
    EXPECT_FALSE(results->isVisible());
}

TEST_F(ResultsWindow, ClearResultsOnAnEmptyMemoShowsNothing) {
    Compute(kWorked);
    Click(results->cmdClearResults);
    Click(results->cmdClearResults);
    EXPECT_EQ(Memo(), "");
    EXPECT_TRUE(dialogs.shown.empty());
}

// State: the user typed a line after the report, with or without a line
// break after it. Action: Return, Compute. Expected: the typed text, a blank
// line, then the rule and the new report, as after a report.
class TypedAfterTheReport : public ResultsWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(TypedAfterTheReport, StaysAboveTheNextReportsBlankLineAndRule) {
    Compute(kWorked);
    QTextCursor end(results->memoResults->document());
    end.movePosition(QTextCursor::End);
    results->memoResults->setTextCursor(end);
    QTest::keyClicks(results->memoResults, "my remark");
    if (GetParam()) {
        QTest::keyClick(results->memoResults, Qt::Key_Return);
    }
    Click(results->cmdReturn);
    Click(worksheet->cmdCompute);
    EXPECT_EQ(Memo(), kWorkedReport + "my remark\r\n\r\n------------------------------------\r\n" +
                          kWorkedReport);
}

INSTANTIATE_TEST_SUITE_P(WithOrWithoutALineBreak, TypedAfterTheReport, ::testing::Bool());

TEST_F(ResultsWindow, CtrlYRedoesWhatCtrlZUndid) {
    Compute(kWorked);
    QTextCursor end(results->memoResults->document());
    end.movePosition(QTextCursor::End);
    results->memoResults->setTextCursor(end);
    QTest::keyClicks(results->memoResults, "x");
    const std::string typed = Memo();
    QTest::keyClick(results->memoResults, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Memo(), kWorkedReport);
    QTest::keyClick(results->memoResults, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Memo(), typed);
}

} // namespace
} // namespace torquel::test
