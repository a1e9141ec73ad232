// The report's text, line by line, against reports written out by hand.
#include "worksheet/Report.h"
#include "app/Settings.h"
#include "results/MemoText.h"
#include "stats/ScaledDifference.h"
#include "support/CaseName.h"
#include "support/Golden.h"
#include "worksheet/Compute.h"
#include "worksheet/WindowedPause.h"

#include <gtest/gtest.h>

namespace torquel {
namespace {

using test::kNegativeOutputs;
using test::kReportHeader;
using test::kWorkedOutputs;
using test::ReportInputs;

class ReportText : public ::testing::Test {
protected:
    void SetUp() override { SetProgramTexts(); }

    // What appending the report of a Compute to a memo holding `memo` adds.
    std::string Report(const std::string& memo, const std::array<const char*, 6>& entries,
                       const std::vector<std::string>& notes = {},
                       const std::string& separator = ".") {
        ComputeRequest request;
        request.memoHasLines = MemoLineCount(memo) > 0;
        request.memoEndsInText = MemoLastLineHoldsText(memo);
        request.memoEndsOpen = MemoEndsOpen(memo);
        request.notesCaption = kNotesCaption;
        request.notesLines = notes;
        request.decimalSeparator = separator;
        for (int row = 0; row < kRowCount; ++row) {
            request.rows[row] = EntryRow{kRowCaptions[row], entries[row]};
        }
        RefusingMessages messages;
        const ComputeOutcome outcome = ComputeReport(request, messages, NoConsolePause(), [] {});
        EXPECT_TRUE(outcome.accepted);
        return MemoAddedText(MemoEndsOpen(memo), outcome.reportLines);
    }

    // Every entry of these tests passes its checks: a warning is a failure.
    class RefusingMessages : public Messages {
    public:
        void Beep() override {}
        void Warning(const std::string& text) override { ADD_FAILURE() << text; }
    };
};

TEST_F(ReportText, WorkedExampleIntoAnEmptyMemo) {
    EXPECT_EQ(Report("", {"40", "50", "10", "20", "24", "8"}),
              kReportHeader + ReportInputs("40", "50", "10", "20", "24", "8") + kWorkedOutputs);
}

TEST_F(ReportText, TheRuleStandsBelowABlankLineAfterAReportAndAfterTextTypedBelowIt) {
    const std::string report = Report("", {"40", "50", "10", "20", "24", "8"});
    const std::string rule = "------------------------------------\r\n";
    for (const auto& [memo, shown] :
         {std::pair{report, report + rule},
          std::pair{report + "note\r\n", report + "note\r\n\r\n" + rule},
          std::pair{report + "note", report + "note\r\n\r\n" + rule}}) {
        const std::string added = Report(memo, {"40", "50", "10", "20", "24", "8"});
        EXPECT_EQ((memo + added).substr(0, shown.size()), shown);
    }
}

TEST_F(ReportText, ItsSummaryForAScreenReaderIsItsOutputs) {
    EXPECT_EQ(ReportSummary({" INPUTS:", " x= 1", "",
                             " OUTPUTS:", " Satorra-Bentler Scaled Difference = 17.9310  df =  2",
                             " Chi Square probability = 0.000128", ""}),
              "Satorra-Bentler Scaled Difference = 17.9310  df =  2; Chi Square probability = "
              "0.000128");
}

TEST_F(ReportText, NegativeStatisticEndsWithTheWarningParagraph) {
    EXPECT_EQ(Report("", {"10", "15", "2", "3", "12", "1"}),
              kReportHeader + ReportInputs("10", "15", "2", "3", "12", "1") + kNegativeOutputs);
}

struct NotesBlock {
    const char* says;
    std::vector<std::string> notes;
    const char* block; // between the citations and " INPUTS:"
};

class NotesBlocks : public ReportText, public ::testing::WithParamInterface<NotesBlock> {};

TEST_P(NotesBlocks, StandBetweenTheCitationsAndTheInputs) {
    EXPECT_EQ(Report("", {"40", "50", "10", "20", "24", "8"}, GetParam().notes),
              kReportHeader + GetParam().block + ReportInputs("40", "50", "10", "20", "24", "8") +
                  kWorkedOutputs)
        << GetParam().says;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NotesBlocks,
    ::testing::Values(NotesBlock{"no notes give no block", {}, ""},
                      NotesBlock{"one notes line gives the line and a blank line",
                                 {"Study 1"},
                                 " User's Notes: Study 1\r\n \r\n"},
                      NotesBlock{"three lines indent the later ones by 15 blanks",
                                 {"first", "second", "third"},
                                 " User's Notes: first\r\n               second\r\n"
                                 "               third\r\n \r\n"}),
    test::CaseName());

TEST_F(ReportText, SecondReportStartsWithTheDashedRule) {
    const std::string first = Report("", {"40", "50", "10", "20", "24", "8"});
    const std::string second = Report(first, {"40", "50", "10", "20", "24", "8."});
    EXPECT_EQ(second, "------------------------------------\r\n" + kReportHeader +
                          ReportInputs("40", "50", "10", "20", "24", "8.") + kWorkedOutputs);
}

TEST_F(ReportText, EditedMemoWithoutFinalLineBreakGetsTheBreakAndABlankLineBeforeTheRule) {
    const std::string added = Report("my words", {"40", "50", "10", "20", "24", "8"});
    // The typed line ended, a blank line, the rule and the report as after a
    // report.
    EXPECT_TRUE(
        added.starts_with("\r\n\r\n------------------------------------\r\n\r\nTORQUEL.EXE"));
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
