// Print All and Print Selection: the text and font handed to the printer, the
// refusals and printer errors, and what lands on paper (as PDF).
#include "WindowFixture.h"
#include "qt/platform/PrintingModule.h"
#include "qt/printing/CupsTextPrinter.h"
#include "results/MemoText.h"
#include "support/CaseName.h"
#include "support/Golden.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QTextCursor>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <thread>

namespace torquel::test {
namespace {

class Printing : public Windows {
protected:
    void Select(int from, int to) {
        QTextCursor cursor(results->memoResults->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        results->memoResults->setTextCursor(cursor);
    }
};

TEST_F(Printing, PrintAllHandsOverTheWholeTextAndOneLineBreakIn8PointMemoFont) {
    // State: one report. Action: Print All. Expected: the memo's text + CR LF, Courier New 8 pt.
    Compute(kWorked);
    results->mnuPrint->trigger();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].text, kWorkedReport + "\r\n");
    EXPECT_EQ(printer.jobs[0].family, "Courier New");
    EXPECT_EQ(printer.jobs[0].points, 8);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Memo(), kWorkedReport) << "printing leaves the memo alone";
}

TEST_F(Printing, KeyboardShortcutsPrintAllAndTheSelection) {
    // State: one report, a selection in the memo. Action: Ctrl+P, then Ctrl+Shift+P.
    // Expected: a job with the whole text, then one with the selection.
    Compute(kWorked);
    ASSERT_TRUE(WaitUntilActive(results.get()));
    Select(1, 8);
    QTest::keyClick(results->memoResults, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(results->memoResults, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[0].text, kWorkedReport + "\r\n");
    EXPECT_EQ(printer.jobs[1].text, "TORQUEL\r\n");
}

TEST_F(Printing, PrintAllOfAnEmptyMemoPrintsOneEmptyLine) {
    results->mnuPrint->trigger();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].text, "\r\n");
}

TEST_F(Printing, PrintSelectionHandsOverExactlyTheSelectedCharacters) {
    // State: a report with a selection from inside line 2 to inside line 4.
    // Action: Print Selection. Expected: the partial lines with their CR LF, then CR LF;
    // the selection unchanged.
    Compute(kWorked);
    Select(5, 20);
    const std::string lf = CrLfToLf(kWorkedReport);
    results->mnuPrintSelection->trigger();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].text, LfToCrLf(lf.substr(5, 15)) + "\r\n");
    EXPECT_EQ(results->memoResults->textCursor().selectionStart(), 5);
    EXPECT_EQ(results->memoResults->textCursor().selectionEnd(), 20);
}

TEST_F(Printing, PrintSelectionAcrossLinesKeepsTheirLineBreaks) {
    Compute(kWorked);
    const std::string lf = CrLfToLf(kWorkedReport);
    const int from = static_cast<int>(lf.find("INPUTS:"));
    const int to = static_cast<int>(lf.find("= 50")) + 4;
    Select(from, to);
    results->mnuPrintSelection->trigger();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].text,
              "INPUTS:\r\n Satorra-Bentler chi square for the MORE constrained model= 40\r\n"
              " Normal chi square for the MORE constrained model= 50\r\n");
}

TEST_F(Printing, NothingSelectedWarnsAndStartsNoJobWithTheFontUntouched) {
    // State: a report, the caret placed without a selection. Action: Print Selection.
    // Expected: the warning, no job, the printer font as it was.
    Compute(kWorked);
    const QFont before = printer.Font();
    Select(10, 10);
    results->mnuPrintSelection->trigger();
    EXPECT_EQ(dialogs.Texts("warning"),
              std::vector<std::string>{"You have not selected any text."});
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(printer.Font(), before);
}

struct PrinterFault {
    const char* says;
    const char* text;
};

class PrinterFaults : public Printing, public ::testing::WithParamInterface<PrinterFault> {};

TEST_P(PrinterFaults, ShowTheErrorBoxAndLeaveTheWindowAsItWas) {
    // State: a report, the printing layer failing. Action: Print All and Print Selection.
    // Expected: the error box with a full stop, nothing printed, memo unchanged.
    Compute(kWorked);
    printer.failure = PrintError(GetParam().text);
    results->mnuPrint->trigger();
    Select(0, 30);
    results->mnuPrintSelection->trigger();
    EXPECT_EQ(dialogs.Texts("error"),
              std::vector<std::string>(2, std::string(GetParam().text) + "."))
        << GetParam().says;
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(Memo(), kWorkedReport);
    EXPECT_TRUE(results->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Layer, PrinterFaults,
    ::testing::Values(PrinterFault{"no default printer configured",
                                   "There is no default printer currently selected"},
                      PrinterFault{"a broken printer", "Printer selected is not valid"},
                      PrinterFault{"a job already running", "Printing in progress"}),
    CaseName());

// The two ways a job reaches a PDF: Qt's device printing to a file (the
// Windows build's printer), and the PostScript the CUPS device hands to the
// printing system, made a PDF by Ghostscript as a PDF queue does.
enum class PdfDevice { Qt, Cups };

struct PdfWay {
    const char* says;
    PdfDevice device;
};

// What lands on paper, read back with pdftotext.
class PdfReading : public ::testing::Test {
protected:
    void SetUp() override { folder = MakeSharedTempFolder(); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::string Run(const std::string& command) {
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return output;
        }
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, n);
        }
        ::pclose(pipe);
        return output;
    }

    static int PageCount(const std::string& pdf) {
        const std::string info = Run("pdfinfo '" + pdf + "' 2>/dev/null | grep '^Pages:'");
        return info.empty() ? 0 : std::stoi(info.substr(info.find(':') + 1));
    }

    // The PDF's title as a PDF reader shows it.
    static std::string Title(const std::string& pdf) {
        std::string title = Run("pdfinfo '" + pdf + "' 2>/dev/null | sed -n 's/^Title: *//p'");
        while (!title.empty() && (title.back() == '\n' || title.back() == ' ')) {
            title.pop_back();
        }
        return title;
    }

    static bool HavePdfTools() { return std::system("command -v pdftotext >/dev/null") == 0; }

    // Runs of blanks fold into one, so text read back from paper compares.
    static std::string Folded(const std::string& text) {
        std::string folded;
        for (char c : text) {
            if (c == ' ' && !folded.empty() && folded.back() == ' ') {
                continue;
            }
            folded += c;
        }
        return folded;
    }

    static void ExpectLinesInOrder(const std::string& printed,
                                   const std::vector<std::string>& lines) {
        std::size_t at = 0;
        for (const std::string& line : lines) {
            const std::string folded = Folded(line);
            const std::size_t found = printed.find(folded, at);
            ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n"
                                                << printed;
            at = found + folded.size();
        }
    }

    std::string folder;
};

class PaperOutput : public PdfReading, public ::testing::WithParamInterface<PdfWay> {
protected:
    // Prints the text through the text device into a PDF file of the test's
    // own, on A4 with Qt's default margins for the CUPS device.
    std::string PrintToPdf(const std::string& name, const std::string& text) const {
        const std::string pdf = folder + "/" + name;
        QFont font(QStringLiteral("Courier New"));
        font.setPointSize(8);
        if (GetParam().device == PdfDevice::Cups) {
            const std::optional<std::string> latin1 = Latin1Text(text);
            EXPECT_TRUE(latin1.has_value());
            int pages = 0;
            const std::string ps = TextPostScript(
                latin1.value_or(""), 8, QPrinter(QPrinter::HighResolution).pageLayout(), pages);
            std::ofstream(folder + "/" + name + ".ps", std::ios::binary) << ps;
            Run("ps2pdf '" + folder + "/" + name + ".ps' '" + pdf + "'");
            return pdf;
        }
        QtTextPrinter device(QString::fromStdString(pdf));
        device.SetFont(font);
        device.Open();
        device.Write(text);
        device.Close();
        return pdf;
    }
};

TEST_P(PaperOutput, PdfHoldsTheLinesInOrderWrapsLongOnesAndBreaksPages) {
    if (!HavePdfTools()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    std::string text;
    std::vector<std::string> lines;
    for (int i = 1; i <= 150; ++i) {
        lines.push_back("line " + std::to_string(i) + "\n");
        text += "line " + std::to_string(i) + "\r\n";
    }
    text += std::string(300, 'w') + "\r\n";
    const std::string pdf = PrintToPdf("out.pdf", text);

    EXPECT_GE(PageCount(pdf), 2) << "150 lines need a second page";
    const std::string printed = Run("pdftotext -q -layout '" + pdf + "' -");
    ExpectLinesInOrder(printed, lines);
    EXPECT_EQ(printed.find(std::string(300, 'w')), std::string::npos) << "the long line wraps";
    EXPECT_NE(printed.find(std::string(100, 'w')), std::string::npos);
}

TEST_P(PaperOutput, PdfTextIsSetInAnEightPointFont) {
    if (!HavePdfTools()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    const std::string pdf = PrintToPdf("font.pdf", "first\r\nsecond\r\n");
    // Word boxes from pdftotext, in points. Courier New (Liberation Mono) is
    // 0.6 em a character, so "first" at 8 points is 24 points wide (27 at 9).
    const std::string boxes = Run("pdftotext -q -bbox '" + pdf + "' - | grep '>first<'");
    const std::size_t xMin = boxes.find("xMin=\"");
    const std::size_t xMax = boxes.find("xMax=\"");
    ASSERT_NE(xMin, std::string::npos) << boxes;
    ASSERT_NE(xMax, std::string::npos) << boxes;
    const double width = std::stod(boxes.substr(xMax + 6)) - std::stod(boxes.substr(xMin + 6));
    EXPECT_NEAR(width, 24.0, 0.5) << boxes;
}

TEST_P(PaperOutput, PdfIsNamedAndItsTextReadsBackWithBlanksAndLettersBeyondAscii) {
    if (!HavePdfTools()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    const std::string pdf =
        PrintToPdf("named.pdf", "n = 301, \xc3\xbc\xc3\xa9 \xc2\xb1 note\r\n\tINPUTS:\r\n");
    EXPECT_EQ(Title(pdf), "Torquel results");
    const std::string printed = Run("pdftotext -q -layout '" + pdf + "' -");
    EXPECT_NE(printed.find("n = 301, \xc3\xbc\xc3\xa9"), std::string::npos) << printed;
    EXPECT_NE(printed.find("INPUTS:"), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(EitherDevice, PaperOutput,
                         ::testing::Values(PdfWay{"Qt's device", PdfDevice::Qt},
                                           PdfWay{"the CUPS device's PostScript", PdfDevice::Cups}),
                         CaseName());

TEST(CupsDevice, TakesLatin1TextAsPostScriptAndLeavesAnyOtherCharacterToQtsPdf) {
    EXPECT_EQ(Latin1Text("n = 301 \xc3\xbc\xc2\xb1"), std::string("n = 301 \xfc\xb1"));
    EXPECT_EQ(Latin1Text("an em dash \xe2\x80\x94"), std::nullopt);
    EXPECT_EQ(Latin1Text("\xe4\xb8\xad"), std::nullopt);
}

TEST_F(PdfReading, ASecondJobWhileOneRunsIsRefused) {
    // State: a job open on the device. Action: open another. Expected: "Printing in
    // progress"; the running job goes on and ends normally.
    QtTextPrinter device(QString::fromStdString(folder + "/busy.pdf"));
    device.Open();
    device.Write("still printing\r\n");
    try {
        device.Open();
        ADD_FAILURE() << "a second job started";
    } catch (const PrintError& e) {
        EXPECT_EQ(ErrorBoxText(e.Text()), "Printing in progress.");
    }
    device.Close();
    EXPECT_GT(std::filesystem::file_size(folder + "/busy.pdf"), 0u);
    EXPECT_NO_THROW(device.Open()) << "after the close a new job may start";
    device.Close();
}

// The suite runs only in the ctest entry gui_tests_no_printer, whose
// environment points the printing system at a server that is not there.
TEST(NoPrinter, OpeningAJobReportsNoDefaultPrinter) {
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        GTEST_SKIP() << "a default printer is configured here";
    }
    QtTextPrinter device;
    try {
        device.Open();
        FAIL() << "a job started without a printer";
    } catch (const PrintError& e) {
        EXPECT_EQ(ErrorBoxText(e.Text()), "There is no default printer currently selected.");
    }
}

// The printing module as the program loads it: its device's refusal reaches
// the program as the PrintError it is, text and all.
TEST(NoPrinter, TheModulesDeviceReportsNoDefaultPrinterToTheProgram) {
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        GTEST_SKIP() << "a default printer is configured here";
    }
    const std::unique_ptr<TextPrinter> device = LoadSystemTextPrinter(TORQUEL_PRINTING_MODULE_PATH);
    try {
        device->Open();
        FAIL() << "a job started without a printer";
    } catch (const PrintError& e) {
        EXPECT_EQ(ErrorBoxText(e.Text()), "There is no default printer currently selected.");
    }
}

// A module that is missing or is no module: Print All says so in the error
// box, naming the module, and the report stays.
struct UnloadableModule {
    const char* says;
    const char* name;
    const char* text = nullptr; // the file's text, written into the test's folder; or none
};

class PrintingModuleLoad : public ::testing::TestWithParam<UnloadableModule> {};

TEST_P(PrintingModuleLoad, FailsEachJobSayingWhichModuleAndWhy) {
    const UnloadableModule& m = GetParam();
    std::string path = m.name;
    if (m.text != nullptr) {
        path = ::testing::TempDir() + m.name;
        std::ofstream(path) << m.text;
    }
    RecordingDialogs dialogs;
    const std::unique_ptr<TextPrinter> device = LoadSystemTextPrinter(path);
    TfrmTemplateResults window(dialogs, *device, [] {});
    window.memoResults->setPlainText(QString::fromStdString(CrLfToLf(kWorkedReport)));
    window.mnuPrint->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u) << m.says;
    const std::string expected = kPrintingUnavailable + path + " cannot be loaded: ";
    EXPECT_EQ(dialogs.shown[0].text.substr(0, expected.size()), expected) << m.says;
    EXPECT_EQ(window.memoResults->toPlainText().toStdString(), CrLfToLf(kWorkedReport)) << m.says;
    if (m.text != nullptr) {
        std::filesystem::remove(path);
    }
}

INSTANTIATE_TEST_SUITE_P(
    MissingOrNotAModule, PrintingModuleLoad,
    ::testing::Values(UnloadableModule{"a missing module", "/nonexistent/torquel-printing.so"},
                      UnloadableModule{"a text file", "not-a-module.so", "not a module\n"}),
    CaseName());

// The suite runs only in the ctest entry gui_tests_real_printer: the default printer is
// a cups-pdf queue (scripts/setup-printer.sh) whose files land in the folder
// named by TORQUEL_CUPS_PDF_DIR.
class RealPrinter : public PdfReading {
protected:
    static std::set<std::string> PdfFiles(const std::string& dir) {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() == ".pdf") {
                files.insert(entry.path().string());
            }
        }
        return files;
    }

    // The spooler works on its own time: wait, within a bound, for a new file
    // whose size has settled.
    static std::string AwaitNewPdf(const std::string& dir, const std::set<std::string>& before) {
        constexpr auto kLimit = std::chrono::seconds(90);
        const auto start = std::chrono::steady_clock::now();
        std::uintmax_t lastSize = 0;
        while (std::chrono::steady_clock::now() - start < kLimit) {
            for (const std::string& file : PdfFiles(dir)) {
                if (before.count(file) == 0) {
                    const std::uintmax_t size = std::filesystem::file_size(file);
                    if (size > 0 && size == lastSize) {
                        return file;
                    }
                    lastSize = size;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return "";
    }

    // The text on the PDF's pages as a PDF reader finds it (searchable, and
    // copied as it was printed), runs of blanks folded.
    static std::string ReadBack(const std::string& pdf) {
        return Folded(Run("pdftotext -q -layout '" + pdf + "' -"));
    }
};

TEST_F(RealPrinter, PrintAllAndSelectionReachThePaper) {
    const char* dir = std::getenv("TORQUEL_CUPS_PDF_DIR");
    // Only the test queue of scripts/setup-printer.sh: never a real machine's printer.
    if (dir == nullptr || QPrinterInfo::defaultPrinter().printerName() != "TorquelPDF" ||
        !HavePdfTools()) {
        GTEST_SKIP() << "the default printer is not the TorquelPDF test queue (or no "
                        "pdftotext) here";
    }
    RecordingDialogs dialogs;
    const std::unique_ptr<TextPrinter> device = LoadSystemTextPrinter(TORQUEL_PRINTING_MODULE_PATH);
    TfrmTemplateResults window(dialogs, *device, [] {});
    std::string memo;
    for (int report = 1; report <= 6; ++report) {
        memo += "report " + std::to_string(report) + "\r\n" + kWorkedReport;
    }
    window.memoResults->setPlainText(QString::fromStdString(CrLfToLf(memo)));

    // State: six reports in the memo. Action: Print All.
    // Expected: every report's lines in order, on more than one page.
    std::set<std::string> before = PdfFiles(dir);
    window.mnuPrint->trigger();
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    const std::string all = AwaitNewPdf(dir, before);
    ASSERT_FALSE(all.empty()) << "no PDF arrived from the print queue";
    EXPECT_GE(PageCount(all), 2) << "six reports fill more than one page";
    EXPECT_EQ(Title(all), "Torquel results") << "the job is named";
    std::vector<std::string> expected;
    for (int report = 1; report <= 6; ++report) {
        expected.push_back("report " + std::to_string(report));
        expected.push_back("INPUTS:");
        expected.push_back("Degrees of freedom for the LESS constrained model= 8");
        expected.push_back("Satorra-Bentler Scaled Difference = 17.9310  df =  2");
        expected.push_back("Chi Square probability = 0.000128");
    }
    ExpectLinesInOrder(ReadBack(all), expected);

    // State: a selection from the middle of report 3's statistic line to the end of
    // its probability line. Action: Print Selection. Expected: just those characters.
    const QString text = window.memoResults->toPlainText();
    const int third = text.indexOf("report 3");
    QTextCursor cursor(window.memoResults->document());
    cursor.setPosition(text.indexOf("Difference = ", third));
    cursor.setPosition(text.indexOf("0.000128", third) + 8, QTextCursor::KeepAnchor);
    window.memoResults->setTextCursor(cursor);
    before = PdfFiles(dir);
    window.mnuPrintSelection->trigger();
    const std::string part = AwaitNewPdf(dir, before);
    ASSERT_FALSE(part.empty()) << "no PDF arrived from the print queue";
    const std::string selection = ReadBack(part);
    ExpectLinesInOrder(selection,
                       {"Difference = 17.9310  df =  2", "Chi Square probability = 0.000128"});
    EXPECT_EQ(selection.find("Satorra"), std::string::npos) << selection;
    EXPECT_EQ(selection.find("report"), std::string::npos) << selection;
}

} // namespace
} // namespace torquel::test
