// Numbers and words as the research commands read and write them: one
// strict grammar read correctly rounded, the shortest text that reads back,
// and text from a file or an argument made safe to show.
#include "support/CaseName.h"
#include "text/Numbers.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace torquel {
namespace {

struct NumberText {
    const char* says;
    const char* text;
    std::optional<double> value; // empty: rejected
};

class StrictNumbers : public ::testing::TestWithParam<NumberText> {};

TEST_P(StrictNumbers, FollowOneGrammarAndReadCorrectlyRounded) {
    const NumberText& n = GetParam();
    EXPECT_EQ(ReadNumber(n.text), n.value) << n.says;
    if (n.value) {
        EXPECT_EQ(NumberIn(n.text, "row 2, sb0: "), *n.value) << n.says;
    } else {
        EXPECT_THROW(NumberIn(n.text, "row 2, sb0: "), Refusal) << n.says;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, StrictNumbers,
    ::testing::Values(
        NumberText{"a whole number", "40", 40.0},
        NumberText{"blanks around are trimmed", " \t12.5 ", 12.5},
        NumberText{"a leading plus", "+3", 3.0}, NumberText{"a leading point", ".5", 0.5},
        NumberText{"a trailing point", "5.", 5.0},
        NumberText{"an exponent as R writes it", "1e+05", 100000.0},
        NumberText{"a capital exponent", "2.5E-3", 0.0025},
        NumberText{"a negative log-likelihood", "-2606.25", -2606.25},
        NumberText{"1.15 is the double nearest 1.15", "1.15", 1.15},
        NumberText{"ten digits are read to the last bit", "1.0400880833", 1.0400880833},
        NumberText{"a blank inside", "40 41", std::nullopt},
        NumberText{"a lone point", ".", std::nullopt},
        NumberText{"a lone minus", "-", std::nullopt},
        NumberText{"minus and point", "-.", std::nullopt},
        NumberText{"an exponent without digits", "1e", std::nullopt},
        NumberText{"not a number", "nan", std::nullopt},
        NumberText{"infinity", "inf", std::nullopt},
        NumberText{"hexadecimal", "0x10", std::nullopt}, NumberText{"a comma", "1,5", std::nullopt},
        NumberText{"empty", "", std::nullopt}),
    test::CaseName());

TEST(Numbers, AreWrittenShortestAndReadBackTheSame) {
    EXPECT_EQ(WriteNumber(100000.0), "100000") << "a whole df without an exponent";
    EXPECT_EQ(WriteNumber(26.0), "26");
    EXPECT_EQ(WriteNumber(1.15), "1.15");
    EXPECT_EQ(WriteNumber(1.0400880833), "1.0400880833");
    EXPECT_EQ(WriteNumber(2.2603294069810542e-06), "2.2603294069810542e-06");
    for (double value : {0.1, 1.0 / 3.0, 6.9429373646432677e-300, 1e21, 123456789012.0}) {
        EXPECT_EQ(ReadNumber(WriteNumber(value)), value) << WriteNumber(value);
    }
}

struct Shown {
    const char* says;
    const char* text;
    const char* shown;
};

class TerminalText : public ::testing::TestWithParam<Shown> {};

TEST_P(TerminalText, EscapesControlsAndCutsLongCells) {
    EXPECT_EQ(ShownText(GetParam().text), GetParam().shown) << GetParam().says;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, TerminalText,
    ::testing::Values(Shown{"plain text stays", "ten", "ten"},
                      Shown{"an escape character is written out", "a\x1b[2Jb", "a\\x1b[2Jb"},
                      Shown{"a line break is written out", "a\nb", "a\\x0ab"},
                      Shown{"a byte that is not UTF-8 is written out",
                            "a\xFF"
                            "b",
                            "a\\xffb"},
                      Shown{"UTF-8 stays", "caf\xC3\xA9", "caf\xC3\xA9"},
                      Shown{"a long cell is cut after 40 characters",
                            "0123456789012345678901234567890123456789overflow",
                            "0123456789012345678901234567890123456789\xE2\x80\xA6"}),
    test::CaseName());

} // namespace
} // namespace torquel
