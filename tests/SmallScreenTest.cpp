// The windows on a screen smaller than they are (a display scale of 2 on a
// small screen, as on a laptop at 125 % or 150 % with a task bar): each opens
// within the screen's free area with its title bar within reach, its client
// area scrolls, and every button can be brought into view and used, by the
// mouse and by Tab. Run in a process of its own with QT_SCALE_FACTOR=2 (see
// gui_tests.cmake).
#include "WindowFixture.h"
#include "qt/platform/QtDialogs.h"
#include "support/Golden.h"

#include <QFileDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

namespace torquel::test {
namespace {

// The window's title bar is within reach: the middle of the strip between the
// frame's top and the client area's top (the title bar's, where the window
// system draws one) lies on the screen's free area, and so does its left end.
void ExpectTitleBarOnScreen(const QWidget& window) {
    const QRect available = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const int titleMiddle = (frame.top() + client.top()) / 2;
    const std::string where = window.objectName().toStdString() + ": frame at " +
                              std::to_string(frame.x()) + "," + std::to_string(frame.y()) +
                              ", client area at " + std::to_string(client.x()) + "," +
                              std::to_string(client.y());
    EXPECT_GE(titleMiddle, available.top()) << where;
    EXPECT_LT(titleMiddle, available.bottom()) << where;
    EXPECT_GE(client.left(), available.left()) << where;
}

// The whole window, frame included, lies on the screen's free area.
void ExpectWithinFreeArea(const QWidget& window) {
    const QRect available = window.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << window.objectName().toStdString() << " is " << window.frameGeometry().width() << "x"
        << window.frameGeometry().height() << " on a free area of " << available.width() << "x"
        << available.height();
}

QScrollArea* ScrollerOf(const QWidget& window) {
    return window.findChild<QScrollArea*>(QStringLiteral("ClientScroller"));
}

// The button shows whole in the window's part of the screen.
bool ShowsWhole(const QWidget& window, const QPushButton& button) {
    const QWidget* viewport = ScrollerOf(window)->viewport();
    const QRect inViewport(button.mapTo(viewport, QPoint(0, 0)), button.size());
    const QRect onScreen(button.mapToGlobal(QPoint(0, 0)), button.size());
    return viewport->rect().contains(inViewport) &&
           window.screen()->availableGeometry().contains(onScreen);
}

// A mouse user drags the scroll bars as far as it takes to see the button.
void ScrollToByTheBars(const QWidget& window, const QPushButton& button) {
    QScrollArea* scroller = ScrollerOf(window);
    const QPoint at = button.mapTo(scroller->widget(), QPoint(0, 0));
    const QSize view = scroller->viewport()->size();
    scroller->verticalScrollBar()->setValue(at.y() + button.height() - view.height());
    scroller->horizontalScrollBar()->setValue(at.x() + button.width() - view.width());
}

class SmallScreen : public Windows {
protected:
    void SetUp() override {
        Windows::SetUp();
        const QRect available = worksheet->screen()->availableGeometry();
        ASSERT_TRUE(available.width() < worksheet->ClientArea->width() ||
                    available.height() < worksheet->ClientArea->height())
            << "the screen must be smaller than the worksheet: run with QT_SCALE_FACTOR=2";
    }

    // Each button, scrolled to by the bars, shows whole and does its job when
    // clicked.
    void ExpectEveryButtonUsable(
        const QWidget& window,
        const std::vector<std::pair<QPushButton*, std::function<void()>>>& buttons) {
        for (const auto& [button, checkClicked] : buttons) {
            ScrollToByTheBars(window, *button);
            EXPECT_TRUE(ShowsWhole(window, *button)) << button->text().toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
            checkClicked();
        }
    }
};

TEST_F(SmallScreen, WorksheetOpensWithinTheFreeAreaWithItsTitleBarOnTheScreen) {
    ExpectTitleBarOnScreen(*worksheet);
    ExpectWithinFreeArea(*worksheet);
}

TEST_F(SmallScreen, ResultsWindowOpensWithinTheFreeAreaWithItsTitleBarOnTheScreen) {
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    ExpectTitleBarOnScreen(*results);
    ExpectWithinFreeArea(*results);
}

TEST_F(SmallScreen, WorksheetButtonsScrolledIntoViewByMouseEachDoTheirJob) {
    dialogs.confirmAnswers = {false};
    ExpectEveryButtonUsable(
        *worksheet,
        {{worksheet->cmdCompute,
          [&] { EXPECT_EQ(dialogs.Texts("warning").size(), 1u) << "Compute checks the entries"; }},
         {worksheet->btnclearData,
          [&] { EXPECT_TRUE(worksheet->txtInput1->hasFocus()) << "Clear Data focuses row 1"; }},
         {worksheet->ExitBtn, [&] { EXPECT_EQ(dialogs.Texts("confirm").size(), 1u); }}});
}

TEST_F(SmallScreen, ResultsButtonsScrolledIntoViewByMouseEachDoTheirJob) {
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    dialogs.saveAnswers = {std::nullopt};
    dialogs.confirmAnswers = {false};
    ExpectEveryButtonUsable(
        *results, {{results->cmdSaveOutput, [&] { EXPECT_EQ(dialogs.Texts("save").size(), 1u); }},
                   {results->cmdExit, [&] { EXPECT_EQ(dialogs.Texts("confirm").size(), 1u); }},
                   {results->cmdClearResults, [&] { EXPECT_EQ(Memo(), ""); }},
                   {results->cmdReturn, [&] { EXPECT_TRUE(WaitUntilActive(worksheet.get())); }}});
}

TEST_F(SmallScreen, TabbingToComputeScrollsItIntoView) {
    ScrollerOf(*worksheet)->verticalScrollBar()->setValue(0);
    worksheet->memoComments->setFocus();
    QTest::keyClick(worksheet->memoComments, Qt::Key_Tab);
    ASSERT_TRUE(worksheet->cmdCompute->hasFocus());
    EXPECT_TRUE(ShowsWhole(*worksheet, *worksheet->cmdCompute));
}

TEST_F(SmallScreen, ResultsWindowOpensWithTheFocusedButtonInView) {
    // The results window's focus starts on Return to Worksheet, below the fold.
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    QApplication::processEvents();
    ASSERT_TRUE(results->cmdReturn->hasFocus());
    EXPECT_TRUE(ShowsWhole(*results, *results->cmdReturn));
}

TEST_F(SmallScreen, ResultsWindowNarrowsToTheScreenSoTheReportsLeftEdgeStaysInView) {
    // State: a screen narrower than the results window. Action: Compute,
    // then Tab through the window. Expected: nothing to scroll sideways; the
    // memo and every button within the window's width, each button in view
    // when it has the focus, in the tab order as before.
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    QApplication::processEvents();
    QScrollArea* scroller = ScrollerOf(*results);
    const int shown = scroller->viewport()->width();
    EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(results->Panel1->geometry().right(), shown);
    EXPECT_GE(results->memoResults->mapTo(scroller->viewport(), QPoint(0, 0)).x(), 0);
    EXPECT_GE(results->MemoColumns(), 40U) << "the memo keeps a readable width";
    QTest::keyClick(results->cmdReturn, Qt::Key_Tab);
    EXPECT_TRUE(results->cmdExit->hasFocus()) << "the tab order as before";
    for (QPushButton* button :
         {results->cmdSaveOutput, results->cmdClearResults, results->cmdReturn, results->cmdExit}) {
        EXPECT_LE(button->geometry().right(), results->Panel2->geometry().right())
            << button->text().toStdString();
        button->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(ShowsWhole(*results, *button)) << button->text().toStdString();
        EXPECT_EQ(scroller->horizontalScrollBar()->value(), 0);
    }
}

TEST_F(SmallScreen, TheWorksheetComesBackScrolledToTheControlThatHadTheFocus) {
    // State: the worksheet scrolled away from Compute, which has the focus.
    // Action: Compute, then Return to Worksheet. Expected: Compute in view.
    worksheet->memoComments->setFocus();
    QTest::keyClick(worksheet->memoComments, Qt::Key_Tab);
    ASSERT_TRUE(worksheet->cmdCompute->hasFocus());
    TypeEntries(kWorked);
    worksheet->cmdCompute->setFocus();
    QTest::keyClick(worksheet->cmdCompute, Qt::Key_Space);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    ScrollerOf(*worksheet)->verticalScrollBar()->setValue(0);
    QTest::keyClick(results->cmdReturn, Qt::Key_Space);
    ASSERT_TRUE(WaitUntilActive(worksheet.get()));
    QApplication::processEvents();
    ASSERT_TRUE(worksheet->cmdCompute->hasFocus());
    EXPECT_TRUE(ShowsWhole(*worksheet, *worksheet->cmdCompute));
}

TEST_F(SmallScreen, MessageBoxOverTheWorksheetOpensWithItsTitleBarOnTheScreen) {
    const std::unique_ptr<QMessageBox> box =
        MakeMessageBox(QMessageBox::Warning, "Warning", "INPUT ERROR\r\rEnter numeric data only.",
                       QMessageBox::Ok);
    box->show();
    ASSERT_TRUE(WaitUntilActive(box.get()));
    ExpectTitleBarOnScreen(*box);
}

TEST_F(SmallScreen, FileDialogsOpenWithinTheFreeAreaFrameAndAll) {
    // The save dialog and the outputs dialog, larger than the screen at their
    // usual size, are fitted to it with their title bars and borders.
    for (const std::unique_ptr<QFileDialog>& dialog :
         {MakeSaveDialog(folder + "/results.txt"),
          MakeOutputsDialog(QString::fromStdString(folder))}) {
        dialog->show();
        ASSERT_TRUE(WaitUntilActive(dialog.get()));
        ExpectTitleBarOnScreen(*dialog);
        ExpectWithinFreeArea(*dialog);
        dialog->reject();
    }
}

} // namespace
} // namespace torquel::test
