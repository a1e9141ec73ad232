// The windows on a screen smaller than they are (a display scale of 2 on a
// small screen): each opens with its title bar within reach. Run in a process
// of its own with QT_SCALE_FACTOR=2 (see gui_tests.cmake).
#include "WindowFixture.h"
#include "qt/platform/QtDialogs.h"
#include "support/Golden.h"

#include <QScreen>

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

class SmallScreen : public Windows {
protected:
    void SetUp() override {
        Windows::SetUp();
        const QRect available = worksheet->screen()->availableGeometry();
        ASSERT_TRUE(available.width() < worksheet->width() ||
                    available.height() < worksheet->height())
            << "the screen must be smaller than the worksheet: run with QT_SCALE_FACTOR=2";
    }
};

TEST_F(SmallScreen, WorksheetOpensWithItsTitleBarOnTheScreen) {
    ExpectTitleBarOnScreen(*worksheet);
}

TEST_F(SmallScreen, ResultsWindowOpensWithItsTitleBarOnTheScreen) {
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    ExpectTitleBarOnScreen(*results);
}

TEST_F(SmallScreen, MessageBoxOverTheWorksheetOpensWithItsTitleBarOnTheScreen) {
    const std::unique_ptr<QMessageBox> box =
        MakeMessageBox(QMessageBox::Warning, "Warning", "INPUT ERROR\r\rEnter numeric data only.",
                       QMessageBox::Ok);
    box->show();
    ASSERT_TRUE(WaitUntilActive(box.get()));
    ExpectTitleBarOnScreen(*box);
}

} // namespace
} // namespace torquel::test
