// One comparison of two models, typed or read from outputs: every form, the
// checks and their messages, the range the printed digits allow (against
// exact bounds), the checks across outputs and lavaan's own tests inside the
// ranges of its printed summaries; and one chain of models.
#include "comparing/Chain.h"
#include "comparing/Comparison.h"
#include "comparing/DigitRange.h"
#include "stats/ScaledDifference.h"
#include "support/CaseName.h"
#include "support/SemOutputs.h"
#include "worksheet/WindowedPause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace torquel {
namespace {

using test::FileText;
using test::MplusParts;
using test::MplusText;
using test::OnlyOutput;
using test::OutputsFolder;

// A model read from an output, named as its file.
struct Named {
    std::string name;
    const ModelOutput* output;
};

ComparisonOutcome CompareOutputs(const Named& more, const Named& less,
                                 TestForm form = TestForm::Chosen) {
    ComparisonOptions options;
    options.form = form;
    return Compare(Model{more.name, "", {}, more.output}, Model{less.name, "", {}, less.output},
                   "1", more.name + " vs " + less.name, options);
}

// ---------------------------------------------------------------------------
// Typed models in every form.

ModelNumbers Numbers(const char* form, const char* a, const char* b, const char* c) {
    ModelNumbers f;
    const std::string name = form;
    if (name == "sb") {
        f.sb = a, f.chi = b, f.df = c;
    } else if (name == "sbc") {
        f.sb = a, f.c = b, f.df = c;
    } else if (name == "chic") {
        f.chi = a, f.c = b, f.df = c;
    } else {
        f.ll = a, f.c = b, f.p = c;
    }
    return f;
}

// Two typed models compared as row 2 of a file.
ComparisonOutcome ComparePair(const ModelNumbers& more, const ModelNumbers& less,
                              std::optional<std::string> c10 = std::nullopt) {
    return Compare(Model{"", "2", more, nullptr}, Model{"", "2", less, nullptr}, "2", "",
                   ComparisonOptions{TestForm::Chosen, c10, std::nullopt, false});
}

TEST(Compare, LogLikelihoodFormGivesTheMplusStyleExample) {
    // L0 -2606, c0 1.450, p0 39; L1 -2583, c1 1.546, p1 47.
    const ComparisonOutcome o =
        ComparePair(Numbers("ll", "-2606", "1.450", "39"), Numbers("ll", "-2583", "1.546", "47"));
    ASSERT_EQ(o.status, ComparisonStatus::Ok) << o.message;
    EXPECT_NEAR(*o.cd, 2.014, 5e-13);
    EXPECT_EQ(*o.chiDifference, 46.0);
    EXPECT_NEAR(*o.scaledDifference, 22.840, 5e-4);
    EXPECT_EQ(*o.df, 8.0);
    // Independent value: the upper tail of chi square with 8 df at 22.8401 (Boost gamma_q).
    EXPECT_NEAR(*o.p, 0.0035757, 1e-6);
}

struct FormCase {
    const char* says;
    const char* moreForm;
    const char* moreA;
    const char* moreB;
    const char* lessForm;
    const char* lessA;
    const char* lessB;
};

class WorkedExampleForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(WorkedExampleForms, GiveTheWorksheetsStatisticToTheLastBit) {
    const FormCase& c = GetParam();
    const ScaledDifferenceResult worksheet =
        ScaledDifferenceTest(WorksheetValues{40, 50, 10, 20, 24, 8}, NoConsolePause());
    const ComparisonOutcome o = ComparePair(Numbers(c.moreForm, c.moreA, c.moreB, "10"),
                                            Numbers(c.lessForm, c.lessA, c.lessB, "8"));
    ASSERT_EQ(o.status, ComparisonStatus::Ok) << c.says << ": " << o.message;
    EXPECT_EQ(*o.cd, worksheet.DifferenceScaling) << c.says;
    EXPECT_EQ(*o.scaledDifference, worksheet.ScaledDifference) << c.says;
    EXPECT_NEAR(*o.p / worksheet.Probability, 1.0, 1e-6)
        << c.says << ": the worksheet's routine holds about six digits";
    EXPECT_NEAR(*o.p / 1.2773953610683966823e-4, 1.0, 1e-13)
        << c.says << ": to double precision (mpmath at 50 digits)";
    EXPECT_EQ(*o.df, 2.0) << c.says;
}

INSTANTIATE_TEST_SUITE_P(EveryChiSquareForm, WorkedExampleForms,
                         ::testing::Values(FormCase{"scaled and normal chi squares", "sb", "40",
                                                    "50", "sb", "20", "24"},
                                           FormCase{"scaled chi squares with their factors", "sbc",
                                                    "40", "1.25", "sbc", "20", "1.2"},
                                           FormCase{"normal chi squares with their factors", "chic",
                                                    "50", "1.25", "chic", "24", "1.2"},
                                           FormCase{"a different form for each model", "sbc", "40",
                                                    "1.25", "chic", "24", "1.2"},
                                           FormCase{"the worksheet's form against a factor form",
                                                    "sb", "40", "50", "sbc", "20", "1.2"}),
                         test::CaseName());

TEST(Compare, NegativeScalingGivesTheWorksheetsNegativeStatisticAndNoProbability) {
    // MORE: scaled 10, c 1.5, df 2; LESS: scaled 3, c 4, df 1 (the worksheet's 10, 15, 2, 3, 12,
    // 1).
    const ComparisonOutcome o =
        ComparePair(Numbers("sbc", "10", "1.5", "2"), Numbers("sbc", "3", "4", "1"));
    const ScaledDifferenceResult worksheet =
        ScaledDifferenceTest(WorksheetValues{10, 15, 2, 3, 12, 1}, NoConsolePause());
    EXPECT_EQ(o.status, ComparisonStatus::NegativeStatistic);
    EXPECT_EQ(*o.cd, -1.0);
    EXPECT_EQ(*o.scaledDifference, -3.0);
    EXPECT_EQ(*o.scaledDifference, worksheet.ScaledDifference);
    EXPECT_FALSE(o.p.has_value()) << "a negative cd is never turned into a positive test";
    EXPECT_NE(o.message.find("no significance test is possible"), std::string::npos);
}

TEST(Compare, StrictlyPositiveTestUsesC10) {
    // cd10 = (10 x 1.25 - 8 x 1.22) / 2 = 1.37; statistic = 26 / 1.37.
    const ComparisonOutcome o =
        ComparePair(Numbers("sb", "40", "50", "10"), Numbers("sb", "20", "24", "8"), "1.22");
    ASSERT_EQ(o.status, ComparisonStatus::Ok);
    EXPECT_NEAR(*o.cd10, 1.37, 1e-15);
    EXPECT_NEAR(*o.scaledDifference10, 26.0 / 1.37, 1e-12);
    EXPECT_NEAR(*o.p10, std::exp(-26.0 / 1.37 / 2), 1e-9) << "2 df: the tail is exp(-x/2)";
    EXPECT_TRUE(o.p.has_value());
}

struct BadCase {
    const char* says;
    ModelNumbers more;
    ModelNumbers less;
    std::optional<std::string> c10;
    const char* message;
};

class BadComparisons : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadComparisons, NameTheRowAndTheField) {
    const BadCase& c = GetParam();
    const ComparisonOutcome o = ComparePair(c.more, c.less, c.c10);
    EXPECT_EQ(o.status, ComparisonStatus::Error) << c.says;
    EXPECT_EQ(o.message, c.message) << c.says;
    EXPECT_FALSE(o.scaledDifference.has_value()) << c.says;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BadComparisons,
    ::testing::Values(
        BadCase{"a value that is not a number", Numbers("sb", "4O", "50", "10"),
                Numbers("sb", "20", "24", "8"), std::nullopt, "row 2, sb0: not a number: '4O'"},
        BadCase{"a df that is not whole", Numbers("sb", "40", "50", "10"),
                Numbers("sb", "20", "24", "7.5"), std::nullopt,
                "row 2, df1: must be a whole number from 1 to below 2^63"},
        BadCase{"a chi square that is not positive", Numbers("chic", "0", "1.2", "10"),
                Numbers("sb", "20", "24", "8"), std::nullopt, "row 2, chi0: must be positive"},
        BadCase{"a negative scaling factor", Numbers("sbc", "40", "-1", "10"),
                Numbers("sb", "20", "24", "8"), std::nullopt, "row 2, c0: must be positive"},
        BadCase{"models in the wrong order", Numbers("sb", "20", "24", "8"),
                Numbers("sb", "40", "50", "10"), std::nullopt,
                "row 2: df0 must be greater than df1"},
        BadCase{"a better fit for the more constrained model", Numbers("sb", "20", "24", "10"),
                Numbers("sb", "40", "50", "8"), std::nullopt,
                "row 2: chi0 must be greater than chi1 (the more constrained model fits worse)"},
        BadCase{"equal dfs", Numbers("sb", "40", "50", "8"), Numbers("sb", "20", "24", "8"),
                std::nullopt,
                "row 2: both models have 8 df: they are not nested, so there is no difference to "
                "test"},
        BadCase{"a saturated more constrained model against one with df: the order is wrong",
                Numbers("sb", "5", "6", "-0"), Numbers("sb", "20", "24", "8"), std::nullopt,
                "row 2: df0 must be greater than df1"},
        BadCase{"a smaller df for the more constrained model", Numbers("sb", "40", "50", "7"),
                Numbers("sb", "20", "24", "8"), std::nullopt,
                "row 2: df0 must be greater than df1"},
        BadCase{"three of sb, chi and c", ModelNumbers{"40", "50", "1.25", "10", {}, {}},
                Numbers("sb", "20", "24", "8"), std::nullopt,
                "row 2, model 0: give two of sb0, chi0 and c0 with df0, or ll0, c0 and p0"},
        BadCase{"a log-likelihood against a chi square", Numbers("ll", "-2606", "1.45", "39"),
                Numbers("sb", "20", "24", "8"), std::nullopt,
                "row 2: both models need chi-square forms, or both log-likelihoods"},
        BadCase{"log-likelihoods in the wrong order", Numbers("ll", "-2583", "1.546", "47"),
                Numbers("ll", "-2606", "1.45", "39"), std::nullopt,
                "row 2: p0 must be smaller than p1 (the more constrained model has fewer free "
                "parameters)"},
        BadCase{"c10 with log-likelihoods", Numbers("ll", "-2606", "1.45", "39"),
                Numbers("ll", "-2583", "1.546", "47"), std::string("1.5"),
                "row 2: c10 needs chi-square forms (the dfs of both models)"},
        BadCase{"a zero scaling factor of the difference", Numbers("sb", "10", "15", "2"),
                Numbers("sb", "4", "12", "1"), std::nullopt,
                "row 2: cd is zero: the models' scaling does not differ, no test is possible"},
        BadCase{"a cd that is zero in decimals but not in binary",
                Numbers("chic", "50", "1.1", "10"), Numbers("chic", "24", "2.75", "4"),
                std::nullopt,
                "row 2: cd is zero: the models' scaling does not differ, no test is possible"},
        BadCase{"another such cd", Numbers("chic", "500", "1.15", "2"),
                Numbers("chic", "100", "2.30", "1"), std::nullopt,
                "row 2: cd is zero: the models' scaling does not differ, no test is possible"},
        BadCase{"a strictly positive test whose cd10 is zero", Numbers("sb", "40", "50", "10"),
                Numbers("sb", "20", "24", "8"), "1.5625",
                "row 2: strictly positive test: cd is zero: the models' scaling does not "
                "differ, no test is possible"},
        BadCase{"blanks inside a number", Numbers("sb", "40 41", "50", "10"),
                Numbers("sb", "20", "24", "8"), std::nullopt, "row 2, sb0: not a number: '40 41'"},
        BadCase{"a lone point as a log-likelihood", Numbers("ll", ".", "1.2", "3"),
                Numbers("ll", "-2", "1.2", "5"), std::nullopt, "row 2, ll0: not a number: '.'"},
        BadCase{"a lone minus as a log-likelihood", Numbers("ll", "-", "1.2", "3"),
                Numbers("ll", "-2", "1.2", "5"), std::nullopt, "row 2, ll0: not a number: '-'"},
        BadCase{"a number beyond the doubles", Numbers("sb", "1e400", "50", "10"),
                Numbers("sb", "20", "24", "8"), std::nullopt, "row 2, sb0: out of range: '1e400'"},
        BadCase{"a normal chi square beyond the doubles", Numbers("sbc", "1e308", "10", "10"),
                Numbers("sbc", "1", "1", "8"), std::nullopt,
                "row 2, model 0: the normal chi square sb0 x c0 (1e+308 x 10) leaves the range "
                "of a double (whose largest is about 1.8e308)"},
        BadCase{"a scaling factor beyond the doubles", Numbers("sb", "20", "24", "10"),
                Numbers("sb", "1e-300", "1e307", "8"), std::nullopt,
                "row 2, model 1: the scaling factor chi1 / sb1 (1e+307 / 1e-300) leaves the "
                "range of a double (whose largest is about 1.8e308)"},
        BadCase{"a scaled chi square beyond the doubles", Numbers("chic", "1e300", "1e-10", "10"),
                Numbers("chic", "1", "1", "8"), std::nullopt,
                "row 2, model 0: the scaled chi square chi0 / c0 (1e+300 / 1e-10) leaves the "
                "range of a double (whose largest is about 1.8e308)"},
        BadCase{"log-likelihoods whose difference is beyond the doubles",
                Numbers("ll", "-1e308", "1", "10"), Numbers("ll", "1e308", "1", "12"), std::nullopt,
                "row 2: the difference T = -2 (ll0 - ll1) (ll0 -1e+308, ll1 1e+308) leaves the "
                "range of a double (whose largest is about 1.8e308)"},
        BadCase{"a statistic beyond the doubles from a tiny cd",
                Numbers("ll", "-5e299", "1e-300", "10"), Numbers("ll", "1", "2e-300", "12"),
                std::nullopt,
                "row 2: cd or the statistic T / cd (T 1e+300, c0 1e-300, c1 2e-300) leaves the "
                "range of a double (whose largest is about 1.8e308)"}),
    test::CaseName());

// Every pair of dfs and two-decimal factors whose weighted factors are equal
// in decimals: cd is 0, and no row may pass for a test or a negative statistic.
TEST(Compare, EveryDecimalZeroCdIsAnErrorRow) {
    int rows = 0;
    for (int d0 = 2; d0 <= 12; ++d0) {
        for (int d1 = 1; d1 < d0; ++d1) {
            for (int hundredths0 = 100; hundredths0 <= 300; ++hundredths0) {
                if (d0 * hundredths0 % d1 != 0) {
                    continue;
                }
                const int hundredths1 = d0 * hundredths0 / d1;
                char c0[16], c1[16];
                std::snprintf(c0, sizeof c0, "%d.%02d", hundredths0 / 100, hundredths0 % 100);
                std::snprintf(c1, sizeof c1, "%d.%02d", hundredths1 / 100, hundredths1 % 100);
                const std::string df0 = std::to_string(d0), df1 = std::to_string(d1);
                const ComparisonOutcome o = ComparePair(Numbers("chic", "500", c0, df0.c_str()),
                                                        Numbers("chic", "100", c1, df1.c_str()));
                ASSERT_EQ(o.status, ComparisonStatus::Error)
                    << c0 << " " << df0 << " " << c1 << " " << df1;
                ASSERT_NE(o.message.find("cd is zero"), std::string::npos) << o.message;
                ++rows;
            }
        }
    }
    EXPECT_GT(rows, 1000);
}

// ---------------------------------------------------------------------------
// The range that the printed digits leave to the scaled difference and p.
// References: the exact bounds over the box's corners in rational arithmetic
// (Python's fractions), and p at them from mpmath's gammainc at 40 digits.

struct RangeCase {
    const char* says;
    ModelNumbers more;
    ModelNumbers less;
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
    const ComparisonOutcome out = ComparePair(c.more, c.less);
    ASSERT_NE(out.status, ComparisonStatus::Error) << out.message;
    ExpectEncloses(out.scaledDifferenceLow, out.scaledDifferenceHigh, c.statisticLow,
                   c.statisticHigh, "scaled difference", kStatisticSlack);
    ExpectEncloses(out.pLow, out.pHigh, c.pLow, c.pHigh, "p", kProbabilitySlack);
    if (out.scaledDifference && out.scaledDifferenceLow) {
        EXPECT_LE(*out.scaledDifferenceLow, *out.scaledDifference);
        EXPECT_GE(*out.scaledDifferenceHigh, *out.scaledDifference);
    }
    if (std::string(c.note).empty()) {
        EXPECT_EQ(out.Note(), "");
    } else {
        EXPECT_NE(out.Note().find(c.note), std::string::npos) << out.Note();
    }
}

ModelNumbers Sb(const char* sb, const char* chi, const char* df) {
    ModelNumbers f;
    f.sb = sb, f.chi = chi, f.df = df;
    return f;
}

ModelNumbers Sbc(const char* sb, const char* c, const char* df) {
    ModelNumbers f;
    f.sb = sb, f.c = c, f.df = df;
    return f;
}

ModelNumbers Ll(const char* ll, const char* c, const char* p) {
    ModelNumbers f;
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
                  "the printed digits do not decide p against 0.05 (p from 0.0192507 to "
                  "0.0829482)"},
        RangeCase{"a difference the digits cannot tell from 0 reaches below 0",
                  Sbc("87.136", "0.9790", "24"), Sbc("81.921", "1.0413", "20"),
                  -0.011479571182247544, 0.016869545692687674, 0.99996462670397048, 1.0,
                  "allow a scaled difference of 0 or below"},
        RangeCase{"a cd the digits cannot tell from 0 leaves the statistic unbounded",
                  Sb("12.0", "12.0", "2"), Sb("5.01", "10.0", "1"), std::nullopt, std::nullopt,
                  std::nullopt, std::nullopt, "do not decide the sign of cd"}),
    test::CaseName());

// Two models as scaled and normal chi squares take their range from two
// corners chosen by the derivatives' signs: every one of the box's sixteen
// corners must lie inside it, and the range's ends must be corners. Pairs of
// every kind: either model fitting worse, 0 to 4 decimals (or 12, whose
// products pass 64 bits and take interval arithmetic), cd of either sign,
// the dfs either way. Reference: the statistic at each corner in quadruple
// precision (113 bits), from the decimals' exact halves.
__extension__ using Quad = __float128;

std::string Decimals(double value, int decimals) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

// The decimal's side, (2 digits -/+ 1) / (2 10^decimals).
Quad SideOf(const std::string& decimal, int decimals, bool high) {
    std::string digits = decimal;
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    Quad scale = 2;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    return (2 * static_cast<Quad>(std::stoll(digits)) + (high ? 1 : -1)) / scale;
}

// The pair's range holds every corner of the box and its ends are corners;
// false where cd's sign is not decided (nothing to compare).
bool EnclosesEveryCorner(const std::array<std::string, 4>& numbers, int d, double w0, double w1) {
    const GivenModel more{GivenForm::ScaledNormal, GivenNumber(numbers[0]), GivenNumber(numbers[1]),
                          w0};
    const GivenModel less{GivenForm::ScaledNormal, GivenNumber(numbers[2]), GivenNumber(numbers[3]),
                          w1};
    const std::optional<DigitRange> range = RangeOverDigits(more, less, std::fabs(w0 - w1));
    EXPECT_TRUE(range);
    if (!range || !range->statisticLow) {
        return false;
    }
    Quad least = 0, greatest = 0;
    for (unsigned corner = 0; corner < 16; ++corner) {
        const auto at = [&](unsigned k) { return SideOf(numbers[k], d, (corner >> k) & 1U); };
        const Quad cd = (w0 * at(1) / at(0) - w1 * at(3) / at(2)) / (w0 - w1);
        const Quad statistic = (at(1) - at(3)) / cd;
        least = corner == 0 ? statistic : std::min(least, statistic);
        greatest = corner == 0 ? statistic : std::max(greatest, statistic);
    }
    const std::string pair = numbers[0] + " " + numbers[1] + " " + std::to_string(w0) + " " +
                             numbers[2] + " " + numbers[3] + " " + std::to_string(w1);
    const auto slack = [](Quad x) { return 1e-14 * std::max(1.0, std::fabs(double(x))); };
    EXPECT_LE(*range->statisticLow, least) << pair;
    EXPECT_GE(*range->statisticHigh, greatest) << pair;
    EXPECT_NEAR(*range->statisticLow, double(least), slack(least)) << pair;
    EXPECT_NEAR(*range->statisticHigh, double(greatest), slack(greatest)) << pair;
    return true;
}

TEST(PrintedDigits, OfTheCommonFormEncloseEveryCornerOfTheBox) {
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> size(1.0, 400.0), factor(0.8, 1.8);
    std::uniform_int_distribution<int> decimals(0, 5), df(1, 60);
    int ranged = 0;
    for (int i = 0; i < 4000; ++i) {
        const int drawn = decimals(random);
        const int d = drawn == 5 ? 12 : drawn; // 12 decimals: past 64 bits
        const std::array<std::string, 4> numbers = [&] {
            const std::string sb0 = Decimals(size(random), d);
            const std::string chi0 = Decimals(std::stod(sb0) * factor(random), d);
            const std::string sb1 = Decimals(size(random), d);
            return std::array<std::string, 4>{sb0, chi0, sb1,
                                              Decimals(std::stod(sb1) * factor(random), d)};
        }();
        const double w0 = df(random), w1 = df(random);
        if (w0 == w1 || std::any_of(numbers.begin(), numbers.end(),
                                    [](const std::string& n) { return std::stod(n) == 0.0; })) {
            continue;
        }
        ranged += EnclosesEveryCorner(numbers, d, w0, w1) ? 1 : 0;
    }
    EXPECT_GT(ranged, 3000);
}

// Models that print nearly the same factor (the same multiples of their df, as
// in many invariance steps) leave the signs of the derivatives in the normal
// chi squares open over the box, and large dfs with three decimals pass 64
// bits: the range still holds every corner and its ends are corners.
TEST(PrintedDigits, OfNearlyEqualFactorsAndLargeDfsEncloseEveryCornerOfTheBox) {
    std::mt19937_64 random(20261231);
    std::uniform_int_distribution<int> small(5, 200), large(5, 1000000), decimals(0, 3);
    std::uniform_real_distribution<double> factor(1.05, 1.3), nudge(-0.002, 0.002);
    int ranged = 0;
    for (int i = 0; i < 2000; ++i) {
        const bool big = i % 2 == 1;
        const double w0 = big ? large(random) : small(random);
        const double w1 = big ? large(random) : small(random);
        const int d = big ? 3 : decimals(random);
        const double sb = 1.1 + nudge(random), c = factor(random);
        const std::array<std::string, 4> numbers = {Decimals(w0 * sb, d), Decimals(w0 * sb * c, d),
                                                    Decimals(w1 * sb, d),
                                                    Decimals(w1 * sb * (c + nudge(random)), d)};
        if (w0 == w1) {
            continue;
        }
        ranged += EnclosesEveryCorner(numbers, d, w0, w1) ? 1 : 0;
    }
    EXPECT_GT(ranged, 1500);
}

// ---------------------------------------------------------------------------
// Checks across two outputs.

struct PairCase {
    const char* says;
    MplusParts more;
    MplusParts less;
    ComparisonStatus status;
    const char* words; // a part of the message or the note
};

class OutputPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(OutputPair, IsCheckedBeforeItIsCompared) {
    const PairCase& c = GetParam();
    const ModelOutput more = OnlyOutput(MplusText(c.more));
    const ModelOutput less = OnlyOutput(MplusText(c.less));
    const ComparisonOutcome out = CompareOutputs({"metric.out", &more}, {"configural.out", &less});
    EXPECT_EQ(out.status, c.status) << out.message;
    const std::string said = out.message + " | " + out.Note();
    EXPECT_NE(said.find(c.words), std::string::npos) << said;
}

// The more constrained model of the pairs: scaled 95.000 with c 1.0200 on 24
// df, 30 free parameters. Its log-likelihood and H0 factor follow from the
// chi squares with 54 parameters and a factor of 1.0425 in the unrestricted
// model: c0 = (54 x 1.0425 - 24 x 1.0200) / 30 and ll0 = ll1 - (chi0 - chi1) / 2.
MplusParts More() {
    MplusParts p;
    p.chiValue = "95.000*";
    p.factor = "1.0200";
    p.h0 = "-3739.543";
    p.h0Factor = "1.0605";
    return p;
}

MplusParts Less() {
    MplusParts p;
    p.chiValue = "81.921*";
    p.df = "20";
    p.factor = "1.0413";
    p.freeParameters = "34";
    p.h0 = "-3733.745";
    p.h0Factor = "1.0432";
    return p;
}

MplusParts Changed(MplusParts p, std::string MplusParts::*field, const char* value) {
    p.*field = value;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, OutputPair,
    ::testing::Values(
        PairCase{"two MLR outputs of the same data are compared", More(), Less(),
                 ComparisonStatus::Ok, ""},
        PairCase{"different estimators are refused", More(),
                 Changed(Less(), &MplusParts::estimator, "MLM"), ComparisonStatus::Error,
                 "the outputs use different estimators: MLR in 'metric.out', MLM in "
                 "'configural.out'"},
        PairCase{"different numbers of observations are refused", More(),
                 Changed(Less(), &MplusParts::observations, "300"), ComparisonStatus::Error,
                 "not fitted to the same data: 'metric.out' has 301 observations, "
                 "'configural.out' 300"},
        PairCase{"different numbers of groups are refused", More(),
                 Changed(Less(), &MplusParts::groups, "2"), ComparisonStatus::Error,
                 "the outputs have different numbers of groups: 1 in 'metric.out', 2 in "
                 "'configural.out'"},
        PairCase{"a number of groups that is no whole number cannot be checked", More(),
                 Changed(Less(), &MplusParts::groups, "-3737.74"), ComparisonStatus::Error,
                 "the number of groups in 'configural.out' cannot be read, so the pair cannot be "
                 "checked for one data set"},
        PairCase{"the less constrained model first is refused", Less(), More(),
                 ComparisonStatus::Error, "give the more constrained model first"},
        PairCase{"models with the same df are not nested",
                 Changed(Less(), &MplusParts::chiValue, "90.000*"), Less(), ComparisonStatus::Error,
                 "they are not nested"},
        PairCase{"different data files are refused", More(),
                 Changed(Less(), &MplusParts::dataFile, "other.dat"), ComparisonStatus::Error,
                 "the outputs name different data files: 'HS.raw' in 'metric.out', "
                 "'other.dat' in 'configural.out'; both models must be fitted to one data set "
                 "(when the two files hold the same data, ask for the comparison with "
                 "--same-data)"},
        PairCase{"long data files' names are shown whole, so that they differ where they do",
                 Changed(More(), &MplusParts::dataFile,
                         "C:\\Users\\researcher\\study of invariance\\data\\wave1.dat"),
                 Changed(Less(), &MplusParts::dataFile,
                         "C:\\Users\\researcher\\study of invariance\\data\\wave2.dat"),
                 ComparisonStatus::Error,
                 "'C:\\Users\\researcher\\study of invariance\\data\\wave1.dat' in "
                 "'metric.out', 'C:\\Users\\researcher\\study of invariance\\data\\wave2.dat' "
                 "in 'configural.out'"},
        PairCase{"one data file named with its folder is the same file", More(),
                 Changed(Less(), &MplusParts::dataFile, "C:\\study\\hs.raw"), ComparisonStatus::Ok,
                 ""},
        PairCase{"a log-likelihood that disagrees with the chi squares is a warning",
                 Changed(More(), &MplusParts::h0, "-3745.000"), Less(), ComparisonStatus::Ok,
                 "outside what the chi-square form's digits allow"},
        PairCase{"mixtures with different classes are refused, naming the program's tests",
                 Changed(More(), &MplusParts::input, "  CLASSES = c(2);\n"),
                 Changed(Less(), &MplusParts::input, "  CLASSES = c(3);\n"),
                 ComparisonStatus::Error,
                 "the models differ in their latent classes: latent classes 'c(2)' (line 8) in "
                 "'metric.out', latent classes 'c(3)' (line 8) in 'configural.out'; the "
                 "likelihood ratio of a model with fewer classes against one with more is not "
                 "chi-square distributed, so no difference test applies: compare the numbers of "
                 "classes with the program's TECH11"},
        PairCase{"a mixture against a model without classes is refused",
                 Changed(More(), &MplusParts::input, "  classes = c(2);\n"), Less(),
                 ComparisonStatus::Error, "no latent classes in 'configural.out'"},
        PairCase{"mixtures with the same classes and nested constraints are compared",
                 Changed(More(), &MplusParts::input, "  CLASSES = c(2);\n"),
                 Changed(Less(), &MplusParts::input, "  classes = c (2);\n"), ComparisonStatus::Ok,
                 ""},
        PairCase{
            "a saturated less constrained model gives the more constrained model's test", More(),
            Changed(Changed(Changed(Less(), &MplusParts::df, "0"), &MplusParts::chiValue, "0.000*"),
                    &MplusParts::factor, "1.0000"),
            ComparisonStatus::Ok, ""}),
    test::CaseName());

TEST(OutputPair, OfOneOutputGivenAsBothModelsSaysItIsTheSameOutput) {
    const ModelOutput out = OnlyOutput(MplusText(More()));
    const ComparisonOutcome o = CompareOutputs({"metric.out", &out}, {"metric.out#1", &out});
    EXPECT_EQ(o.status, ComparisonStatus::Error);
    EXPECT_NE(o.message.find("are the same output (its line 1): a model is not compared with "
                             "itself"),
              std::string::npos)
        << o.message;
}

TEST(OutputPair, OfATypedScaledModelAndAnMlOutputIsRefusedForItsEstimators) {
    // State: an ML output (the ordinary test) and a typed model with a
    // scaling factor of 1.2, in either order. Expected: refused, never the
    // ordinary test with the untrue note that no scaling is used.
    MplusParts ml = Less();
    ml.estimator = "ML";
    ml.chiValue = "85.306";
    const ModelOutput out = OnlyOutput(MplusText(ml));
    ModelNumbers typed;
    typed.sb = "140", typed.c = "1.2", typed.df = "60";
    const Model output{"configural.out", "", {}, &out};
    const Model scaled{"sbc=140,1.2,60", "", typed, nullptr};
    const ComparisonOutcome o = Compare(scaled, output, "1", "", ComparisonOptions{});
    EXPECT_EQ(o.status, ComparisonStatus::Error);
    EXPECT_EQ(o.message, "row 1: the estimator of 'configural.out' is ML, tested without scaling, "
                         "but 'sbc=140,1.2,60' has a scaling correction factor of 1.2: both models "
                         "need the same estimator and the same robust test");
    // A typed model without scaling (c = 1) is the ordinary test's, as the output's.
    typed.c = "1";
    const ComparisonOutcome plain =
        Compare(Model{"chic", "", typed, nullptr}, output, "1", "", ComparisonOptions{});
    EXPECT_EQ(plain.status, ComparisonStatus::Ok) << plain.message;
}

TEST(OutputPair, WithDifferentDataFilesSaidToHoldTheSameDataIsComparedWithANote) {
    const ModelOutput more = OnlyOutput(MplusText(More()));
    const ModelOutput less = OnlyOutput(MplusText(Changed(Less(), &MplusParts::dataFile, "b.dat")));
    ComparisonOptions options;
    options.sameData = true;
    const ComparisonOutcome out = Compare(Model{"metric.out", "", {}, &more},
                                          Model{"configural.out", "", {}, &less}, "1", "", options);
    ASSERT_EQ(out.status, ComparisonStatus::Ok) << out.message;
    EXPECT_NE(out.Note().find("compared as one data set, as asked (--same-data)"),
              std::string::npos)
        << out.Note();
}

TEST(OutputPair, WithASaturatedLessConstrainedModelIsTheMoreConstrainedModelsOwnScaledTest) {
    // With df1 = 0, cd = c0: the statistic is model 0's scaled chi square on its df.
    const ModelOutput more = OnlyOutput(MplusText(More()));
    MplusParts saturated =
        Changed(Changed(Less(), &MplusParts::df, "0"), &MplusParts::chiValue, "0.000*");
    saturated.factor = "1.0000";
    const ModelOutput less = OnlyOutput(MplusText(saturated));
    const ComparisonOutcome out = CompareOutputs({"metric.out", &more}, {"saturated.out", &less});
    ASSERT_EQ(out.status, ComparisonStatus::Ok) << out.message;
    EXPECT_EQ(out.df, 24.0);
    EXPECT_DOUBLE_EQ(*out.scaledDifference, 95.0);
    EXPECT_EQ(out.cd, out.c0);
}

// lavaan outputs cut to what the tests need, as lavaan 0.6.14 prints MLM:
// the header, the observations (per group where `groups` are given) and the
// user model's test.
std::string LavaanMlm(const std::string& groups, const char* chi, const char* scaled,
                      const char* df, const char* factor) {
    std::string text = "lavaan 0.6.14 ended normally after 40 iterations\n\n"
                       "  Estimator                                         ML\n\n";
    text += groups.empty() ? "  Number of observations                           300\n\n"
                           : "  Number of observations per group:\n" + groups + "\n";
    text += "Model Test User Model:\n"
            "                                              Standard      Scaled\n"
            "  Test Statistic                               " +
            std::string(chi) + "       " + scaled + "\n  Degrees of freedom             " + df +
            "          " + df + "\n";
    if (factor[0] != '\0') {
        text += "  Scaling correction factor                                  " +
                std::string(factor) + "\n    Satorra-Bentler correction\n";
    }
    return text +
           "\nParameter Estimates:\n\n  Standard errors                           Robust.sem\n";
}

TEST(OutputPair, WithASaturatedLavaanModelGivesLavaansOwnTest) {
    // lavaan's lavTestLRT on such a pair: 5.3332 on 1 df, the more constrained
    // model's own scaled chi square (printed 5.333).
    const ModelOutput more = OnlyOutput(LavaanMlm("", "6.123", "5.333", "1", "1.148"));
    const ModelOutput less = OnlyOutput(LavaanMlm("", "0.000", "0.000", "0", ""));
    const ComparisonOutcome out = CompareOutputs({"one.txt", &more}, {"saturated.txt", &less});
    ASSERT_EQ(out.status, ComparisonStatus::Ok) << out.message;
    EXPECT_EQ(out.df, 1.0);
    EXPECT_LE(*out.scaledDifferenceLow, 5.3332);
    EXPECT_GE(*out.scaledDifferenceHigh, 5.3332);
}

TEST(OutputPair, WithNumberedGroupsIsCheckedForTheirSizesAndNumber) {
    const std::string three = "    1          300\n    2          300\n    3          300\n";
    const ModelOutput groups3 = OnlyOutput(LavaanMlm(three, "130.100", "125.000", "78", "1.041"));
    const ModelOutput one = OnlyOutput(LavaanMlm("", "120.200", "115.000", "24", "1.045"));
    const ComparisonOutcome against1 = CompareOutputs({"a.txt", &groups3}, {"b.txt", &one});
    EXPECT_EQ(against1.status, ComparisonStatus::Error);
    EXPECT_NE(against1.message.find("'a.txt' has 900 observations, 'b.txt' 300"), std::string::npos)
        << against1.message;
    const std::string other = "    1          250\n    2          350\n    3          300\n";
    const ModelOutput sizes = OnlyOutput(LavaanMlm(other, "120.200", "115.000", "72", "1.045"));
    const ComparisonOutcome resized = CompareOutputs({"a.txt", &groups3}, {"c.txt", &sizes});
    EXPECT_EQ(resized.status, ComparisonStatus::Error);
    EXPECT_NE(resized.message.find("groups differ in size: group 1 has 300 observations"),
              std::string::npos)
        << resized.message;
}

TEST(OutputChain, WithASaturatedConfiguralModelStartsWithIt) {
    const ModelOutput configural = OnlyOutput(LavaanMlm("", "0.000", "0.000", "0", ""));
    const ModelOutput metric = OnlyOutput(LavaanMlm("", "12.100", "10.500", "6", "1.152"));
    const ModelOutput scalar = OnlyOutput(LavaanMlm("", "30.400", "26.000", "12", "1.169"));
    std::vector<ChainEntry> entries;
    for (const auto& [name, output] :
         {std::pair{"scalar", &scalar}, std::pair{"configural", &configural},
          std::pair{"metric", &metric}}) {
        entries.push_back(
            {Model{name, std::to_string(entries.size() + 1), {}, output}, std::nullopt});
    }
    std::vector<std::string> labels;
    for (const ComparisonOutcome& outcome : CompareChain(entries)) {
        EXPECT_EQ(outcome.status, ComparisonStatus::Ok) << outcome.message;
        labels.push_back(outcome.label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"metric vs configural", "scalar vs metric"}));
}

TEST(OutputPair, OfStataLogsIsTheScaledTestOfTheirEstatGofValues) {
    const std::filesystem::path stata = OutputsFolder() / "real" / "stata";
    const std::vector<ModelOutput> baseline = ReadOutputs(FileText(
        stata / "diana-rausch__ResearchDataSexualityRelationship__log_13_Baseline_CFI-TLI.log"));
    const ModelOutput model = OnlyOutput(FileText(
        stata /
        "diana-rausch__ResearchDataSexualityRelationship__log_04_SEM_full_ML-SB_standardized.log"));
    ASSERT_GE(baseline.size(), 4u);
    const ComparisonOutcome out = CompareOutputs({"independence", &baseline[3]}, {"model", &model});
    ASSERT_EQ(out.status, ComparisonStatus::Ok) << out.message;
    EXPECT_EQ(out.df, 30.0);
    EXPECT_EQ(*out.chiDifference, 6310.301 - 185.755);
    EXPECT_NE(out.Read().find("'independence' (Stata): sb 5807.963 (line"), std::string::npos)
        << out.Read();
}

TEST(OutputPairForms, TheLogLikelihoodFormAskedForAgreesWithTheChiSquareForm) {
    const ModelOutput more = OnlyOutput(MplusText(More()));
    const ModelOutput less = OnlyOutput(MplusText(Less()));
    const ComparisonOutcome chi = CompareOutputs({"metric.out", &more}, {"configural.out", &less});
    const ComparisonOutcome ll =
        CompareOutputs({"metric.out", &more}, {"configural.out", &less}, TestForm::LogLikelihood);
    ASSERT_EQ(ll.status, ComparisonStatus::Ok) << ll.message;
    EXPECT_EQ(ll.df, 4.0) << "34 - 30 free parameters";
    EXPECT_NE(ll.Read().find("ll -3739.543 (line "), std::string::npos) << ll.Read();
    EXPECT_LE(*ll.scaledDifferenceLow, *chi.scaledDifferenceHigh);
    EXPECT_GE(*ll.scaledDifferenceHigh, *chi.scaledDifferenceLow);
}

// ---------------------------------------------------------------------------
// lavaan's own difference tests from the refits lie inside the ranges the
// printed summaries allow (TRUTH.tsv of the shared outputs: the statistic of
// lavTestLRT(method = "satorra.bentler.2001") at full precision).

struct TruthCase {
    const char* says;
    const char* more;
    const char* less;
    double statistic;
    double df;
};

class LavaansOwnTest : public ::testing::TestWithParam<TruthCase> {};

TEST_P(LavaansOwnTest, LiesInsideTheRangeOfItsPrintedDigits) {
    const TruthCase& c = GetParam();
    const ModelOutput more = OnlyOutput(FileText(OutputsFolder() / c.more));
    const ModelOutput less = OnlyOutput(FileText(OutputsFolder() / c.less));
    const ComparisonOutcome out = CompareOutputs({c.more, &more}, {c.less, &less});
    ASSERT_EQ(out.status, ComparisonStatus::Ok) << out.message;
    EXPECT_EQ(out.df, c.df);
    ASSERT_TRUE(out.scaledDifferenceLow && out.scaledDifferenceHigh);
    EXPECT_LE(*out.scaledDifferenceLow, c.statistic);
    EXPECT_GE(*out.scaledDifferenceHigh, c.statistic);
    EXPECT_EQ(out.Note(), "") << "no warning for outputs that belong together";
}

INSTANTIATE_TEST_SUITE_P(
    Truth, LavaansOwnTest,
    ::testing::Values(TruthCase{"equal loadings against free ones under MLR", "hs-equal-MLR.txt",
                                "hs-free-MLR.txt", 9.07937221542616, 3},
                      TruthCase{"metric against configural in two schools under MLM",
                                "school-metric-MLM.txt", "school-configural-MLM.txt",
                                7.13591201236445, 6},
                      // saturated/TRUTH.tsv: a saturated MLR model names no robust test,
                      // only its sandwich standard errors, and its short print neither.
                      TruthCase{"equal loadings against a saturated model under MLR",
                                "saturated/equal-MLR-summary.txt", "saturated/free-MLR-summary.txt",
                                3.89594228106769, 2},
                      TruthCase{"the same under MLR as the short print shows them",
                                "saturated/equal-MLR-print.txt", "saturated/free-MLR-print.txt",
                                3.89594228106769, 2},
                      TruthCase{"equal loadings against a saturated model under MLM",
                                "saturated/equal-MLM-summary.txt", "saturated/free-MLM-summary.txt",
                                3.87449964154624, 2},
                      TruthCase{"the same under MLM as the short print shows them",
                                "saturated/equal-MLM-print.txt", "saturated/free-MLM-print.txt",
                                3.87449964154624, 2}),
    test::CaseName());

struct SharedTruth {
    const char* says;
    const char* more;
    const char* less;
    double statistic; // TRUTH.tsv
    double df;
};

class SharedTruthRow : public ::testing::TestWithParam<SharedTruth> {};

TEST_P(SharedTruthRow, LiesInsideTheRangeOfThePrintedSummaries) {
    const std::filesystem::path folder = OutputsFolder() / "real" / "lavaan";
    const SharedTruth& c = GetParam();
    const std::string truth = FileText(folder / "TRUTH.tsv");
    std::ostringstream row;
    row.precision(15);
    row << c.more << '\t' << c.less << '\t';
    EXPECT_NE(truth.find(row.str()), std::string::npos) << "a row of TRUTH.tsv";
    const ModelOutput more = OnlyOutput(FileText(folder / c.more));
    const ModelOutput less = OnlyOutput(FileText(folder / c.less));
    const ComparisonOutcome out = CompareOutputs({c.more, &more}, {c.less, &less});
    ASSERT_EQ(out.status, ComparisonStatus::Ok) << out.message;
    EXPECT_EQ(out.df, c.df);
    EXPECT_LE(*out.scaledDifferenceLow, c.statistic);
    EXPECT_GE(*out.scaledDifferenceHigh, c.statistic);
}

INSTANTIATE_TEST_SUITE_P(
    Real, SharedTruthRow,
    ::testing::Values(SharedTruth{"equal against free loadings, MLM", "hs-equal-MLM.txt",
                                  "hs-free-MLM.txt", 13.2730506894637, 3},
                      SharedTruth{"equal against free loadings, MLR", "hs-equal-MLR.txt",
                                  "hs-free-MLR.txt", 9.07937221542616, 3},
                      SharedTruth{"metric against configural", "school-metric-MLM.txt",
                                  "school-configural-MLM.txt", 7.13591201236445, 6},
                      SharedTruth{"scalar against metric", "school-scalar-MLM.txt",
                                  "school-metric-MLM.txt", 54.9339834651736, 6}),
    test::CaseName());

// ---------------------------------------------------------------------------
// One chain: sorted least constrained first, broken where a model cannot be read.

ChainEntry Typed(const char* row, const char* name, const ModelNumbers& numbers) {
    return {Model{name, row, numbers, nullptr}, std::nullopt};
}

ChainEntry Unreadable(const char* row) {
    return {Model{"", row, {}, nullptr}, Refusal(std::string("row ") + row + ": a bad quote")};
}

struct ChainCase {
    const char* says;
    std::vector<ChainEntry> entries;
    std::vector<std::string> rows;   // each outcome's row, in order
    std::vector<std::string> labels; // each outcome's label
};

class Chains : public ::testing::TestWithParam<ChainCase> {};

TEST_P(Chains, CompareEachModelWithTheOneBeforeItLeastConstrainedFirst) {
    const ChainCase& c = GetParam();
    std::vector<std::string> rows, labels;
    for (const ComparisonOutcome& outcome : CompareChain(c.entries)) {
        rows.push_back(outcome.row);
        labels.push_back(outcome.label);
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(labels, c.labels);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, Chains,
    ::testing::Values(
        ChainCase{"an invariance table given out of order reads configural, metric, scalar",
                  {Typed("2", "scalar", Numbers("sb", "120.5", "150.2", "70")),
                   Typed("3", "configural", Numbers("sb", "80.1", "99.9", "48")),
                   Typed("4", "metric", Numbers("sb", "95.2", "118.7", "60"))},
                  {"4>3", "2>4"},
                  {"metric vs configural", "scalar vs metric"}},
        ChainCase{"log-likelihood forms follow, most free parameters first",
                  {Typed("2", "a", Numbers("ll", "-2606", "1.450", "39")),
                   Typed("3", "b", Numbers("ll", "-2583", "1.546", "47"))},
                  {"2>3"},
                  {"a vs b"}},
        ChainCase{"a model that cannot be read breaks the chain where it stands",
                  {Typed("2", "", Numbers("sb", "80.1", "99.9", "48")),
                   Typed("3", "", Numbers("sb", "95.2", "118.7", "60")), Unreadable("4"),
                   Typed("5", "", Numbers("sb", "120.5", "150.2", "70")),
                   Typed("6", "", Numbers("sb", "140.3", "175.9", "82"))},
                  {"3>2", "4", "6>5"},
                  {"row 3 vs row 2", "", "row 6 vs row 5"}},
        ChainCase{"a model whose numbers cannot be read breaks it too",
                  {Typed("2", "", Numbers("sb", "80.1", "99.9", "48")),
                   Typed("3", "bad", Numbers("sb", "x", "118.7", "60")),
                   Typed("4", "", Numbers("sb", "120.5", "150.2", "70"))},
                  {"3"},
                  {"bad"}},
        ChainCase{"one model has nothing to compare",
                  {Typed("2", "only", Numbers("sb", "80.1", "99.9", "48"))},
                  {"2"},
                  {"only"}}),
    test::CaseName());

TEST(Chains, TheMessageOfAnUnreadableModelSaysThatTheChainBreaksThere) {
    const std::vector<ComparisonOutcome> outcomes =
        CompareChain({Typed("2", "", Numbers("sb", "80.1", "99.9", "48")), Unreadable("3")});
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].message,
              "row 3: a bad quote (the chain breaks here: no comparison across this row)");
}

} // namespace
} // namespace torquel
