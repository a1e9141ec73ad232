// The numbers of the paper's table and its decision rule.
#include "comparing/FitChanges.h"
#include "support/CaseName.h"
#include "tables/JournalNumbers.h"

#include <gtest/gtest.h>

namespace torquel {
namespace {

// Checks two things behind the paper's table: how numbers become journal text at fixed decimals,
// and how the verdicts on three fit indices combine into one decision. A printed number stands for
// an interval half a unit of its last digit either way. A computed one comes with explicit low and
// high ends. Where both ends give the same text there is no range; otherwise the range carries
// both texts, lower value first. The two case tables feed parameterized tests, and single tests
// cover refusals, huge values and probabilities.
struct ShownCase {
    const char* says;
    const char* printed;
    int decimals;
    bool bounded;
    const char* shown;
    const char* low; // "" where the digits decide the shown text
    const char* high;
};

class PrintedShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(PrintedShown, KeepsTheColumnsDecimalsAndGivesTheRangeWhereTheDigitsLeaveThemOpen) {
    const ShownCase& c = GetParam();
    const std::optional<JournalNumber> shown = PrintedAtDecimals(c.printed, c.decimals, c.bounded);
    // Stops here on an empty optional, since the lines below dereference it.
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, c.shown);
    // An empty low doubles as the flag for "no range expected", so a range that is missing or
    // surplus fails too.
    EXPECT_EQ(shown->allowed.has_value(), *c.low != '\0');
    if (shown->allowed) {
        EXPECT_EQ(shown->allowed->first, c.low);
        EXPECT_EQ(shown->allowed->second, c.high);
    }
}

// For example, 121.745 stands for 121.7445 to 121.7455, which round to 121.74 and 121.75, so a
// range is given. 121.741 stands for 121.7405 to 121.7415, and both ends give 121.74.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintedShown,
    ::testing::Values(
        ShownCase{"a chi square printed to three places", "121.741", 2, false, "121.74", "", ""},
        ShownCase{"one on a rounding's edge", "121.745", 2, false, "121.75", "121.74", "121.75"},
        ShownCase{"as printed", "0.921", 3, true, ".921", "", ""},
        ShownCase{"fewer places printed than shown", "0.05", 3, true, ".050", ".045", ".055"},
        ShownCase{"a whole number shown with two places", "40", 2, false, "40.00", "39.50",
                  "40.50"},
        ShownCase{"a negative on the edge, the range in order", "-0.0385", 3, true, "\u2212.039",
                  "\u2212.039", "\u2212.038"},
        ShownCase{"a negative zero has no sign", "-0.000", 3, true, ".000", "", ""},
        ShownCase{"a value of 1 keeps its digit", "1.000", 3, true, "1.000", "", ""},
        ShownCase{"four places on a third place's edge", "5.1950", 2, false, "5.20", "5.19",
                  "5.20"},
        ShownCase{"many places, decided", "0.0991234567890123456", 3, true, ".099", "", ""}),
    test::CaseName());

TEST(PrintedShown, IsNoneForATextThatIsNoNumberOrPastItsPlaces) {
    EXPECT_FALSE(PrintedAtDecimals("n/a", 3, true));
    EXPECT_FALSE(PrintedAtDecimals("", 2, false));
    EXPECT_FALSE(PrintedAtDecimals("1e40", 2, false)); // 40 whole places past its digit
    // Here the text is a valid number; the 40 requested decimals cause the refusal.
    EXPECT_FALSE(PrintedAtDecimals("0.5", 40, true));
    ASSERT_TRUE(PrintedAtDecimals("9999999999999999999e12", 2, false));
}

TEST(JournalNumbers, AHugeComputedValueKeepsItsRangeWithoutOverflow) {
    const JournalNumber huge = ComputedAtDecimals(1e300, 1e300, 1.0000001e300, 2, false);
    ASSERT_TRUE(huge.allowed);
    // Both texts have 301 whole digits, so equal length shows that the lower end was not cut
    // short.
    EXPECT_EQ(huge.allowed->first.size(), huge.text.size());
    EXPECT_TRUE(huge.text.ends_with(".00"));
}

TEST(JournalNumbers, ComputedStatisticsAndProbabilitiesKeepTheirDecimals) {
    // lavTestLRT's partial scalar step: 5.19508, on 4 df; the printed digits
    // allow 5.19468 to 5.19547.
    const JournalNumber partial = ComputedAtDecimals(5.19508, 5.19468, 5.19547, 2, false);
    EXPECT_EQ(partial.text, "5.20");
    ASSERT_TRUE(partial.allowed);
    EXPECT_EQ(partial.allowed->first, "5.19");
    EXPECT_EQ(partial.allowed->second, "5.20");
    // Both ends, 6.5665 and 6.5681, round to 6.57, so the digits decide the text.
    EXPECT_FALSE(ComputedAtDecimals(6.5673, 6.5665, 6.5681, 2, false).allowed);
    // The no-break space keeps the sign and the number on one line.
    EXPECT_EQ(JournalProbability(3.1e-7, 3.0e-7, 3.2e-7).text, "<\u00A0.001");
    EXPECT_FALSE(JournalProbability(3.1e-7, 3.0e-7, 3.2e-7).allowed);
    const JournalNumber edge = JournalProbability(0.0009, 0.0008, 0.0011);
    EXPECT_EQ(edge.text, "<\u00A0.001");
    ASSERT_TRUE(edge.allowed);
    EXPECT_EQ(edge.allowed->first, "<\u00A0.001");
    EXPECT_EQ(edge.allowed->second, ".002");
    EXPECT_EQ(JournalProbability(0.3627, 0.36264, 0.36280).text, ".363");
}

TEST(JournalNumbers, AJournalsFormDropsTheLeadingZeroOfBoundedValuesOnly) {
    // The minus is U+2212, not the ASCII hyphen of the input.
    EXPECT_EQ(JournalForm("-0.039", true), "\u2212.039");
    EXPECT_EQ(JournalForm("-0.039", false), "\u22120.039");
    EXPECT_EQ(JournalForm("121.74", false), "121.74");
    // A value whose shown digits are all zero loses its sign.
    EXPECT_EQ(JournalForm("-0.00", false), "0.00");
}

struct DecisionCase {
    const char* says;
    // An empty optional means no verdict for that index, which differs from Open, a verdict left
    // undecided.
    std::optional<FitVerdict> cfi, rmsea, srmr;
    StepDecision decision;
};

class CombinedRule : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(CombinedRule, SpeaksAgainstInvarianceOnlyWhereCfiIsSupplemented) {
    const DecisionCase& c = GetParam();
    EXPECT_EQ(DecisionOf(c.cfi, c.rmsea, c.srmr), c.decision);
}

using V = FitVerdict;
using D = StepDecision;
// CFI within its limit settles the step whatever the others say. CFI beyond it needs one
// supplement beyond as well, so Beyond, Open, Beyond is already NotSupported, while Beyond, Open,
// Within stays Open.
INSTANTIATE_TEST_SUITE_P(
    Cases, CombinedRule,
    ::testing::Values(
        DecisionCase{"cfi within", V::Within, V::Beyond, V::Beyond, D::Supported},
        DecisionCase{"cfi and rmsea past", V::Beyond, V::Beyond, std::nullopt, D::NotSupported},
        DecisionCase{"cfi and srmr past", V::Beyond, V::Within, V::Beyond, D::NotSupported},
        DecisionCase{"cfi alone past", V::Beyond, V::Within, V::Within, D::Supported},
        DecisionCase{"a supplement open", V::Beyond, V::Open, V::Within, D::Open},
        DecisionCase{"cfi open, a supplement past", V::Open, V::Beyond, std::nullopt, D::Open},
        DecisionCase{"cfi open, no supplement past", V::Open, V::Within, V::Within, D::Supported},
        DecisionCase{"one supplement past decides an open other", V::Beyond, V::Open, V::Beyond,
                     D::NotSupported},
        DecisionCase{"no change in cfi", std::nullopt, V::Beyond, V::Beyond, D::None},
        DecisionCase{"nothing to supplement cfi", V::Beyond, std::nullopt, std::nullopt, D::None}),
    test::CaseName());

} // namespace
} // namespace torquel
