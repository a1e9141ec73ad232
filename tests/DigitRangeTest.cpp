// The range that the printed digits leave to the scaled difference and p.
// References: the exact bounds over the box's corners in rational arithmetic
// (Python's fractions), and p at them from mpmath's gammainc at 40 digits.
#include "research/Comparison.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace torquel {
namespace {

struct RangeCase {
    const char* says;
    ModelFields more;
    ModelFields less;
    std::optional<double> statisticLow, statisticHigh; // exact; absent: unbounded
    std::optional<double> pLow, pHigh;
    const char* note; // a part the note must hold; "" for an empty note
};

// How far outside the exact bound an enclosure may reach, relative to the
// bound (or absolute below 1): the statistic's by a few units in the last
// place of a double, p's by the upper-tail routine's stated accuracy as well.
constexpr double kStatisticSlack = 1e-14;
constexpr double kProbabilitySlack = 2e-12;

void ExpectEncloses(const std::optional<double>& low, const std::optional<double>& high,
                    const std::optional<double>& exactLow, const std::optional<double>& exactHigh,
                    const char* what, double slack) {
    ASSERT_EQ(low.has_value(), exactLow.has_value()) << what;
    if (!exactLow) {
        return;
    }
    EXPECT_LE(*low, *exactLow) << what;
    EXPECT_GE(*high, *exactHigh) << what;
    EXPECT_NEAR(*low, *exactLow, slack * std::max(1.0, std::fabs(*exactLow))) << what;
    EXPECT_NEAR(*high, *exactHigh, slack * std::max(1.0, std::fabs(*exactHigh))) << what;
}

class PrintedDigits : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PrintedDigits, LeaveTheStatisticAndPARangeThatTheOutcomeEncloses) {
    const RangeCase& c = GetParam();
    ComparisonInput input;
    input.row = "1";
    input.more = c.more;
    input.less = c.less;
    const ComparisonOutcome out = Compare(input);
    ASSERT_NE(out.status, ComparisonStatus::Error) << out.message;
    ExpectEncloses(out.scaledDifferenceLow, out.scaledDifferenceHigh, c.statisticLow,
                   c.statisticHigh, "scaled difference", kStatisticSlack);
    ExpectEncloses(out.pLow, out.pHigh, c.pLow, c.pHigh, "p", kProbabilitySlack);
    if (out.scaledDifference && out.scaledDifferenceLow) {
        EXPECT_LE(*out.scaledDifferenceLow, *out.scaledDifference);
        EXPECT_GE(*out.scaledDifferenceHigh, *out.scaledDifference);
    }
    if (std::string(c.note).empty()) {
        EXPECT_EQ(out.note, "");
    } else {
        EXPECT_NE(out.note.find(c.note), std::string::npos) << out.note;
    }
}

ModelFields Sb(const char* sb, const char* chi, const char* df) {
    ModelFields f;
    f.sb = sb, f.chi = chi, f.df = df;
    return f;
}

ModelFields Sbc(const char* sb, const char* c, const char* df) {
    ModelFields f;
    f.sb = sb, f.c = c, f.df = df;
    return f;
}

ModelFields Ll(const char* ll, const char* c, const char* p) {
    ModelFields f;
    f.ll = ll, f.c = c, f.p = p;
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, PrintedDigits,
    ::testing::Values(
        RangeCase{"lavaan's printed pair (3 decimals) gives a narrow range, no note",
                  Sb("93.786", "97.546", "27"), Sb("80.872", "85.306", "24"), 13.270787749152591,
                  13.274362124771779, 0.0040793306811135962, 0.0040861459794064475, ""},
        RangeCase{"log-likelihoods with 3-decimal factors", Ll("-3743.865", "0.941", "18"),
                  Ll("-3737.745", "1.133", "21"), 5.34060658957015, 5.37283300416941,
                  0.14644557390536727, 0.14848908677243822, ""},
        RangeCase{"typed whole numbers carry +/- 0.5 and can straddle 0.05", Sb("30", "33", "12"),
                  Sb("24", "26.4", "10"), 4.979079850656389, 7.9004099294010475,
                  0.019250755645626324, 0.082948120126902552,
                  "the printed digits do not decide p against 0.05"},
        RangeCase{"a difference the digits cannot tell from 0 reaches below 0",
                  Sbc("87.136", "0.9790", "24"), Sbc("81.921", "1.0413", "20"),
                  -0.011479571182247544, 0.016869545692687674, 0.99996462670397048, 1.0,
                  "allow a scaled difference of 0 or below"},
        RangeCase{"a cd the digits cannot tell from 0 leaves the statistic unbounded",
                  Sb("12.0", "12.0", "2"), Sb("5.01", "10.0", "1"), std::nullopt, std::nullopt,
                  std::nullopt, std::nullopt, "do not decide the sign of cd"}),
    test::CaseName());

} // namespace
} // namespace torquel
