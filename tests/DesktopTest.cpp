// The windows as a desktop meets them: the program ends from either window,
// one window takes the other's place, each is announced as a window, and
// their text stays readable in a light and in a dark colour scheme.
#include "ProgramWindows.h"
#include "WindowFixture.h"
#include "qt/platform/TopLevel.h"
#include "support/CaseName.h"
#include "support/Golden.h"

#include <QAccessible>
#include <QLabel>
#include <QTimer>

#include <cmath>

namespace torquel::test {
namespace {

// What exec() returns when the program did not end by itself.
constexpr int kStillRunning = 99;
constexpr int kPatienceMs = 5000;

struct ExitFrom {
    const char* says;
    bool fromResults;
};

class EndingTheProgram : public ::testing::TestWithParam<ExitFrom> {};

TEST_P(EndingTheProgram, ExitAnsweredYesEndsTheEventLoop) {
    // State: the program's own ending wired in; the worked example computed
    // when the results window is the one asked. Action: Tab to Exit, Space, Yes.
    // Expected: the event loop ends with status 0.
    const std::string folder = MakeSharedTempFolder();
    ProgramWindows windows([&] { return folder; }, EndProgram);
    auto& [texts, dialogs, printer, results, worksheet] = windows;
    worksheet.show();
    dialogs.confirmAnswers = {true};
    QTimer::singleShot(0, [&] {
        QPushButton* exit = worksheet.ExitBtn;
        if (GetParam().fromResults) {
            for (int k = 0; k < kRowCount; ++k) {
                QTest::keyClicks(worksheet.Entries()[k], kWorked[k]);
            }
            QTest::mouseClick(worksheet.cmdCompute, Qt::LeftButton);
            exit = results.cmdExit;
        }
        exit->setFocus();
        QTest::keyClick(exit, Qt::Key_Space);
    });
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
    patience.start(kPatienceMs);
    EXPECT_EQ(QApplication::exec(), 0) << GetParam().says;
    EXPECT_EQ(dialogs.Texts("confirm"), std::vector<std::string>{"Exit from program?"});
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(EitherWindow, EndingTheProgram,
                         ::testing::Values(ExitFrom{"from the worksheet", false},
                                           ExitFrom{"from the results window", true}),
                         CaseName());

TEST_F(Windows, ResultsWindowOpensWhereTheWorksheetStoodAndTheWorksheetComesBackThere) {
    // State: the worksheet moved by the user. Action: Compute, move the results
    // window, Return. Expected: each window appears where the other stood.
    worksheet->move(137, 61);
    const QPoint worksheetPlace = worksheet->geometry().topLeft();
    Compute(kWorked);
    EXPECT_EQ(results->geometry().topLeft(), worksheetPlace);
    results->move(211, 95);
    const QPoint resultsPlace = results->geometry().topLeft();
    Click(results->cmdReturn);
    EXPECT_EQ(worksheet->geometry().topLeft(), resultsPlace);
}

struct Placing {
    const char* says;
    QSize frame;
    QPoint expected;
};

class CentredPlaces : public ::testing::TestWithParam<Placing> {};

TEST_P(CentredPlaces, KeepTheTopLeftCornerOnTheFreeArea) {
    // A free area of 1280x984 below a 40-pixel panel at the top.
    const QRect available(0, 40, 1280, 984);
    EXPECT_EQ(CentredPlace(GetParam().frame, available), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    FittingAndLargerWindows, CentredPlaces,
    ::testing::Values(Placing{"a window that fits is centred", {792, 573}, {244, 245}},
                      Placing{"a taller window starts at the top", {792, 1146}, {244, 40}},
                      Placing{"a wider window starts at the left", {1584, 573}, {0, 245}},
                      Placing{"a larger window starts at the top left", {1584, 1146}, {0, 40}}),
    CaseName());

TEST_F(Windows, BothWindowsAreAnnouncedAsWindows) {
    for (QWidget* window :
         {static_cast<QWidget*>(worksheet.get()), static_cast<QWidget*>(results.get())}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Window) << window->objectName().toStdString();
    }
}

TEST_F(Windows, PanelsAreAnnouncedAsPanelsNotAsWindows) {
    // A framed panel is by default announced as a frame, the role of a window.
    int panels = 0;
    for (QWidget* window :
         {static_cast<QWidget*>(worksheet.get()), static_cast<QWidget*>(results.get())}) {
        for (QFrame* panel :
             window->findChildren<QFrame*>(QString(), Qt::FindChildrenRecursively)) {
            if (panel->metaObject() != &QFrame::staticMetaObject) {
                continue; // text boxes and labels are frames too
            }
            EXPECT_EQ(QAccessible::queryAccessibleInterface(panel)->role(), QAccessible::Pane)
                << panel->objectName().toStdString();
            ++panels;
        }
    }
    EXPECT_EQ(panels, 5) << "Panel3, Panel1 and pan1; Panel1 and Panel2";
}

TEST(Accessibility, EveryEntryFieldIsNamedByItsRowCaption) {
    ProgramWindows windows([] { return std::string("/nonexistent"); });
    auto& [texts, dialogs, printer, results, worksheet] = windows;
    for (int k = 0; k < kTemplateRowCount; ++k) {
        EXPECT_EQ(worksheet.Entries()[k]->accessibleName(), worksheet.Labels[k]->text());
        EXPECT_EQ(worksheet.Labels[k]->buddy(), worksheet.Entries()[k]);
    }
    EXPECT_EQ(worksheet.memoComments->accessibleName(), "User's Notes:");
}

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kReadable = 4.5;

QPalette DarkPalette() {
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    return dark;
}

struct Scheme {
    const char* says;
    bool dark;
};

class ColourSchemes : public Windows, public ::testing::WithParamInterface<Scheme> {
protected:
    void SetUp() override {
        saved_ = QApplication::palette();
        QApplication::setPalette(GetParam().dark ? DarkPalette() : QPalette(Qt::lightGray));
        Windows::SetUp();
    }
    void TearDown() override {
        Windows::TearDown();
        QApplication::setPalette(saved_);
    }

private:
    QPalette saved_;
};

TEST_P(ColourSchemes, EveryTextIsReadableOnItsBackground) {
    // State: the scheme under test set before the windows are made; a report shown.
    // Action: none. Expected: text against its background at a contrast of 4.5:1 or more.
    Compute(kWorked);
    std::vector<QWidget*> onBase = {results->memoResults, worksheet->memoComments,
                                    worksheet->DescripFld};
    for (QLineEdit* field : worksheet->Entries()) {
        onBase.push_back(field);
    }
    for (QWidget* widget : onBase) {
        const QPalette& p = widget->palette();
        EXPECT_GE(Contrast(p.color(QPalette::Text), p.color(QPalette::Base)), kReadable)
            << widget->objectName().toStdString();
    }
    for (QWidget* widget : std::vector<QWidget*>{worksheet->Labels[0], worksheet->lblComments}) {
        const QPalette& p = widget->palette();
        EXPECT_GE(Contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)), kReadable)
            << widget->objectName().toStdString();
    }
    for (QWidget* widget : std::vector<QWidget*>{worksheet->cmdCompute, results->cmdExit}) {
        const QPalette& p = widget->palette();
        EXPECT_GE(Contrast(p.color(QPalette::ButtonText), p.color(QPalette::Button)), kReadable)
            << widget->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, ColourSchemes,
                         ::testing::Values(Scheme{"a light scheme", false},
                                           Scheme{"a dark scheme", true}),
                         CaseName());

} // namespace
} // namespace torquel::test
