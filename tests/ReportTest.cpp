// The report's text, line by line, against reports written out by hand.
#include "app/Settings.h"
#include "results/MemoText.h"
#include "stats/ScaledDifference.h"
#include "worksheet/Report.h"

#include <gtest/gtest.h>

namespace torquel {
namespace {

const std::string kHeader =
    "\r\n"
    "TORQUEL.EXE: Computes significance test on the difference between Satorra-Bentler scaled "
    "chi square statistics \r\n"
    "\r\n"
    " If using this computer program to obtain results for a research article please cite the "
    "following\r\n"
    " paper which describes its development:\r\n"
    " The Torquel developers (2026). Torquel: a calculator for the Satorra-Bentler scaled\r\n"
    " difference chi-square test, version 1.0 [Computer program and program manual].\r\n"
    "\r\n"
    " The paper developing the statistical method should also be cited: \r\n"
    " Satorra, A. & Bentler, P. M. (2001). A scaled difference chi-square test statistic for "
    "moment\r\n"
    " structure analysis. Psychometrika, 66, 507-514.\r\n"
    "\r\n";

std::string Inputs(const char* a, const char* b, const char* c, const char* d, const char* e,
                   const char* f) {
    return std::string(" INPUTS:\r\n") +
           " Satorra-Bentler chi square for the MORE constrained model= " + a + "\r\n" +
           " Normal chi square for the MORE constrained model= " + b + "\r\n" +
           " Degrees of freedom for the MORE constrained model= " + c + "\r\n" +
           " Satorra-Bentler chi square for the LESS constrained model= " + d + "\r\n" +
           " Normal chi square for the LESS constrained model= " + e + "\r\n" +
           " Degrees of freedom for the LESS constrained model= " + f + "\r\n" + "\r\n" + "\r\n";
}

const std::string kWorkedOutputs = " OUTPUTS:\r\n"
                                   " Satorra-Bentler Scaled Difference = 17.9310  df =  2\r\n"
                                   " Chi Square probability = 0.000128\r\n"
                                   "\r\n";

class ReportText : public ::testing::Test {
protected:
    void SetUp() override { SetProgramTexts(); }

    // What appending the report to a memo holding `memo` adds.
    std::string Report(const std::string& memo, const std::array<const char*, 6>& entries,
                       const std::vector<std::string>& notes = {},
                       const std::string& separator = ".") {
        ReportInput input;
        input.memoHasLines = MemoLineCount(memo) > 0;
        input.programTitle = ProgramTitle;
        input.notesCaption = kNotesCaption;
        input.notesLines = notes;
        input.decimalSeparator = separator;
        ModelValues values;
        double* fields[] = {&values.SBChiSquareMore, &values.ChiSquareMore, &values.DfMore,
                            &values.SBChiSquareLess, &values.ChiSquareLess, &values.DfLess};
        for (int row = 0; row < kRowCount; ++row) {
            input.rows[row] = EntryRow{kRowCaptions[row], entries[row]};
            *fields[row] = std::stod(entries[row]);
        }
        input.result = ScaledDifferenceTest(values, NoConsolePause());
        return MemoAddedText(MemoEndsOpen(memo), BuildReportLines(input));
    }
};

TEST_F(ReportText, WorkedExampleIntoAnEmptyMemo) {
    EXPECT_EQ(Report("", {"40", "50", "10", "20", "24", "8"}),
              kHeader + Inputs("40", "50", "10", "20", "24", "8") + kWorkedOutputs);
}

TEST_F(ReportText, NegativeStatisticEndsWithTheWarningParagraph) {
    EXPECT_EQ(Report("", {"10", "15", "2", "3", "12", "1"}),
              kHeader + Inputs("10", "15", "2", "3", "12", "1") +
                  " OUTPUTS:\r\n"
                  " Satorra-Bentler Scaled Difference = -3.0000  df =  1\r\n"
                  "\r\n"
                  " WARNING: If both models have very poor fit then the Sattorra & Bentler test "
                  "can\r\n"
                  " generate NEGATIVE scaled difference statistics; obviously when this occurs a "
                  "significance\r\n"
                  " test can not be performed. This is not normally a problem as one would rarely "
                  "wish to\r\n"
                  " to test for a difference when both models are clearly highly "
                  "misspecified.\r\n");
}

TEST_F(ReportText, OneNotesLineGivesTheNotesLineAndABlankLine) {
    const std::string report = Report("", {"40", "50", "10", "20", "24", "8"}, {"Study 1"});
    EXPECT_EQ(report, kHeader + " User's Notes: Study 1\r\n \r\n" +
                          Inputs("40", "50", "10", "20", "24", "8") + kWorkedOutputs);
}

TEST_F(ReportText, ThreeNotesLinesIndentTheLaterOnesBy15Blanks) {
    const std::string report =
        Report("", {"40", "50", "10", "20", "24", "8"}, {"first", "second", "third"});
    EXPECT_EQ(report, kHeader + " User's Notes: first\r\n" + "               second\r\n" +
                          "               third\r\n \r\n" +
                          Inputs("40", "50", "10", "20", "24", "8") + kWorkedOutputs);
}

TEST_F(ReportText, SecondReportStartsWithTheDashedRule) {
    const std::string first = Report("", {"40", "50", "10", "20", "24", "8"});
    const std::string second = Report(first, {"40", "50", "10", "20", "24", "8."});
    EXPECT_EQ(second, "------------------------------------\r\n" + kHeader +
                          Inputs("40", "50", "10", "20", "24", "8.") + kWorkedOutputs);
}

TEST_F(ReportText, EditedMemoWithoutFinalLineBreakGetsTheBreakBeforeTheRule) {
    const std::string added = Report("my words", {"40", "50", "10", "20", "24", "8"});
    // As the memo's add-a-line has always worked, the empty line after the rule
    // only closes the rule's line when the text was left open.
    EXPECT_TRUE(added.starts_with("\r\n------------------------------------\r\nTORQUEL.EXE"));
    EXPECT_TRUE(added.ends_with("0.000128\r\n\r\n"));
}

TEST_F(ReportText, CommaSeparatorAppliesToEveryNumber) {
    const std::string report = Report("", {"40", "50", "10", "20", "24", "8"}, {}, ",");
    EXPECT_NE(report.find(" Satorra-Bentler Scaled Difference = 17,9310  df =  2\r\n"),
              std::string::npos);
    EXPECT_NE(report.find(" Chi Square probability = 0,000128\r\n"), std::string::npos);
}

TEST(FormatInputLine, TrimsAndCutsBeforeTheLastColon) {
    EXPECT_EQ(FormatInputLine("  Time: elapsed:  ", " 12 "), " Time: elapsed=  12 ");
    EXPECT_EQ(FormatInputLine("Input 7 :", "x"), " Input 7 = x");
}

} // namespace
} // namespace torquel
