// The memo text model: CR LF lines, the line count and add-a-line.
#include "results/MemoText.h"
#include "runtime/LineEnds.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace torquel {
namespace {

// Checks the memo text rules through two tables and a few direct tests. The tables fix how lines
// are counted and how one line is appended; the later tests then hold adding a batch, splitting
// into lines and converting line ends to the same model. Appending depends on whether the text
// already ends in a line break, so the start texts cover both states.
struct CountCase {
    const char* says;
    const char* text;
    int lines;
};

class LineCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(LineCount, IgnoresOneTrailingEmptyLine) {
    EXPECT_EQ(MemoLineCount(GetParam().text), GetParam().lines) << GetParam().says;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineCount,
    ::testing::Values(CountCase{"an empty memo holds no line", "", 0},
                      CountCase{"text without a line break", "a", 1},
                      CountCase{"a final CR LF adds no line", "a\r\n", 1},
                      CountCase{"a lone line break is one empty line", "\r\n", 1},
                      CountCase{"two lines", "a\r\nb", 2},
                      CountCase{"an empty line inside counts", "a\r\n\r\nb\r\n", 3}),
    test::CaseName());

struct AddCase {
    const char* says;
    std::string before;
    std::string line;
    std::string after;
};

class AddLine : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddLine, AppendsByTheMemoRules) {
    std::string text = GetParam().before;
    // MemoAddLine changes its first argument in place, so it works on a copy of the row's text,
    // which GetParam returns as const.
    MemoAddLine(text, GetParam().line);
    EXPECT_EQ(text, GetParam().after) << GetParam().says;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AddLine,
    ::testing::Values(AddCase{"an empty memo gets the line and a line break", "", "x", "x\r\n"},
                      AddCase{"a memo ending in a line break gets the line after it", "a\r\n", "x",
                              "a\r\nx\r\n"},
                      AddCase{"text left after the last line break gets the break first", "a\r\nb",
                              "x", "a\r\nb\r\nx"},
                      AddCase{"an empty line is an empty text", "a\r\n", "", "a\r\n\r\n"}),
    test::CaseName());

TEST(AddLine, SeveralLinesAfterOpenTextMatchOneByOne) {
    const std::vector<std::string> lines = {"one", "", "two", "three"};
    // The four starts are an empty memo, one closed by a break, and open text without and with an
    // earlier break.
    for (const std::string start : {"", "a\r\n", "edited", "edited\r\nmore"}) {
        std::string oneByOne = start;
        for (const std::string& line : lines) {
            MemoAddLine(oneByOne, line);
        }
        // MemoAddedText is told whether the start ends open, not the start itself. By the table's
        // rules "edited" plus "one" stays open, the empty line then merely closes it, and "two"
        // and "three" follow with their own breaks.
        EXPECT_EQ(start + MemoAddedText(MemoEndsOpen(start), lines), oneByOne) << start;
    }
}

TEST(MemoLines, SplitsAtEveryKindOfLineBreak) {
    // CR LF has to count as one break, or an empty line would appear between "a" and "b".
    EXPECT_EQ(MemoLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(MemoLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(MemoLines("").empty());
}

TEST(LineEnds, RoundTripBetweenLfAndCrLf) {
    const std::string lf = "a\n\nb\n";
    EXPECT_EQ(LfToCrLf(lf), "a\r\n\r\nb\r\n");
    EXPECT_EQ(CrLfToLf(LfToCrLf(lf)), lf);
}

struct LinesCase {
    const char* says;
    const char* text;
    std::vector<std::string_view> lines;
    const char* asLf; // its line breaks as LF
};

class TextLinesOf : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TextLinesOf, EndAtEveryKindOfLineEndWithoutAnEmptyLastLine) {
    EXPECT_EQ(TextLines(GetParam().text), GetParam().lines);
    EXPECT_EQ(LineBreaksAsLf(GetParam().text), GetParam().asLf);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TextLinesOf,
    ::testing::Values(LinesCase{"no text, no line", "", {}, ""},
                      LinesCase{"a text without an end is one line", "a", {"a"}, "a"},
                      LinesCase{"a last end gives no empty line", "a\n", {"a"}, "a\n"},
                      LinesCase{"LF, CR LF and CR alone each end a line",
                                "a\nb\r\nc\rd",
                                {"a", "b", "c", "d"},
                                "a\nb\nc\nd"},
                      LinesCase{
                          "an empty line between is kept", "a\r\n\r\nb", {"a", "", "b"}, "a\n\nb"},
                      LinesCase{"LF CR is two ends", "a\n\rb", {"a", "", "b"}, "a\n\nb"}),
    test::CaseName());

} // namespace
} // namespace torquel
