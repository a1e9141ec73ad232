// The worksheet window driven as a user would: key clicks into the fields,
// button clicks, and boxes answered through the recorded dialogs.
#include "ProgramWindows.h"
#include "WindowFixture.h"
#include "support/CaseName.h"
#include "support/Golden.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace torquel::test {
namespace {

TEST_F(Windows, StartShowsSixEmptyRowsWithFocusInTheFirstField) {
    // State: program just started, no saved-inputs file.
    // Action: none.
    // Expected: six captioned rows, rows 7 and 8 hidden, empty fields, focus in txtInput1.
    EXPECT_EQ(worksheet->windowTitle().toStdString(), ProgramTitle);
    EXPECT_EQ(worksheet->size(), QSize(792, 573));
    EXPECT_FALSE(worksheet->findChild<QScrollArea*>()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(worksheet->findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
    const auto fields = worksheet->Entries();
    for (int k = 0; k < kTemplateRowCount; ++k) {
        EXPECT_EQ(worksheet->Labels[k]->isVisible(), k < kRowCount) << k;
        EXPECT_EQ(fields[k]->isVisible(), k < kRowCount) << k;
        EXPECT_TRUE(fields[k]->text().isEmpty()) << k;
    }
    EXPECT_EQ(worksheet->Labels[0]->text(),
              "Satorra-Bentler chi square for the MORE constrained model:");
    EXPECT_EQ(worksheet->Labels[5]->text(), "Degrees of freedom for the LESS constrained model:");
    EXPECT_EQ(worksheet->btnclearData->text(), "Clear Data ");
    EXPECT_EQ(QApplication::focusWidget(), worksheet->txtInput1);
    EXPECT_TRUE(worksheet->memoComments->toPlainText().isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(results->isVisible());
}

TEST_F(Windows, DescriptionIsLongEnoughToShowItsScrollBar) {
    // State: start. Action: none. Expected: over 550 characters and a vertical scroll bar.
    EXPECT_GT(worksheet->DescripFld->toPlainText().length(), 550);
    EXPECT_EQ(worksheet->DescripFld->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(worksheet->DescripFld->toPlainText().contains("10.1007/BF02296192"));
}

TEST_F(Windows, TabWalksTheFieldsThenNotesThenButtons) {
    // State: focus in txtInput1. Action: Tab nine times. Expected: the stated order.
    const std::vector<QWidget*> order = {
        worksheet->txtInput2,  worksheet->txtInput3,    worksheet->txtInput4,
        worksheet->txtInput5,  worksheet->txtInput6,    worksheet->memoComments,
        worksheet->cmdCompute, worksheet->btnclearData, worksheet->ExitBtn};
    for (QWidget* expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }
    EXPECT_TRUE(worksheet->memoComments->toPlainText().isEmpty()) << "Tab never types a tab";
}

TEST_F(Windows, WorkedExampleComputesAndShowsTheReportByteExact) {
    // State: empty worksheet and memo.
    // Action: type the worked example and click Compute.
    // Expected: results shown with its caption, worksheet hidden, the report in the memo.
    Compute(kWorked);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(results->isVisible());
    EXPECT_FALSE(worksheet->isVisible());
    EXPECT_EQ(results->windowTitle().toStdString(), "Results viewer: " + ProgramTitle);
    EXPECT_EQ(Memo(), kWorkedReport);
}

struct ButtonKey {
    const char* says;
    Qt::Key key;
};

class KeyOnCompute : public Windows, public ::testing::WithParamInterface<ButtonKey> {};

TEST_P(KeyOnCompute, RunsItFromTheKeyboard) {
    // State: entries typed. Action: Tab to Compute, press the key. Expected: the report.
    TypeEntries(kWorked);
    worksheet->memoComments->setFocus();
    QTest::keyClick(worksheet->memoComments, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), worksheet->cmdCompute);
    QTest::keyClick(worksheet->cmdCompute, GetParam().key);
    EXPECT_EQ(Memo(), kWorkedReport) << GetParam().says;
}

INSTANTIATE_TEST_SUITE_P(SpaceReturnAndEnter, KeyOnCompute,
                         ::testing::Values(ButtonKey{"space presses the focused button",
                                                     Qt::Key_Space},
                                           ButtonKey{"return presses it too", Qt::Key_Return},
                                           ButtonKey{"so does the keypad's enter", Qt::Key_Enter}),
                         CaseName());

TEST_F(Windows, SixCharacterEntriesShowWholeInTheirFields) {
    // State: each field in turn. Action: type six wide characters, then Home
    // and End. Expected: the caret stays inside the field's frame at both ends
    // and travels the whole width of the text, so nothing scrolled or clipped.
    const auto caret = [](QLineEdit* field) {
        field->repaint();
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    };
    for (const char* text : {"888888", "200000", "300000", "150001", "-0.888"}) {
        for (int k = 0; k < kRowCount; ++k) {
            QLineEdit* field = worksheet->Entries()[k];
            field->clear();
            field->setFocus();
            QTest::keyClicks(field, text);
            ASSERT_EQ(field->text(), text);
            QTest::keyClick(field, Qt::Key_Home);
            const QRect start = caret(field);
            QTest::keyClick(field, Qt::Key_End);
            const QRect end = caret(field);
            EXPECT_GE(end.x() - start.x(), QFontMetrics(field->font()).horizontalAdvance(text))
                << text << " in row " << k + 1;
            EXPECT_GE(start.center().x(), 1) << text << " in row " << k + 1;
            EXPECT_LE(end.center().x(), field->width() - 2) << text << " in row " << k + 1;
            EXPECT_GE(field->font().pixelSize(), 10) << "still a readable size";
        }
    }
}

struct Rejection {
    const char* says;
    std::vector<const char*> entries;
    const char* message;
    int focusRow;
};

class ComputeRejects : public Windows, public ::testing::WithParamInterface<Rejection> {};

TEST_P(ComputeRejects, ShowsOneMessageAndFocusesTheField) {
    // State: entries typed. Action: Compute. Expected: the first failure's message and focus.
    Compute(GetParam().entries);
    ASSERT_EQ(dialogs.Texts("warning").size(), 1u) << GetParam().says;
    EXPECT_EQ(dialogs.Texts("warning")[0], GetParam().message) << GetParam().says;
    EXPECT_EQ(QApplication::focusWidget(), worksheet->Entries()[GetParam().focusRow - 1])
        << GetParam().says;
    EXPECT_FALSE(results->isVisible());
    EXPECT_FALSE(std::filesystem::exists(worksheet->SavedInputsFile()));
}

INSTANTIATE_TEST_SUITE_P(
    EntriesAndCrossChecks, ComputeRejects,
    ::testing::Values(
        Rejection{"an empty row three is the only message though rows four to six are bad too",
                  {"40", "50", "", "--1", "1-", "1.2.3"},
                  "INPUT ERROR\r\r(  Degrees of freedom for the MORE constrained model:  )\r\rData "
                  "have not been entered in this field.",
                  3},
        Rejection{"equal chi squares fail the first cross-check",
                  {"40", "50", "10", "20", "50", "8"},
                  "INPUT ERROR:\rChi square for the more constrained model must be greater than "
                  "chi square for the less constrained model.",
                  2},
        Rejection{"equal scaled chi squares fail the second",
                  {"20", "50", "10", "20", "24", "8"},
                  "INPUT ERROR:\rThe S-B chi square for the more constrained model must be "
                  "greater than the S-B chi square for the less constrained model.",
                  1},
        Rejection{"dfs in the wrong order fail the third",
                  {"40", "50", "8", "20", "24", "10"},
                  "INPUT ERROR:\rThe df for the more constrained model must be greater than the "
                  "df for the less constrained model.",
                  3},
        Rejection{"chi square below the scaled one fails the fourth",
                  {"40", "39", "10", "20", "24", "8"},
                  "INPUT ERROR:\rChi square for a model must be greater than the S-B chi square.",
                  1},
        Rejection{"the less constrained model's order fails the fifth",
                  {"40", "50", "10", "24", "20", "8"},
                  "INPUT ERROR:\rChi square for a model must be greater than the S-B chi square.",
                  4},
        Rejection{"a df of 2.5 is not a positive integer",
                  {"40", "50", "2.5", "20", "24", "8"},
                  "INPUT ERROR\r(  Degrees of freedom for the MORE constrained model:  2.500  )"
                  "\rValue must be a positive integer.",
                  3}),
    CaseName());

struct RunTimeFailure {
    const char* says;
    std::vector<const char*> entries;
    const char* error;
    const char* savedInputs;
};

class ComputeFails : public Windows, public ::testing::WithParamInterface<RunTimeFailure> {};

TEST_P(ComputeFails, ShowsTheErrorBoxAfterSavingTheInputsAndWritesNoReport) {
    // State: entries that pass every check. Action: Compute. Expected: the error
    // box (captioned with the program's title), the worksheet still shown, the
    // inputs saved, no report and the results window's caption untouched.
    Compute(GetParam().entries);
    EXPECT_EQ(dialogs.Texts("error"), std::vector<std::string>{GetParam().error});
    EXPECT_EQ(dialogs.shown.back().caption, "Gui_tests");
    EXPECT_TRUE(worksheet->isVisible());
    EXPECT_FALSE(results->isVisible());
    EXPECT_EQ(results->windowTitle(), "Output");
    EXPECT_EQ(Memo(), "");
    EXPECT_EQ(SavedInputs(), GetParam().savedInputs);
}

INSTANTIATE_TEST_SUITE_P(
    RunTimeErrors, ComputeFails,
    ::testing::Values(RunTimeFailure{"a cd of exactly zero divides by zero",
                                     {"10", "15", "2", "4", "12", "1"},
                                     "Floating point division by zero.",
                                     "10 15 2 4 12 1   "},
                      RunTimeFailure{"a statistic equal to its df of 150000 reaches the pause",
                                     {"300000", "600000", "300000", "150000", "300000", "150000"},
                                     "I/O error 103.",
                                     "300000 600000 300000 150000 300000 150000   "}),
    CaseName());

TEST_F(Windows, NegativeStatisticReportsTheWarningParagraph) {
    Compute({"10", "15", "2", "3", "12", "1"});
    EXPECT_EQ(Memo(),
              kReportHeader + ReportInputs("10", "15", "2", "3", "12", "1") + kNegativeOutputs);
}

TEST_F(Windows, SavedInputsHoldTheEntryTextsAndBlanksOnly) {
    // State: six valid entries. Action: Compute. Expected: 28 bytes, no line break.
    Compute({"45.2", "50.1", "20", "30.5", "33.8", "18"});
    EXPECT_EQ(SavedInputs(), "45.2 50.1 20 30.5 33.8 18   ");
}

TEST_F(Windows, SecondComputeAddsTheDashedRuleAndClearResultsDropsIt) {
    // State: one report. Action: Return, Compute again; then Clear Results, Return, Compute.
    // Expected: the rule before the second report only; after clearing, the first form again.
    Compute(kWorked);
    Click(results->cmdReturn);
    EXPECT_TRUE(worksheet->isVisible());
    EXPECT_EQ(worksheet->txtInput1->text(), "40") << "entries stand while hidden";
    Click(worksheet->cmdCompute);
    EXPECT_EQ(Memo(), kWorkedReport + "------------------------------------\r\n" + kWorkedReport);
    Click(results->cmdClearResults);
    EXPECT_EQ(Memo(), "");
    Click(results->cmdReturn);
    Click(worksheet->cmdCompute);
    EXPECT_EQ(Memo(), kWorkedReport);
}

struct Keys {
    const char* says;
    const char* typed;                                           // typed first, key by key
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> then; // then these keys
    const char* field;                                           // what the field holds after
    int refused;                                                 // beeps and warnings
};

class Typing : public Windows, public ::testing::WithParamInterface<Keys> {};

TEST_P(Typing, FiltersEachKeyIntoTheField) {
    const Keys& k = GetParam();
    QTest::keyClicks(worksheet->txtInput2, k.typed);
    for (const auto& [key, modifiers] : k.then) {
        QTest::keyClick(worksheet->txtInput2, key, modifiers);
    }
    EXPECT_EQ(worksheet->txtInput2->text(), k.field) << k.says;
    EXPECT_EQ(dialogs.beeps, k.refused) << k.says;
    EXPECT_EQ(dialogs.Texts("warning"),
              std::vector<std::string>(static_cast<std::size_t>(k.refused),
                                       "INPUT ERROR\r\rEnter numeric data only."))
        << k.says;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Typing,
    ::testing::Values(Keys{"a comma becomes a full stop", "1,5", {}, "1.5", 0},
                      Keys{"a letter, a space and ctrl v beep, warn and never reach the field",
                           "12",
                           {{Qt::Key_A, Qt::NoModifier},
                            {Qt::Key_Space, Qt::NoModifier},
                            {Qt::Key_V, Qt::ControlModifier}},
                           "12",
                           3},
                      Keys{"home, delete, end and backspace pass untouched",
                           "123",
                           {{Qt::Key_Home, Qt::NoModifier},
                            {Qt::Key_Delete, Qt::NoModifier},
                            {Qt::Key_End, Qt::NoModifier},
                            {Qt::Key_Backspace, Qt::NoModifier}},
                           "2",
                           0}),
    CaseName());

TEST_F(Windows, SeventhCharacterIsCutAtKeyReleaseAndAllSelected) {
    // State: 123456 with the caret at the front. Action: type 9.
    // Expected: the box shows while the field holds 7 characters; then 912345, all selected.
    QTest::keyClicks(worksheet->txtInput1, "123456");
    worksheet->txtInput1->setCursorPosition(0);
    QString whileOpen;
    dialogs.whileWarningOpen = [&] { whileOpen = worksheet->txtInput1->text(); };
    QTest::keyClick(worksheet->txtInput1, Qt::Key_9);
    EXPECT_EQ(dialogs.Texts("warning"),
              std::vector<std::string>{"Maximum length of input is 6 characters."});
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(whileOpen, "9123456");
    EXPECT_EQ(worksheet->txtInput1->text(), "912345");
    EXPECT_EQ(worksheet->txtInput1->selectedText(), "912345");
}

TEST_F(Windows, LengthLimitLooksAtItsOwnFieldOnly) {
    // State: a pasted long text in txtInput2. Action: type in txtInput1.
    // Expected: no warning, txtInput2 keeps its text.
    worksheet->txtInput2->setText("1234567890");
    QTest::keyClicks(worksheet->txtInput1, "12");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(worksheet->txtInput2->text(), "1234567890");
}

TEST_F(Windows, AutoRepeatedReleasesDoNotCut) {
    // State: six characters. Action: an auto-repeated press and release, then a real release.
    // Expected: the cut only on the real release.
    QTest::keyClicks(worksheet->txtInput1, "123456");
    QTest::sendKeyEvent(QTest::Press, worksheet->txtInput1, Qt::Key_7, '7', Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, "7", true);
    QApplication::sendEvent(worksheet->txtInput1, &repeat);
    EXPECT_EQ(worksheet->txtInput1->text(), "1234567");
    EXPECT_TRUE(dialogs.shown.empty());
    QTest::sendKeyEvent(QTest::Release, worksheet->txtInput1, Qt::Key_7, '7', Qt::NoModifier);
    EXPECT_EQ(worksheet->txtInput1->text(), "123456");
}

TEST_F(Windows, NotesBoxGrowsAndShrinksByTheEnterExitAndKeyUpRules) {
    QPlainTextEdit* notes = worksheet->memoComments;
    // State: empty notes box. Action: focus it and press Enter. Expected: height 70 at once.
    notes->setFocus();
    EXPECT_EQ(notes->height(), 25);
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->height(), 70);
    QTest::keyClicks(notes, "second line");
    // Action: leave the box. Expected: 25 even with two lines.
    worksheet->txtInput1->setFocus();
    EXPECT_EQ(notes->height(), 25);
    // Action: enter it again with two lines. Expected: 70 at once.
    notes->setFocus();
    EXPECT_EQ(notes->height(), 70);
    // State: one short line. Action: leave, enter. Expected: stays 25.
    notes->clear();
    QTest::keyClicks(notes, "short");
    worksheet->txtInput1->setFocus();
    notes->setFocus();
    EXPECT_EQ(notes->height(), 25);
    // Action: type until the line wraps. Expected: 70 at the next key release.
    QTest::keyClicks(notes, QString(" word").repeated(30));
    EXPECT_GT(VisualLines(*notes).size(), 1u);
    EXPECT_EQ(notes->height(), 70);
}

TEST_F(Windows, NotesBoxTakesAtMost250Characters) {
    // State: empty notes. Action: type 260 characters, then paste 10 more.
    // Expected: 250 characters kept.
    QTest::keyClicks(worksheet->memoComments, QString(260, QLatin1Char('n')));
    EXPECT_EQ(worksheet->memoComments->toPlainText().length(), 250);
    worksheet->memoComments->insertPlainText(QStringLiteral("pasted-text"));
    EXPECT_EQ(worksheet->memoComments->toPlainText().length(), 250);
}

TEST_F(Windows, AMegabytePastedOnOneLineIntoTheNotesKeeps250CharactersAndTheStartOfThePaste) {
    // State: a megabyte of text without a line break on the clipboard.
    // Action: paste it into the notes. Expected: its first 250 characters,
    // the paste cut before it is laid out (it took the windows many seconds).
    const QString paste = QStringLiteral("0123456789").repeated(1 << 17) + QStringLiteral("end");
    QGuiApplication::clipboard()->setText(paste);
    worksheet->memoComments->paste();
    EXPECT_EQ(worksheet->memoComments->toPlainText(), paste.left(250));
}

struct LastCharacter {
    const char* says;
    const char16_t* character; // one character as a user sees it
    bool typed;                // typed as one key, or pasted
};

class NotesLimitBoundary : public Windows, public ::testing::WithParamInterface<LastCharacter> {
protected:
    void Insert(const QString& text) {
        if (GetParam().typed) {
            QTest::sendKeyEvent(QTest::Click, worksheet->memoComments, Qt::Key_unknown, text,
                                Qt::NoModifier);
        } else {
            worksheet->memoComments->insertPlainText(text);
        }
    }
};

TEST_P(NotesLimitBoundary, KeepsTheCharacterWholeAsThe250thAndDropsItWholeAsThe251st) {
    // State: 249 letters in the notes. Action: add the character, then another.
    // Expected: the first is kept whole as the 250th, the second dropped whole.
    const QString character = QString::fromUtf16(GetParam().character);
    QPlainTextEdit* notes = worksheet->memoComments;
    notes->setFocus();
    QTest::keyClicks(notes, QString(249, QLatin1Char('n')));
    Insert(character);
    EXPECT_EQ(notes->toPlainText(), QString(249, QLatin1Char('n')) + character);
    Insert(character);
    EXPECT_EQ(notes->toPlainText(), QString(249, QLatin1Char('n')) + character);
    // The report carries the character as typed, not a replacement mark.
    Compute(kWorked);
    EXPECT_NE(Memo().find(character.toStdString()), std::string::npos);
    EXPECT_EQ(Memo().find('?'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    OneCharacterOfEveryWidth, NotesLimitBoundary,
    ::testing::Values(LastCharacter{"an accented letter typed", u"\u00e9", true},
                      LastCharacter{"a letter and its combining accent pasted", u"e\u0301", false},
                      LastCharacter{"a Chinese character typed", u"\u4e2d", true},
                      LastCharacter{"an emoji typed", u"\U0001F600", true},
                      LastCharacter{"an emoji pasted", u"\U0001F600", false},
                      LastCharacter{"a flag of two code points pasted", u"\U0001F1E9\U0001F1EA",
                                    false}),
    CaseName());

TEST_F(Windows, NotesAppearInTheReportAsTheBoxShowsThem) {
    // State: a note of two typed lines. Action: Compute. Expected: the notes lines.
    QTest::keyClicks(worksheet->memoComments, "Study 1");
    QTest::keyClick(worksheet->memoComments, Qt::Key_Return);
    QTest::keyClicks(worksheet->memoComments, "metric vs configural");
    Compute(kWorked);
    EXPECT_EQ(Memo(), kReportHeader + " User's Notes: Study 1\r\n" +
                          "               metric vs configural\r\n \r\n" +
                          ReportInputs("40", "50", "10", "20", "24", "8") + kWorkedOutputs);
}

TEST_F(Windows, WrappedNoteGivesOneReportLinePerShownLine) {
    QTest::keyClicks(worksheet->memoComments, QString("abcdefghi ").repeated(12));
    const std::vector<std::string> shown = VisualLines(*worksheet->memoComments);
    ASSERT_EQ(shown.size(), 2u);
    Compute(kWorked);
    EXPECT_NE(Memo().find(" User's Notes: " + shown[0] + "\r\n               " + shown[1] +
                          "\r\n \r\n INPUTS:"),
              std::string::npos);
}

TEST_F(Windows, ClearDataEmptiesEverythingDeletesTheFileAndFocusesRowOne) {
    // State: a computed example, back on the worksheet, a note typed.
    // Action: Clear Data. Expected: empty fields and note, no file, focus in txtInput1, no box.
    Compute(kWorked);
    Click(results->cmdReturn);
    ASSERT_TRUE(WaitUntilActive(worksheet.get()));
    QTest::keyClicks(worksheet->memoComments, "note");
    ASSERT_TRUE(std::filesystem::exists(worksheet->SavedInputsFile()));
    Click(worksheet->btnclearData);
    for (QLineEdit* field : worksheet->Entries()) {
        EXPECT_TRUE(field->text().isEmpty());
    }
    EXPECT_TRUE(worksheet->memoComments->toPlainText().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(worksheet->SavedInputsFile()));
    EXPECT_EQ(QApplication::focusWidget(), worksheet->txtInput1);
    EXPECT_TRUE(dialogs.shown.empty());
    Click(worksheet->btnclearData);
    EXPECT_TRUE(dialogs.shown.empty()) << "no file is no message either";
}

TEST_F(Windows, ExitAnsweredNoChangesNothingAndYesEnds) {
    // State: entries and a note. Action: Exit, No. Expected: all as it was.
    TypeEntries({"40", "50"});
    QTest::keyClicks(worksheet->memoComments, "kept");
    dialogs.confirmAnswers = {false, true};
    Click(worksheet->ExitBtn);
    EXPECT_EQ(dialogs.Texts("confirm"), std::vector<std::string>{"Exit from program?"});
    EXPECT_EQ(terminated, 0);
    EXPECT_EQ(worksheet->txtInput2->text(), "50");
    EXPECT_EQ(worksheet->memoComments->toPlainText(), "kept");
    // Action: Exit, Yes. Expected: the program ends.
    Click(worksheet->ExitBtn);
    EXPECT_EQ(terminated, 1);
}

TEST_F(Windows, ClosingTheWorksheetEndsAtOnceWithoutAsking) {
    worksheet->close();
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

// Each system names a missing folder in its own words: Windows' "path not
// found" is the I/O error 3, POSIX's ENOENT the 2.
#ifdef _WIN32
constexpr const char* kMissingFolderText = "Invalid filename.";
#else
constexpr const char* kMissingFolderText = "File not found.";
#endif

TEST_F(Windows, SavedInputsInAMissingFolderEndComputeWithTheIoErrorBox) {
    // State: the program's folder does not exist. Action: Compute.
    // Expected: the I/O error box, worksheet shown, nothing computed.
    const std::string existing = folder;
    folder += "/missing";
    Compute(kWorked);
    folder = existing;
    // The described text, and below it the file (and the system's words).
    const std::vector<std::string> errors = dialogs.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with(std::string(kMissingFolderText) + "\n\nFile: ")) << errors[0];
    EXPECT_NE(errors[0].find("missing/torquel.txt"), std::string::npos) << errors[0];
    EXPECT_TRUE(worksheet->isVisible());
    EXPECT_EQ(Memo(), "");
}

TEST(StartUp, ASavedInputsFileOfAnyContentChangesNothing) {
    // State: a saved-inputs file of text that is not numbers. Action: start.
    // Expected: no message, the entries empty.
    const std::string folder = MakeSharedTempFolder();
    std::ofstream(folder + "/torquel.txt") << "not numbers\n\n at all";
    ProgramWindows windows([&] { return folder; });
    auto& [texts, dialogs, printer, results, worksheet] = windows;
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(worksheet.txtInput1->text().isEmpty());
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace torquel::test
