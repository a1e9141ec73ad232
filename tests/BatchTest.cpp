// torquel-cli's research commands: every input form, the strictly positive
// test, pairs and chains from CSV, bad rows.
#include "cli/CliRun.h"
#include "cli/ResearchCommands.h"
#include "research/ChainSorter.h"
#include "research/Comparison.h"
#include "research/Numbers.h"
#include "research/OutcomeWriter.h"
#include "research/ShownText.h"
#include "stats/ScaledDifference.h"
#include "stats/UpperTail.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <system_error>

namespace torquel {
namespace {

ModelFields Model(const char* form, const char* a, const char* b, const char* c) {
    ModelFields f;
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

ComparisonOutcome ComparePair(const ModelFields& more, const ModelFields& less,
                              std::optional<std::string> c10 = std::nullopt) {
    ComparisonInput input;
    input.row = "2";
    input.more = more;
    input.less = less;
    input.c10 = c10;
    return Compare(input);
}

TEST(Compare, LogLikelihoodFormGivesTheMplusStyleExample) {
    // L0 -2606, c0 1.450, p0 39; L1 -2583, c1 1.546, p1 47.
    const ComparisonOutcome o =
        ComparePair(Model("ll", "-2606", "1.450", "39"), Model("ll", "-2583", "1.546", "47"));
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
        ScaledDifferenceTest(ModelValues{40, 50, 10, 20, 24, 8}, NoConsolePause());
    const ComparisonOutcome o = ComparePair(Model(c.moreForm, c.moreA, c.moreB, "10"),
                                            Model(c.lessForm, c.lessA, c.lessB, "8"));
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
        ComparePair(Model("sbc", "10", "1.5", "2"), Model("sbc", "3", "4", "1"));
    const ScaledDifferenceResult worksheet =
        ScaledDifferenceTest(ModelValues{10, 15, 2, 3, 12, 1}, NoConsolePause());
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
        ComparePair(Model("sb", "40", "50", "10"), Model("sb", "20", "24", "8"), "1.22");
    ASSERT_EQ(o.status, ComparisonStatus::Ok);
    EXPECT_NEAR(*o.cd10, 1.37, 1e-15);
    EXPECT_NEAR(*o.scaledDifference10, 26.0 / 1.37, 1e-12);
    EXPECT_NEAR(*o.p10, std::exp(-26.0 / 1.37 / 2), 1e-9) << "2 df: the tail is exp(-x/2)";
    EXPECT_TRUE(o.p.has_value());
}

struct BadCase {
    const char* says;
    ModelFields more;
    ModelFields less;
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
        BadCase{"a value that is not a number", Model("sb", "4O", "50", "10"),
                Model("sb", "20", "24", "8"), std::nullopt, "row 2, sb0: not a number: '4O'"},
        BadCase{"a df that is not whole", Model("sb", "40", "50", "10"),
                Model("sb", "20", "24", "7.5"), std::nullopt,
                "row 2, df1: must be a whole number from 1 to below 2^63"},
        BadCase{"a chi square that is not positive", Model("chic", "0", "1.2", "10"),
                Model("sb", "20", "24", "8"), std::nullopt, "row 2, chi0: must be positive"},
        BadCase{"a negative scaling factor", Model("sbc", "40", "-1", "10"),
                Model("sb", "20", "24", "8"), std::nullopt, "row 2, c0: must be positive"},
        BadCase{"models in the wrong order", Model("sb", "20", "24", "8"),
                Model("sb", "40", "50", "10"), std::nullopt,
                "row 2: chi0 must be greater than chi1 (the more constrained model fits worse)"},
        BadCase{"equal dfs", Model("sb", "40", "50", "8"), Model("sb", "20", "24", "8"),
                std::nullopt,
                "row 2: both models have 8 df: they are not nested, so there is no difference to "
                "test"},
        BadCase{"a smaller df for the more constrained model", Model("sb", "40", "50", "7"),
                Model("sb", "20", "24", "8"), std::nullopt, "row 2: df0 must be greater than df1"},
        BadCase{"three of sb, chi and c", ModelFields{"40", "50", "1.25", "10", {}, {}},
                Model("sb", "20", "24", "8"), std::nullopt,
                "row 2, model 0: give two of sb0, chi0 and c0 with df0, or ll0, c0 and p0"},
        BadCase{"a log-likelihood against a chi square", Model("ll", "-2606", "1.45", "39"),
                Model("sb", "20", "24", "8"), std::nullopt,
                "row 2: both models need chi-square forms, or both log-likelihoods"},
        BadCase{"log-likelihoods in the wrong order", Model("ll", "-2583", "1.546", "47"),
                Model("ll", "-2606", "1.45", "39"), std::nullopt,
                "row 2: p0 must be smaller than p1 (the more constrained model has fewer free "
                "parameters)"},
        BadCase{"c10 with log-likelihoods", Model("ll", "-2606", "1.45", "39"),
                Model("ll", "-2583", "1.546", "47"), std::string("1.5"),
                "row 2: c10 needs chi-square forms (the dfs of both models)"},
        BadCase{"a zero scaling factor of the difference", Model("sb", "10", "15", "2"),
                Model("sb", "4", "12", "1"), std::nullopt,
                "row 2: cd is zero: the models' scaling does not differ, no test is possible"},
        BadCase{"a cd that is zero in decimals but not in binary", Model("chic", "50", "1.1", "10"),
                Model("chic", "24", "2.75", "4"), std::nullopt,
                "row 2: cd is zero: the models' scaling does not differ, no test is possible"},
        BadCase{"another such cd", Model("chic", "500", "1.15", "2"),
                Model("chic", "100", "2.30", "1"), std::nullopt,
                "row 2: cd is zero: the models' scaling does not differ, no test is possible"},
        BadCase{"a strictly positive test whose cd10 is zero", Model("sb", "40", "50", "10"),
                Model("sb", "20", "24", "8"), "1.5625",
                "row 2: strictly positive test: cd is zero: the models' scaling does not "
                "differ, no test is possible"},
        BadCase{"blanks inside a number", Model("sb", "40 41", "50", "10"),
                Model("sb", "20", "24", "8"), std::nullopt, "row 2, sb0: not a number: '40 41'"},
        BadCase{"a lone point as a log-likelihood", Model("ll", ".", "1.2", "3"),
                Model("ll", "-2", "1.2", "5"), std::nullopt, "row 2, ll0: not a number: '.'"},
        BadCase{"a lone minus as a log-likelihood", Model("ll", "-", "1.2", "3"),
                Model("ll", "-2", "1.2", "5"), std::nullopt, "row 2, ll0: not a number: '-'"},
        BadCase{"a number beyond the doubles", Model("sb", "1e400", "50", "10"),
                Model("sb", "20", "24", "8"), std::nullopt, "row 2, sb0: out of range: '1e400'"}),
    test::CaseName());

struct BatchRun {
    int status = -1;
    std::string out;
    std::string errors;

    // The output's lines after its header.
    std::vector<std::string> Rows() const {
        std::istringstream lines(out);
        std::vector<std::string> rows;
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            rows.push_back(line);
        }
        return rows;
    }
};

BatchRun Batch(const std::string& csv, const std::vector<std::string>& options = {}) {
    std::istringstream in(csv);
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> args = {"batch", "-"};
    args.insert(args.end(), options.begin(), options.end());
    BatchRun run;
    run.status = RunCli(args, ".", in, out, err);
    run.out = out.str();
    run.errors = err.str();
    return run;
}

TEST(BatchCsv, BadRowsReportTheirNumberAndTheOthersStillCompute) {
    const BatchRun run = Batch("label,sb0,chi0,df0,sb1,c1,df1\n"
                               "\"first, with a comma\",40,50,10,20,1.2,8\n"
                               "broken,40,50,ten,20,1.2,8\n"
                               "\n"
                               "last,10,15,2,3,4,1\n");
    EXPECT_EQ(run.status, 1) << "a failed row sets the exit status";
    EXPECT_EQ(run.errors, "torquel-cli: row 3, df0: not a number: 'ten'\n");
    const std::string header = run.out.substr(0, run.out.find('\n'));
    const std::vector<std::string> rows = run.Rows();
    ASSERT_EQ(rows.size(), 3u);
    const std::string &first = rows[0], &broken = rows[1], &last = rows[2];
    EXPECT_EQ(header, "row,label,status,c0,c1,cd,cd10,chi_difference,scaled_difference,df,p,"
                      "p_unscaled,scaled_difference_10,p_10,message,scaled_difference_low,"
                      "scaled_difference_high,p_low,p_high,note,read");
    EXPECT_TRUE(first.starts_with("2,\"first, with a comma\",ok,1.25,1.2,1.45,,26,"
                                  "17.9310344827586,2,0.0001277395361068,2.260329406981e-06,"
                                  ",,,"))
        << first;
    EXPECT_EQ(broken, "3,broken,error,,,,,,,,,,,,\"row 3, df0: not a number: 'ten'\",,,,,,");
    EXPECT_TRUE(
        last.starts_with("5,last,negative statistic,1.5,4,-1,,3,-3,1,,0.08326451666355,,,"))
        << last;
}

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
                const ComparisonOutcome o = ComparePair(Model("chic", "500", c0, df0.c_str()),
                                                        Model("chic", "100", c1, df1.c_str()));
                ASSERT_EQ(o.status, ComparisonStatus::Error)
                    << c0 << " " << df0 << " " << c1 << " " << df1;
                ASSERT_NE(o.message.find("cd is zero"), std::string::npos) << o.message;
                ++rows;
            }
        }
    }
    EXPECT_GT(rows, 1000);
}

struct Tail {
    const char* says;
    double df;
    double statistic;
    double reference;         // mpmath 1.2 at 50 digits: gammainc(df/2, x/2, inf, regularized=True)
    double tolerance = 1e-13; // relative
};

class UpperTailAccuracy : public ::testing::TestWithParam<Tail> {};

TEST_P(UpperTailAccuracy, IsWithinItsToleranceOfTheReference) {
    const Tail& t = GetParam();
    const std::optional<double> p = ChiSquareUpperTail(t.statistic, t.df);
    ASSERT_TRUE(p.has_value()) << t.says;
    EXPECT_LE(std::fabs(*p - t.reference), t.tolerance * t.reference) << t.says;
}

INSTANTIATE_TEST_SUITE_P(
    DfOneToTenMillion, UpperTailAccuracy,
    ::testing::Values(
        Tail{"the 5% point at 1 df", 1.0, 3.841458820694124, 5.0000000000000057435e-2},
        Tail{"a tiny statistic at 1 df", 1.0, 1e-10, 9.9999202115439210433e-1},
        Tail{"the worked example", 2.0, 17.93103448275862, 1.2773953610683966823e-4},
        Tail{"4 at 4 df", 4.0, 4.0, 4.0600584970983807568e-1},
        Tail{"far below the mean at 10 df", 10.0, 0.5, 9.9999338828943896575e-1},
        Tail{"far above the mean at 10 df", 10.0, 100.0, 5.4497019829205293351e-17},
        Tail{"at the mean of 30 df", 30.0, 30.0, 4.6565370894400963158e-1},
        Tail{"p near 1e-228 at 100 df", 100.0, 1400.0, 4.4774296035997467233e-228},
        Tail{"p near 1e-300 at 1 df", 1.0, 1370.0, 6.9429373646432677358e-300},
        Tail{"at the mean of 1000 df", 1000.0, 1000.0, 4.9405285382923964195e-1},
        Tail{"upper tail at 1000 df", 1000.0, 1200.0, 1.2255942330622904168e-5},
        Tail{"at the mean of 100000 df", 100000.0, 100000.0, 4.9940529189520668861e-1},
        Tail{"one percent above at 100000 df", 100000.0, 101000.0, 1.2868840377233669864e-2},
        Tail{"at the mean of a million df", 1000000.0, 1000000.0, 4.9981193680339449952e-1},
        Tail{"upper tail at ten million df", 10000000.0, 10010000.0, 1.2693185164478449248e-2},
        Tail{"lower side at ten million df", 10000000.0, 9990000.0, 9.8734586811422448241e-1},
        Tail{"deep in the tail at ten million df", 10000000.0, 10101476.339976586,
             1.555048053318899644961644e-113, 5e-13}),
    test::CaseName());

TEST(UpperTail, AHugeStatisticGivesZeroATinyOneOneAndNonsenseGivesNothing) {
    EXPECT_EQ(ChiSquareUpperTail(1e155, 2.0), 0.0);
    // Far below the mean of many df the lower tail is under 1e-300: p is 1.
    EXPECT_EQ(ChiSquareUpperTail(2e-10, 3510.0), 1.0);
    EXPECT_EQ(ChiSquareUpperTail(1e-300, 1e7), 1.0);
    EXPECT_EQ(ChiSquareUpperTail(1.0, 4000.0), 1.0);
    EXPECT_FALSE(ChiSquareUpperTail(0.0, 2.0).has_value());
    EXPECT_FALSE(ChiSquareUpperTail(5.0, 0.0).has_value());
}

struct NumberText {
    const char* says;
    const char* text;
    std::optional<double> value; // empty: rejected
};

class StrictNumbers : public ::testing::TestWithParam<NumberText> {};

TEST_P(StrictNumbers, FollowOneGrammarAndReadCorrectlyRounded) {
    const NumberText& n = GetParam();
    std::string problem;
    const std::optional<double> value = ReadNumber(n.text, problem);
    EXPECT_EQ(value, n.value) << n.says;
    EXPECT_EQ(problem.empty(), n.value.has_value()) << n.says << ": " << problem;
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
        std::string problem;
        EXPECT_EQ(ReadNumber(WriteNumber(value), problem), value) << WriteNumber(value);
    }
}

struct DigitsCase {
    const char* says;
    std::vector<std::string> options;
    // The comparison's CSV row from its status on; "?" passes any field. The
    // references: Python's correctly rounded double arithmetic, and for df 4
    // the closed form Q(2, x/2) = exp(-x/2) (1 + x/2), printed with %.15g,
    // repr and %.4g. (cd's last bits come from the extended-precision
    // products, which Python's doubles do not carry.)
    const char* row;
};

class SignificantDigits : public ::testing::TestWithParam<DigitsCase> {};

std::vector<std::string> CsvCells(const std::string& row) {
    std::vector<std::string> cells;
    std::istringstream in(row);
    for (std::string cell; std::getline(in, cell, ',');) {
        cells.push_back(cell);
    }
    return cells;
}

TEST_P(SignificantDigits, RoundTheNumbersWritten) {
    // chi 97.546 and 85.306 differ by 12.240000000000009 in double.
    const BatchRun run = Batch("label,sb0,chi0,df0,sb1,chi1,df1\n"
                               "r,87.132,97.546,24,81.921,85.306,20\n",
                               GetParam().options);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.Rows().size(), 1u);
    const std::string row = run.Rows()[0];
    std::vector<std::string> got = CsvCells(row.substr(row.find("ok")));
    const std::vector<std::string> expected = CsvCells(GetParam().row);
    ASSERT_GE(got.size(), expected.size()) << row;
    got.resize(expected.size()); // the digits' range is checked on its own
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (expected[i] != "?") {
            EXPECT_EQ(got[i], expected[i]) << "field " << i << " of " << row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    FifteenByDefault, SignificantDigits,
    ::testing::Values(DigitsCase{"fifteen digits by default",
                                 {},
                                 "ok,1.11951980902539,1.0413202963831,1.51051737223682,,12.24,"
                                 "8.10318386598538,4,0.0878707314636,0.01565300645686,,,"},
                      DigitsCase{"seventeen for the shortest text that reads back, but no "
                                 "more than the thirteen a probability's accuracy stands behind",
                                 {"--digits", "17"},
                                 "ok,1.1195198090253868,1.0413202963831008,?,,12.240000000000009,"
                                 "8.103183865985379,4,0.0878707314636,0.01565300645686,,,"},
                      DigitsCase{"four digits",
                                 {"--digits=4"},
                                 "ok,1.12,1.041,1.511,,12.24,8.103,4,0.08787,0.01565,,,"}),
    test::CaseName());

TEST(BatchCsv, UnknownColumnsAndEmptyFilesAreUsageErrors) {
    BatchRun run = Batch("label,sb0,chisq0\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "torquel-cli batch: unknown column 'chisq0' in the first line\n");
    run = Batch("");
    EXPECT_EQ(run.status, 2);
}

TEST(BatchCsv, JsonHasOneObjectPerComparisonWithNullsForMissingValues) {
    const BatchRun run = Batch("sb0,chi0,df0,sb1,chi1,df1\n40,50,10,20,24,8\n10,15,2,3,12,1\n",
                               {"--format", "json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("[\n {\"row\": \"2\", \"label\": \"\", \"status\": \"ok\", "
                                    "\"c0\": 1.25,"))
        << run.out;
    EXPECT_NE(run.out.find("\"status\": \"negative statistic\""), std::string::npos);
    EXPECT_NE(run.out.find("\"p\": null"), std::string::npos);
    EXPECT_TRUE(run.out.ends_with("}\n]\n"));
}

TEST(BatchChain, FourModelsComeOutAsAnInvarianceTableReadsLeastConstrainedFirst) {
    // An invariance sequence given run.out of order: strict, configural, scalar, metric.
    const BatchRun run = Batch("label,sb,chi,df\n"
                               "strict,140.3,175.9,82\n"
                               "configural,80.1,99.9,48\n"
                               "scalar,120.5,150.2,70\n"
                               "metric,95.2,118.7,60\n",
                               {"--chain"});
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> pairs;
    for (const std::string& line : run.Rows()) {
        pairs.push_back(line.substr(0, line.find(",ok,")));
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"5>3,metric vs configural", "4>5,scalar vs metric",
                                               "2>4,strict vs scalar"}));
    // Each comparison is the pair's own test.
    const ComparisonOutcome direct =
        ComparePair(Model("sb", "140.3", "175.9", "82"), Model("sb", "120.5", "150.2", "70"));
    std::ostringstream expected;
    OutcomeWriter writer(OutputFormat::Csv, expected);
    writer.Write(direct);
    const std::string directRow = expected.str().substr(expected.str().find('\n') + 1);
    EXPECT_NE(run.out.find(directRow.substr(directRow.find(",ok,"))), std::string::npos);
}

TEST(BatchChain, AnUnreadableModelBreaksTheChainWhereItStands) {
    // configural and metric, then a row that cannot be read, then scalar and strict:
    // two chains, and no comparison of scalar with metric across the gap.
    const BatchRun run = Batch("label,sb,chi,df\n"
                               "configural,80.1,99.9,48\n"
                               "metric,95.2,118.7,60\n"
                               "broken,x,1,2\n"
                               "scalar,120.5,150.2,70\n"
                               "strict,140.3,175.9,82\n",
                               {"--chain"});
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> rows;
    for (const std::string& line : run.Rows()) {
        rows.push_back(line.substr(0, line.find(',', line.find(',') + 1)));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"3>2,metric vs configural", "4,broken",
                                              "6>5,strict vs scalar"}));
    EXPECT_NE(run.out.find("the chain breaks here"), std::string::npos) << run.out;
    // A factor beyond the doubles (1e300 / 1e-300) breaks it the same way.
    const BatchRun overflow = Batch("label,sb,chi,df\nhuge,1e-300,1e300,5\n"
                                    "metric,95.2,118.7,60\nconfigural,80.1,99.9,48\n",
                                    {"--chain"});
    EXPECT_EQ(overflow.status, 1);
    EXPECT_NE(overflow.errors.find("row 2: Floating point overflow. (the chain breaks here"),
              std::string::npos)
        << overflow.errors;
    EXPECT_NE(overflow.out.find("\n3>4,metric vs configural,ok,"), std::string::npos);
}

TEST(ChainSorter, GivesTheSameOrderFromRunsOnDiskAsInMemoryAndLeavesNoFiles) {
    // Thirty models with dfs in a scrambled order and two rows that cannot be
    // read: three stretches, each sorted, each unreadable row closing one.
    std::vector<ChainModel> models;
    for (int i = 0; i < 30; ++i) {
        ChainModel m;
        m.row = std::to_string(i + 2);
        m.label = "m" + std::to_string(i);
        const int df = 10 + (i * 17) % 30;
        m.cells = {std::to_string(50 + df),
                   std::to_string(60 + df),
                   std::nullopt,
                   std::to_string(df),
                   std::nullopt,
                   std::nullopt};
        if (i == 9 || i == 20) {
            m.unreadable = "cannot be read";
        }
        models.push_back(m);
    }
    const auto order = [&](std::size_t inMemory) {
        ChainSorter sorter(inMemory);
        for (const ChainModel& m : models) {
            sorter.Add(m);
        }
        std::vector<std::string> rows;
        sorter.Drain([&](const ChainModel& m) {
            rows.push_back(m.row);
            return true;
        });
        return rows;
    };
    const auto runFiles = [] {
        std::size_t count = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
            count += entry.path().filename().string().starts_with("torquel-chain-") ? 1 : 0;
        }
        return count;
    };
    const std::size_t before = runFiles();
    const std::vector<std::string> inMemory = order(1000);
    EXPECT_EQ(order(4), inMemory) << "eight runs merged";
    EXPECT_EQ(order(1), inMemory) << "a run a model";
    EXPECT_EQ(runFiles(), before);
    // The first stretch (rows 2 to 11) sorted by df, then row 11 that closes it.
    const std::vector<std::string> first(inMemory.begin(), inMemory.begin() + 10);
    EXPECT_EQ(first,
              (std::vector<std::string>{"2", "4", "6", "8", "10", "3", "5", "7", "9", "11"}));
}

TEST(BatchChain, OneModelOrEqualDfsHaveNothingToCompare) {
    BatchRun run = Batch("label,sb,chi,df\nalone,40,50,10\n", {"--chain"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "torquel-cli: row 2: a chain needs two models or more; there is nothing to "
              "compare\n");
    run = Batch("label,sb,chi,df\nA,40,50,10\nB,20,24,10\n", {"--chain"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("they are not nested"), std::string::npos) << run.errors;
}

struct CsvCase {
    const char* says;
    const char* csv;
    int status;
    const char* expected; // in the output, or in the errors for a file-level problem
};

class CsvFiles : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvFiles, AreReadStrictlyRowByRow) {
    const CsvCase& c = GetParam();
    const BatchRun run = Batch(c.csv);
    EXPECT_EQ(run.status, c.status) << c.says << "\n" << run.errors;
    EXPECT_NE((run.out + run.errors).find(c.expected), std::string::npos) << c.says << "\n"
                                                                          << run.out << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CsvFiles,
    ::testing::Values(
        CsvCase{"a column named twice is an error of the first line",
                "sb0,chi0,df0,sb1,chi1,df1,SB0\n", 2,
                "torquel-cli batch: column 'sb0' is named twice in the first line"},
        CsvCase{"an unterminated quote is that row's error and the next row is read",
                "label,sb0,chi0,df0,sb1,chi1,df1\n\"open,40,50,10,20,24,8\nnext,40,50,10,20,24,8\n",
                1, "3,next,ok,"},
        CsvCase{"the unterminated quote says so", "label,sb0,chi0,df0,sb1,chi1,df1\n\"open,1\n", 1,
                "row 2: field 1 opens a quote that the line does not close"},
        CsvCase{"a quote inside an unquoted value is an error",
                "label,sb0,chi0,df0,sb1,chi1,df1\nab\"c,40,50,10,20,24,8\n", 1,
                "row 2: field 1 has a quote inside an unquoted value"},
        CsvCase{"text after a closing quote is an error",
                "label,sb0,chi0,df0,sb1,chi1,df1\n\"ab\"c,40,50,10,20,24,8\n", 1,
                "row 2: field 1 has text after its closing quote"},
        CsvCase{"a doubled quote inside quotes is one quote",
                "label,sb0,chi0,df0,sb1,chi1,df1\n\"say \"\"hi\"\"\",40,50,10,20,24,8\n", 0,
                "2,\"say \"\"hi\"\"\",ok,"},
        CsvCase{"a spreadsheet's trailing commas are accepted",
                "sb0,chi0,df0,sb1,chi1,df1,,\n40,50,10,20,24,8,,\n", 0, "2,,ok,"},
        CsvCase{"a filled cell past the named columns is an error",
                "sb0,chi0,df0,sb1,chi1,df1\n40,50,10,20,24,8,9\n", 1,
                "row 2: more cells than the first line names columns"},
        CsvCase{"rows count physical lines, blank ones included",
                "sb0,chi0,df0,sb1,chi1,df1\r\n\r\n,,,,,\r\n40,50,10,20,24,8\r\n", 0, "\n4,,ok,"},
        CsvCase{"a last line without a line end is read",
                "sb0,chi0,df0,sb1,chi1,df1\n40,50,10,20,24,8", 0, "2,,ok,"},
        CsvCase{"a nameless column in the middle is an error of the first line", "sb0,,df0\n", 2,
                "column 2 of the first line has no name"}),
    test::CaseName());

TEST(BatchCsv, ALineOverOneMebibyteIsAnErrorRowAndTheNextIsRead) {
    // Just over the limit, half as much again, and three times as long.
    for (const std::size_t length :
         {kLongestCsvLine + 1, kLongestCsvLine * 3 / 2, 3 * kLongestCsvLine}) {
        std::string csv = "label,sb0,chi0,df0,sb1,chi1,df1\n";
        const std::string cells = ",40,50,10,20,24,8";
        csv += std::string(length - cells.size(), 'x') + cells + "\n";
        csv += "next,40,50,10,20,24,8\n";
        const BatchRun run = Batch(csv);
        EXPECT_EQ(run.status, 1) << length;
        EXPECT_EQ(run.errors, "torquel-cli: row 2: the line is longer than 1 MiB\n") << length;
        EXPECT_NE(run.out.find("\n3,next,ok,"), std::string::npos) << length;
    }
    // A line of exactly 1 MiB is read.
    const std::string cells = "40,50,10,20,24,8";
    const BatchRun whole =
        Batch("label,sb0,chi0,df0,sb1,chi1,df1\n" +
              std::string(kLongestCsvLine - cells.size() - 1, 'x') + "," + cells + "\n");
    EXPECT_EQ(whole.status, 0) << whole.errors;
}

// Serves its text, then fails as a disk does: a read that asks for more than
// is left gets the system's I/O error, and what it had read is lost with it,
// as with the standard library's file buffer.
class FailingAfter : public std::streambuf {
public:
    explicit FailingAfter(std::string text) : text_(std::move(text)) {}

protected:
    std::streamsize xsgetn(char* into, std::streamsize wanted) override {
        const auto asked = static_cast<std::size_t>(wanted);
        const std::size_t n = std::min(asked, text_.size() - at_);
        std::copy_n(text_.data() + at_, n, into);
        at_ += n;
        if (n < asked) {
            throw std::ios_base::failure("read", std::error_code(EIO, std::generic_category()));
        }
        return wanted;
    }
    int_type underflow() override {
        throw std::ios_base::failure("read", std::error_code(EIO, std::generic_category()));
    }

private:
    std::string text_;
    std::size_t at_ = 0;
};

// The reader's first block.
constexpr std::size_t kFirstBlock = std::size_t{1} << 16;

// A header and whole rows, then `last` cut to fill the first block exactly.
std::string FirstBlockEndingWith(const std::string& last) {
    std::string text = "label,sb0,chi0,df0,sb1,chi1,df1\n";
    while (text.size() + 23 + last.size() <= kFirstBlock) {
        text += "whole,40,50,10,20,24,8\n"; // 23 bytes
    }
    text += std::string(kFirstBlock - text.size() - last.size(), ' ') + last;
    return text;
}

struct FailingRead {
    const char* says;
    std::string text; // what the reads deliver before the error
    int status;
    std::vector<std::string> errors; // standard error's lines; {last}: the last line's number
};

class ReadErrors : public ::testing::TestWithParam<FailingRead> {};

TEST_P(ReadErrors, NeverComputeALineNotReadWholeAndGiveTheSystemsReason) {
    FailingAfter source(GetParam().text);
    std::istream in(&source);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCli({"batch", "-"}, ".", in, out, err), GetParam().status);
    const std::string& text = GetParam().text;
    const auto last =
        std::count(text.begin(), text.end(), '\n') + (text.empty() || text.back() == '\n' ? 0 : 1);
    std::vector<std::string> expected = GetParam().errors;
    for (std::string& line : expected) {
        if (const std::size_t at = line.find("{last}"); at != std::string::npos) {
            line.replace(at, 6, std::to_string(last));
        }
    }
    std::vector<std::string> errors;
    std::istringstream lines(err.str());
    for (std::string line; std::getline(lines, line);) {
        errors.push_back(line);
    }
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(out.str().find(",rxxxx005955,ok"), std::string::npos) << "a cut-off line computed";
}

INSTANTIATE_TEST_SUITE_P(
    CutOffAnywhere, ReadErrors,
    ::testing::Values(
        FailingRead{
            "an error in the middle of a line makes it an error row",
            FirstBlockEndingWith("rxxxx005955,40,50,10,20,8,24.999"),
            1,
            {"torquel-cli: row {last}: the line could not be read whole: Input/output error",
             "torquel-cli batch: the file could not be read to its end (line {last}): "
             "Input/output error"}},
        FailingRead{"an error between two lines ends the rows read whole",
                    FirstBlockEndingWith(",40,50,10,20,24,8\n"),
                    1,
                    {"torquel-cli batch: the file could not be read to its end (line {last}): "
                     "Input/output error"}},
        FailingRead{"an error at the first byte names the reason, not an empty file",
                    "",
                    2,
                    {"torquel-cli batch: the file could not be read: Input/output error"}},
        FailingRead{"an error inside the first line names the reason",
                    "label,sb0",
                    2,
                    {"torquel-cli batch: the file could not be read: Input/output error"}}),
    test::CaseName());

TEST(BatchCsv, AFileThatCannotBeReadNamesTheSystemsReason) {
    std::istringstream in;
    for (const auto& [path, reason] : std::vector<std::pair<std::string, std::string>>{
             {"/no/such/file.csv", "No such file or directory"}, {"/tmp", "Is a directory"}}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunCli({"batch", path}, ".", in, out, err), 2);
        EXPECT_EQ(err.str(), "torquel-cli batch: cannot read " + path + ": " + reason + "\n");
    }
}

TEST(BatchJson, IsValidUtf8WhateverBytesTheLabelsHold) {
    const BatchRun run = Batch("label,sb0,chi0,df0,sb1,chi1,df1\n"
                               "caf\xC3\xA9 \xFF\xC0\x80 \x01,40,50,10,20,24,8\n",
                               {"--format", "json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(
        run.out.find("\"label\": \"caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \\u0001\""),
        std::string::npos)
        << run.out;
    EXPECT_EQ(ValidUtf8(run.out), run.out);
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

TEST(CompareCommand, ATinyStatisticOnManyDfHasProbabilityOne) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCli({"compare", "sb=4000.0000000004,5000.0000000005,9000", "sb=4000,5000,5000",
                      "--format", "csv"},
                     ".", in, out, err),
              0)
        << err.str();
    // df 4000, p 1 and the unscaled test's p 1, status ok.
    EXPECT_NE(out.str().find(",4000,1,1,"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("1,,ok,"), std::string::npos) << out.str();
}

struct BadCompare {
    const char* says;
    std::vector<std::string> args;
    const char* firstLine; // of standard error; the usage follows
};

class CompareUsage : public ::testing::TestWithParam<BadCompare> {};

TEST_P(CompareUsage, NamesTheWrongArgumentAndWhy) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> args = {"compare"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    EXPECT_EQ(RunCli(args, ".", in, out, err), 2);
    EXPECT_EQ(err.str().substr(0, err.str().find('\n')),
              std::string("torquel-cli compare: ") + GetParam().firstLine);
    EXPECT_NE(err.str().find("\nUsage: torquel-cli compare"), std::string::npos);
    EXPECT_TRUE(out.str().empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfMistake, CompareUsage,
    ::testing::Values(
        BadCompare{"four values",
                   {"sb=1,5,50,10", "sb=20,24,8"},
                   "'sb=1,5,50,10' has 4 values; sb= takes three: SB,CHI,DF"},
        BadCompare{"two values in the second model",
                   {"sb=40,50,10", "ll=-2583,1.546"},
                   "'ll=-2583,1.546' has 2 values; ll= takes three: LL,C,P"},
        BadCompare{"an unknown form",
                   {"foo=1,2,3", "sb=20,24,8"},
                   "unknown form 'foo' in 'foo=1,2,3': choose sb, sbc, chic or ll"},
        BadCompare{"a bare number",
                   {"40", "sb=20,24,8"},
                   "'40' is not a model: write FORM=a,b,c with FORM sb, sbc, chic or ll"},
        BadCompare{
            "one model", {"sb=40,50,10"}, "compare takes two models, MORE and LESS; 1 given"},
        BadCompare{"three models",
                   {"sb=40,50,10", "sb=20,24,8", "sb=1,2,3"},
                   "compare takes two models, MORE and LESS; 3 given"},
        BadCompare{"c10 twice",
                   {"sb=40,50,10", "sb=20,24,8", "--c10", "1.2", "--c10", "1.3"},
                   "--c10 is given 2 times; give it once"}),
    test::CaseName());

TEST(CompareCommand, ModelSpecsAndFormats) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCli({"compare", "ll=-2606,1.450,39", "ll=-2583,1.546,47"}, ".", in, out, err), 0);
    EXPECT_NE(out.str().find("scaled_difference: 22.840119"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("df: 8\n"), std::string::npos);
    std::ostringstream bad;
    EXPECT_EQ(RunCli({"compare", "sb=1,2", "sb=1,2,3"}, ".", in, out, bad), 2);
    EXPECT_NE(bad.str().find("Usage: torquel-cli compare"), std::string::npos);
}

} // namespace
} // namespace torquel
