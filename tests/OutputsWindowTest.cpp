// SEM output files in the windows: chosen with Ctrl+O (on either window or
// from the results window's Outputs menu) or dropped on a window, compared
// from the files, the report appended to the results memo.
#include "WindowFixture.h"
#include "runtime/LineEnds.h"
#include "runtime/TextFile.h"
#include "support/CaseName.h"
#include "support/Golden.h"
#include "support/SemOutputs.h"
#include "tables/GivenOutputs.h"
#include "text/DisplayWidth.h"
#include "worksheet/Report.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>

namespace torquel::test {
namespace {

const std::string kMore = "hs-equal-MLR.txt";
const std::string kLess = "hs-free-MLR.txt";
// A model is named by its file's name without the extension.
const std::string kMoreName = "hs-equal-MLR";
const std::string kLessName = "hs-free-MLR";
const std::string kHeading = "Scaled chi-square difference test (Satorra & Bentler, 2001)";

std::string Output(const std::string& name) {
    return (OutputsFolder() / name).string();
}

class OutputsInTheWindows : public Windows {
protected:
    // Ctrl+O on `window`, the open dialog answered with `files`.
    void ChooseWithCtrlO(QWidget* window, const std::vector<std::string>& files) {
        const std::size_t asked = dialogs.Texts("open").size();
        dialogs.openAnswers.push_back(files);
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        // The results window's dialog opens once the key's event is done.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.Texts("open").size() == asked + 1; }));
    }

    // A drag from a file manager carrying `files`, entering `target` and
    // dropped on it. Returns whether the drag was taken.
    static bool Drop(QWidget* target, const std::vector<std::string>& files) {
        QList<QUrl> urls;
        for (const std::string& file : files) {
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file)));
        }
        QMimeData data;
        data.setUrls(urls);
        return DropData(target, data);
    }

    static bool DropData(QWidget* target, const QMimeData& data) {
        const QPoint centre = target->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent drop(QPointF(centre), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    std::string File(const char* name, const std::string& text) const {
        const std::string path = folder + "/" + name; // UTF-8, as the windows give it
        std::ofstream(PathOfUtf8(path), std::ios::binary) << text;
        return path;
    }

    // The memo's text with each run of blanks and line ends as one blank: the
    // report's sentences as they read, wherever the memo's width broke them.
    std::string Words() const {
        std::string words;
        for (const char c : Memo()) {
            const bool blank = c == ' ' || c == '\r' || c == '\n';
            if (!blank || (!words.empty() && words.back() != ' ')) {
                words.push_back(blank ? ' ' : c);
            }
        }
        return words;
    }

    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(OutputsInTheWindows, WorksheetCtrlOTwoOutputsShowsTheirComparisonWithTheNotes) {
    // State: the worksheet, notes typed, no report. Action: Ctrl+O, two
    // lavaan outputs chosen. Expected: the results window in the worksheet's
    // place, the report read from the files with the notes and the title.
    QTest::keyClicks(worksheet->memoComments, "Study 2, MLR");
    ChooseWithCtrlO(worksheet.get(), {Output(kLess), Output(kMore)});
    EXPECT_EQ(dialogs.Texts("open").size(), 1U);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    EXPECT_FALSE(worksheet->isVisible());
    const std::string memo = Memo();
    EXPECT_EQ(memo.rfind("\r\n" + ProgramTitle + "\r\n", 0), 0U) << memo;
    EXPECT_NE(memo.find(" User's Notes: Study 2, MLR\r\n"), std::string::npos) << memo;
    EXPECT_NE(memo.find(kHeading), std::string::npos) << memo;
    EXPECT_NE(memo.find("'" + kMoreName + "' (more constrained) against '" + kLessName +
                        "' (less constrained):"),
              std::string::npos)
        << memo;
    // lavaan's own test of the refits, 9.07937 on 3 df, within the range the
    // printed digits allow.
    EXPECT_NE(memo.find("9.08           3       0.028"), std::string::npos) << memo;
    EXPECT_NE(memo.find("a scaled difference from 9.07826 to 9.07975"), std::string::npos) << memo;
    EXPECT_NE(memo.find("Read from '" + kMoreName + "' (lavaan 0.6.14): sb 95.628 (line 12)"),
              std::string::npos)
        << memo;
    EXPECT_EQ(memo.find("refused"), std::string::npos) << memo;
    EXPECT_EQ(memo.substr(memo.size() - 4), "\r\n\r\n") << "the report ends with a blank line";
    EXPECT_TRUE(dialogs.Texts("error").empty());
}

TEST_F(OutputsInTheWindows, CopyTableGivesTheInvarianceTableAsHtmlAndTextUntilCleared) {
    // State: the results window, no comparison yet. Action: Ctrl+O, two
    // outputs; Copy Table by its shortcut; then Clear Results. Expected: the
    // report holds the table; the clipboard gets it as HTML (rows and
    // columns for a word processor) and as the report's columns; once the
    // report is cleared there is no table to copy.
    EXPECT_FALSE(results->mnuCopyTable->isEnabled());
    ChooseWithCtrlO(worksheet.get(), {Output(kLess), Output(kMore)});
    ASSERT_TRUE(WaitUntilActive(results.get()));
    EXPECT_NE(Memo().find("Table 1\r\n"), std::string::npos) << Memo();
    ASSERT_TRUE(results->mnuCopyTable->isEnabled());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(results->memoResults, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    const std::string html = copied->html().toStdString();
    const std::string text = copied->text().toStdString();
    // The paper's table: a row per model, its step in the same row.
    EXPECT_NE(html.find("<p style=\"font-size:10pt\"><b>Table 1</b></p>"), std::string::npos)
        << html;
    EXPECT_NE(html.find("Δχ²<sub>SB</sub>"), std::string::npos) << html;
    EXPECT_NE(html.find(">9.08\u00A0(3)</td>"), std::string::npos) << html;
    EXPECT_NE(text.find("9.08 (3)  .028"), std::string::npos) << text;
    EXPECT_NE(Memo().find(text.substr(0, text.find('\n'))), std::string::npos)
        << "the copied text is the report's table";
    Click(results->cmdClearResults);
    EXPECT_FALSE(results->mnuCopyTable->isEnabled());
}

TEST_F(OutputsInTheWindows, ReturnToWorksheetGivesTheFocusBackWhereCtrlOWasPressed) {
    worksheet->txtInput3->setFocus();
    ChooseWithCtrlO(QApplication::focusWidget(), {Output(kMore), Output(kLess)});
    ASSERT_TRUE(WaitUntilActive(results.get()));
    Click(results->cmdReturn);
    ASSERT_TRUE(WaitUntilActive(worksheet.get()));
    EXPECT_EQ(QApplication::focusWidget(), worksheet->txtInput3);
}

TEST_F(OutputsInTheWindows, WorksheetCtrlOCancelledLeavesTheWorksheetAsItWas) {
    ChooseWithCtrlO(worksheet.get(), {});
    EXPECT_EQ(dialogs.Texts("open").size(), 1U);
    EXPECT_TRUE(worksheet->isVisible());
    EXPECT_FALSE(results->isVisible());
    EXPECT_FALSE(results->HasLines());
}

TEST_F(OutputsInTheWindows, ThreeOutputsDroppedOnTheResultsMemoJoinTheReportsAsAChain) {
    // State: the results window after a computed report. Action: three
    // outputs of one data set dropped on its memo. Expected: a chain of two
    // comparisons below the rule, the computed report kept.
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    const std::string before = Memo();
    const std::string configural = "school-configural-MLM";
    const std::string metric = "school-metric-MLM";
    const std::string scalar = File(
        "school-scalar-MLM.txt", FileText(OutputsFolder() / "real/lavaan/school-scalar-MLM.txt"));
    ASSERT_TRUE(Drop(results->memoResults->viewport(),
                     {Output(configural + ".txt"), scalar, Output(metric + ".txt")}));
    const std::string memo = Memo();
    ASSERT_EQ(memo.rfind(before, 0), 0U) << "the computed report stays as it was";
    EXPECT_EQ(memo.substr(before.size(), std::string(kSeparatorRule).size() + 2),
              std::string(kSeparatorRule) + "\r\n");
    EXPECT_NE(memo.find("'school-scalar-MLM' (more constrained) against '" + metric + "'"),
              std::string::npos)
        << memo;
    EXPECT_NE(memo.find("'" + metric + "' (more constrained) against '" + configural + "'"),
              std::string::npos)
        << memo;
    EXPECT_EQ(Count(memo, "Pr(>Chisq) from"), 2U) << memo;
    EXPECT_TRUE(results->isVisible());
}

TEST_F(OutputsInTheWindows, ALongComparisonReportIsShownFromItsFirstLine) {
    // State: the results window after a computed report. Action: a chain of
    // three outputs dropped, its report many screens long. Expected: the
    // view at the new report's first line (the dashed rule), its table just
    // below, not at the report's end.
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    const std::string scalar = File(
        "school-scalar-MLM.txt", FileText(OutputsFolder() / "real/lavaan/school-scalar-MLM.txt"));
    ASSERT_TRUE(Drop(results->memoResults->viewport(), {Output("school-configural-MLM.txt"), scalar,
                                                        Output("school-metric-MLM.txt")}));
    QPlainTextEdit& memo = *results->memoResults;
    const QTextBlock top = memo.cursorForPosition(QPoint(2, 2)).block();
    EXPECT_EQ(top.text().toStdString(), std::string(kSeparatorRule));
    EXPECT_LT(memo.verticalScrollBar()->value(), memo.verticalScrollBar()->maximum());
    EXPECT_EQ(memo.textCursor().block(), top);
}

TEST_F(OutputsInTheWindows, TheMemoHoldsAsManyColumnsAsItSaysOnALine) {
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    QPlainTextEdit& memo = *results->memoResults;
    const auto columns = static_cast<qsizetype>(results->MemoColumns());
    EXPECT_GE(columns, 80);
    memo.setPlainText(QString(columns, QLatin1Char('0')) + QStringLiteral("\n") +
                      QString(columns + 1, QLatin1Char('0')));
    EXPECT_EQ(VisualLines(memo).size(), 3U) << "the wider line only is wrapped by the memo";
}

TEST_F(OutputsInTheWindows, AComparisonReportIsLaidOutToTheMemoTablesWholeSentencesIndented) {
    // State: the worksheet, the results window not yet shown. Action: Ctrl+O,
    // five outputs of an invariance run under long names. Expected: no line
    // the memo has to wrap; the table's lines as the report has them; each
    // longer line broken at blanks, going on four columns further in.
    std::vector<std::string> files;
    GivenOutputs given;
    for (const char* step : {"configural", "metric", "partial", "scalar", "strict"}) {
        const std::string text =
            FileText(OutputsFolder() / "invariance" / ("school-MLR-" + std::string(step) + ".txt"));
        const std::string name =
            "holzinger-swineford-by-school-" + std::string(step) + "-model.txt";
        files.push_back(File(name.c_str(), text));
        given.AddFile(files.back());
    }
    const std::string report = given.Report(given.Compare(false));
    ChooseWithCtrlO(worksheet.get(), files);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    const std::size_t columns = results->MemoColumns();
    const std::vector<std::string> shown = VisualLines(*results->memoResults);
    std::vector<std::string> blocks;
    const std::string memo = Memo(); // the lines are views into it
    for (const std::string_view line : TextLines(memo)) {
        blocks.emplace_back(line);
    }
    // From the comparison's heading on (the opening lines are the worksheet
    // report's own, wrapped by the memo as they always were).
    std::size_t at = std::find(blocks.begin(), blocks.end(), kHeading) - blocks.begin();
    ASSERT_LT(at, blocks.size());
    const auto fromHeading = std::find(shown.begin(), shown.end(), kHeading);
    EXPECT_EQ(
        std::vector<std::string>(fromHeading, shown.end()),
        std::vector<std::string>(blocks.begin() + static_cast<std::ptrdiff_t>(at), blocks.end()))
        << "the memo wraps none of the comparison's lines";
    std::size_t broken = 0;
    for (const std::string_view line : TextLines(report)) {
        ASSERT_LT(at, blocks.size());
        if (DisplayWidth(line) <= columns) {
            EXPECT_EQ(blocks[at++], line);
            continue;
        }
        ++broken;
        const std::size_t indent = line.find_first_not_of(' ');
        std::string joined = blocks[at++];
        while (at < blocks.size() && blocks[at].find_first_not_of(' ') == indent + 4) {
            joined += " " + blocks[at++].substr(indent + 4);
        }
        EXPECT_EQ(joined, line) << "broken at single blanks, nothing lost";
    }
    EXPECT_GT(broken, 10U) << "the report's long sentences were laid out";
    EXPECT_NE(report.find("Table 1\n"), std::string::npos);
    EXPECT_NE(report.find("Each model and step in full"), std::string::npos);
}

TEST_F(OutputsInTheWindows, SaveTableWritesTheFormItsExtensionNamesAndRefusesAnother) {
    // State: the results window, no comparison yet. Action: Ctrl+O, two
    // outputs; Outputs > Save Table... answered with a file of each
    // extension, then one of none it takes. Expected: each file holds that
    // form of the table (the clipboard's HTML, torquel-cli's Markdown, LaTeX
    // and CSV) with CR LF line ends; the other is refused, naming the four,
    // and no file is written; cleared, there is no table to save.
    EXPECT_FALSE(results->mnuSaveTable->isEnabled());
    ChooseWithCtrlO(worksheet.get(), {Output(kLess), Output(kMore)});
    ASSERT_TRUE(WaitUntilActive(results.get()));
    ASSERT_TRUE(results->mnuSaveTable->isEnabled());
    results->mnuCopyTable->trigger();
    const std::string html = QGuiApplication::clipboard()->mimeData()->html().toStdString();
    const std::vector<std::pair<std::string, std::string>> forms = {
        {"table.html", html.substr(0, html.find('\n'))},
        {"table.MD", "| Model | χ² (*df*) |"},
        {"table.tex", "\\begin{tabular}{"},
        {"table.csv", "kind,row,name,against,status,"}};
    for (const auto& [name, begins] : forms) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        dialogs.saveAnswers.push_back(path);
        const std::size_t asked = dialogs.Texts("save table").size();
        results->mnuSaveTable->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.Texts("save table").size() > asked; }));
        const std::string saved = ReadFile(path);
        EXPECT_NE(saved.find(begins), std::string::npos) << saved;
        EXPECT_EQ(Count(saved, "\n"), Count(saved, "\r\n")) << "no line ends in a bare LF";
    }
    EXPECT_EQ(dialogs.Texts("save table").back(), folder + "/table.tex") << "the last proposed";
    dialogs.saveAnswers.push_back(folder + "/table.docx");
    results->mnuSaveTable->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Texts("warning").empty(); }));
    EXPECT_EQ(dialogs.Texts("warning").back(),
              "Save the table as .html, .md, .tex or .csv: the file's extension says which.");
    EXPECT_FALSE(std::filesystem::exists(PathOfUtf8(folder + "/table.docx")));
    Click(results->cmdClearResults);
    EXPECT_FALSE(results->mnuSaveTable->isEnabled());
}

TEST_F(OutputsInTheWindows, TestAgainstComparesTheSameFilesWithTheReferencesChosen) {
    // State: the results window, two outputs compared (no choice to make),
    // then four. Action: Outputs > Test Against..., the scalar model set
    // against the metric one. Expected: the dialog offers each model's
    // reference as the table has it; the same files compared again, the new
    // report's table and the copied one naming each step's reference (scalar
    // against 2, metric: 40.84, as lavTestLRT's 40.8384); new files forget
    // the choice.
    const auto invariance = [](const char* level) {
        return (OutputsFolder() / "invariance" / (std::string("school-MLR-") + level + ".txt"))
            .string();
    };
    ChooseWithCtrlO(worksheet.get(), {invariance("configural"), invariance("metric")});
    ASSERT_TRUE(WaitUntilActive(results.get()));
    EXPECT_FALSE(results->mnuReferences->isEnabled()) << "two models: nothing to choose";
    const std::vector<std::string> four = {invariance("configural"), invariance("metric"),
                                           invariance("partial"), invariance("scalar")};
    ChooseWithCtrlO(results.get(), four);
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->mnuReferences->isEnabled(); }));
    EXPECT_EQ(Memo().find("Ref."), std::string::npos) << "each step against the row above";
    dialogs.referenceAnswers.push_back(std::vector<std::string>{
        "", "school-MLR-configural", "school-MLR-metric", "school-MLR-metric"});
    results->mnuReferences->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Texts("references").empty(); }));
    EXPECT_EQ(dialogs.Texts("references").front(),
              "school-MLR-configural; school-MLR-metric against school-MLR-configural; "
              "school-MLR-partial against school-MLR-metric; school-MLR-scalar against "
              "school-MLR-partial; ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Memo().find("Ref.") != std::string::npos; }));
    results->mnuCopyTable->trigger();
    const std::string text = QGuiApplication::clipboard()->mimeData()->text().toStdString();
    EXPECT_NE(text.find("4. school-MLR-scalar       2      40.84 (6)"), std::string::npos) << text;
    // New files: each model against the one before it again.
    ChooseWithCtrlO(results.get(), four);
    results->mnuCopyTable->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text().toStdString().find("Ref."),
              std::string::npos);
}

TEST_F(OutputsInTheWindows, FilesDroppedOnAnEntryFieldAreComparedAndTheFieldKeepsItsText) {
    QTest::keyClicks(worksheet->txtInput1, "40");
    ASSERT_TRUE(Drop(worksheet->txtInput1, {Output(kMore), Output(kLess)}));
    ASSERT_TRUE(WaitUntilActive(results.get()));
    EXPECT_EQ(worksheet->txtInput1->text(), "40");
    EXPECT_NE(Memo().find("(more constrained)"), std::string::npos);
}

TEST_F(OutputsInTheWindows, FilesWhoseNamesAreNotAsciiAreReadAndNamedAsTheyAre) {
    const std::string more =
        File("Beziehungsl\xC3\xA4nge gleich.txt", FileText(OutputsFolder() / kMore));
    ASSERT_TRUE(Drop(worksheet.get(), {more, Output(kLess)}));
    EXPECT_NE(Memo().find("'Beziehungsl\xC3\xA4nge gleich' (more constrained)"), std::string::npos)
        << Memo();
}

TEST_F(OutputsInTheWindows, TextDraggedOnAnEntryFieldGoesIntoItAndLinksAreNotFiles) {
    QMimeData text;
    text.setText(QStringLiteral("12"));
    EXPECT_TRUE(DropData(worksheet->txtInput1, text));
    EXPECT_EQ(worksheet->txtInput1->text(), "12");
    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://example.org/a.out"))});
    EXPECT_FALSE(DropData(worksheet->txtInput1, link));
    EXPECT_FALSE(results->isVisible());
    EXPECT_FALSE(results->HasLines());
}

struct RefusedCase {
    const char* says;
    std::vector<std::string> files; // names under the test's folder, or whole paths
    std::vector<const char*> said;  // in the report, each
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.says; }
};

class RefusedOutputs : public OutputsInTheWindows,
                       public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedOutputs, ChosenWithCtrlOTheReportSaysWhyAndNothingElseIsLost) {
    // State: a computed report. Action: the case's files chosen from the
    // results window. Expected: the computed report kept, the refusal said.
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    const std::string before = Memo();
    File("notes.txt", "lavaan is a package for structural equation modelling\n");
    std::filesystem::create_directory(folder + "/a folder.out");
    std::vector<std::string> paths;
    for (const std::string& file : GetParam().files) {
        paths.push_back(file.find('/') == std::string::npos ? folder + "/" + file : file);
    }
    ChooseWithCtrlO(results.get(), paths);
    const std::string memo = Memo();
    ASSERT_EQ(memo.rfind(before, 0), 0U);
    const std::string report = memo.substr(before.size());
    EXPECT_NE(report.find(kHeading), std::string::npos) << report;
    const std::string words = Words(); // the sentences whole, where the memo's width broke them
    for (const char* said : GetParam().said) {
        EXPECT_NE(words.find(said), std::string::npos) << said << "\n" << report;
    }
    EXPECT_EQ(report.find("Pr(>Chisq) from"), std::string::npos) << report;
    EXPECT_TRUE(dialogs.Texts("error").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOutputs,
    ::testing::Values(
        RefusedCase{"a WLSMV output is refused for its estimator",
                    {Output("ex5.16-WLSMV.out"), Output("hs-MLM.out")},
                    {"WLSMV", "refused"}},
        RefusedCase{"a file that is not there cannot be read",
                    {Output(kMore), "missing.out"},
                    {"Not compared: cannot read 'missing.out'",
                     "is the only model given, so there is nothing to compare it with: cannot "
                     "read 'missing.out'"}},
        RefusedCase{"a folder cannot be read as a file",
                    {Output(kMore), "a folder.out"},
                    {"Not compared: cannot read 'a folder.out'"}},
        RefusedCase{"a file that holds no output says so",
                    {"notes.txt", Output(kLess)},
                    {"Not compared: 'notes.txt' holds no Mplus, lavaan or Stata output"}},
        RefusedCase{
            "one output alone is no comparison", {Output(kLess)}, {"a chain needs two models"}}),
    CaseName());

TEST_F(OutputsInTheWindows, ResultsMenuComparesOutputsAndTheSavedFileHoldsTheReportInCrLfLines) {
    // State: the results window of a computed report. Action: Outputs >
    // Compare outputs..., then Save Output. Expected: the file holds the
    // memo's text, every line ended by CR LF.
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    EXPECT_EQ(results->mnuOutputs->title(), "&Outputs");
    EXPECT_EQ(results->mnuCompareOutputs->text(), "&Compare outputs...");
    EXPECT_EQ(results->mnuCompareOutputs->shortcut(), QKeySequence(QKeySequence::Open));
    dialogs.openAnswers.push_back({Output(kMore), Output(kLess)});
    results->mnuCompareOutputs->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialogs.Texts("open").size() == 1; }));
    const std::string path = folder + "/saved.txt";
    dialogs.saveAnswers.push_back(path);
    Click(results->cmdSaveOutput);
    const std::string saved = ReadFile(path);
    EXPECT_EQ(saved, Memo());
    EXPECT_EQ(saved.rfind(kWorkedReport, 0), 0U);
    EXPECT_NE(saved.find("\r\n\r\n'" + kMoreName + "' (more constrained)"), std::string::npos)
        << saved;
    EXPECT_EQ(Count(saved, "\n"), Count(saved, "\r\n")) << "no line ends in a bare LF";
    EXPECT_EQ(Count(saved, "\r"), Count(saved, "\r\n")) << "no line ends in a bare CR";
    // Clear Results takes it away with the rest.
    Click(results->cmdClearResults);
    EXPECT_FALSE(results->HasLines());
}

TEST_F(OutputsInTheWindows, DataFilesOfDifferentNamesAreComparedOnceTheSameDataIsChosen) {
    // State: two Mplus runs naming different data files. Action: dropped,
    // then the Outputs menu's same-data choice checked. Expected: first a
    // refusal that names the choice, then the same files compared again.
    const std::string text = FileText(OutputsFolder() / "hs-MLM.out");
    std::string less = text;
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"HS.raw", "HS-copy.raw"},
             {"81.908*", "70.100*"},
             {"Degrees of Freedom                    24",
              "Degrees of Freedom                    20"}}) {
        const std::size_t at = less.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        less.replace(at, from.size(), to);
    }
    const std::vector<std::string> files = {File("more.out", text), File("less.out", less)};
    ASSERT_TRUE(Drop(worksheet.get(), files));
    const std::string refused = Words();
    EXPECT_NE(refused.find("ask for the comparison with '" +
                           results->mnuSameData->text().toStdString() + "' chosen"),
              std::string::npos)
        << refused;
    EXPECT_EQ(refused.find("Pr(>Chisq) from"), std::string::npos);
    results->mnuSameData->trigger();
    EXPECT_TRUE(results->SameDataChosen());
    const std::string again = Words().substr(refused.size());
    EXPECT_NE(again.find("compared as one data set, as asked"), std::string::npos) << again;
    EXPECT_NE(again.find("Pr(>Chisq) from"), std::string::npos) << again;
}

TEST_F(OutputsInTheWindows, KeyboardUsersAreToldOfCtrlOOnTheWorksheet) {
    const QString description = worksheet->accessibleDescription();
    EXPECT_TRUE(description.contains(QStringLiteral("Ctrl+O"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("dropped"))) << description.toStdString();
    // The results window's Ctrl+O also asks for files.
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    ChooseWithCtrlO(results.get(), {});
    EXPECT_EQ(dialogs.Texts("open").size(), 1U);
}

} // namespace
} // namespace torquel::test
