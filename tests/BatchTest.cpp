// torquel-cli's research commands: every input form, the strictly positive
// test, pairs and chains from CSV, bad rows.
#include "cli/Batch.h"
#include "CaseName.h"
#include "cli/CliRun.h"
#include "cli/Comparison.h"
#include "stats/ScaledDifference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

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
    EXPECT_EQ(*o.p, worksheet.Probability) << c.says;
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
                "row 2, df1: must be a whole number of at least 1"},
        BadCase{"a chi square that is not positive", Model("chic", "0", "1.2", "10"),
                Model("sb", "20", "24", "8"), std::nullopt, "row 2, chi0: must be positive"},
        BadCase{"a negative scaling factor", Model("sbc", "40", "-1", "10"),
                Model("sb", "20", "24", "8"), std::nullopt, "row 2, c0: must be positive"},
        BadCase{"models in the wrong order", Model("sb", "20", "24", "8"),
                Model("sb", "40", "50", "10"), std::nullopt,
                "row 2: chi0 must be greater than chi1 (the more constrained model fits worse)"},
        BadCase{"equal dfs", Model("sb", "40", "50", "8"), Model("sb", "20", "24", "8"),
                std::nullopt, "row 2: df0 must be greater than df1"},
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
                "row 2: Floating point division by zero."}),
    test::CaseName());

std::string Batch(const std::string& csv, const std::vector<std::string>& options, int& status,
                  std::string& errors) {
    std::istringstream in(csv);
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> args = {"batch", "-"};
    args.insert(args.end(), options.begin(), options.end());
    status = RunCli(args, ".", in, out, err);
    errors = err.str();
    return out.str();
}

TEST(BatchCsv, BadRowsReportTheirNumberAndTheOthersStillCompute) {
    int status = 0;
    std::string errors;
    const std::string out = Batch("label,sb0,chi0,df0,sb1,c1,df1\n"
                                  "\"first, with a comma\",40,50,10,20,1.2,8\n"
                                  "broken,40,50,ten,20,1.2,8\n"
                                  "\n"
                                  "last,10,15,2,3,4,1\n",
                                  {}, status, errors);
    EXPECT_EQ(status, 1) << "a failed row sets the exit status";
    EXPECT_EQ(errors, "torquel-cli: row 3, df0: not a number: 'ten'\n");
    std::istringstream lines(out);
    std::string header, first, broken, last;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, broken);
    std::getline(lines, last);
    EXPECT_EQ(header, "row,label,status,c0,c1,cd,cd10,chi_difference,scaled_difference,df,p,"
                      "scaled_difference_10,p_10,message");
    EXPECT_EQ(first, "2,\"first, with a comma\",ok,1.25,1.2,1.4500000000000002,,26,"
                     "17.93103448275862,2,0.00012773953610559452,,,");
    EXPECT_EQ(broken, "3,broken,error,,,,,,,,,,,\"row 3, df0: not a number: 'ten'\"");
    EXPECT_TRUE(last.starts_with("5,last,negative statistic,1.5,4,-1,,3,-3,1,,,,")) << last;
}

TEST(BatchCsv, UnknownColumnsAndEmptyFilesAreUsageErrors) {
    int status = 0;
    std::string errors;
    Batch("label,sb0,chisq0\n", {}, status, errors);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(errors, "torquel-cli batch: unknown column 'chisq0' in the first line\n");
    Batch("", {}, status, errors);
    EXPECT_EQ(status, 2);
}

TEST(BatchCsv, JsonHasOneObjectPerComparisonWithNullsForMissingValues) {
    int status = 0;
    std::string errors;
    const std::string out = Batch("sb0,chi0,df0,sb1,chi1,df1\n40,50,10,20,24,8\n10,15,2,3,12,1\n",
                                  {"--format", "json"}, status, errors);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(out.starts_with("[\n {\"row\": \"2\", \"label\": \"\", \"status\": \"ok\", "
                                "\"c0\": 1.25,"))
        << out;
    EXPECT_NE(out.find("\"status\": \"negative statistic\""), std::string::npos);
    EXPECT_NE(out.find("\"p\": null"), std::string::npos);
    EXPECT_TRUE(out.ends_with("}\n]\n"));
}

TEST(BatchChain, FourModelsAreSortedByDfAndEachComparedWithTheNext) {
    // An invariance sequence given out of order: strict, configural, scalar, metric.
    int status = 0;
    std::string errors;
    const std::string out = Batch("label,sb,chi,df\n"
                                  "strict,140.3,175.9,82\n"
                                  "configural,80.1,99.9,48\n"
                                  "scalar,120.5,150.2,70\n"
                                  "metric,95.2,118.7,60\n",
                                  {"--chain"}, status, errors);
    EXPECT_EQ(status, 0) << errors;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    std::vector<std::string> pairs;
    while (std::getline(lines, line)) {
        pairs.push_back(line.substr(0, line.find(",ok,")));
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"2>4,strict vs scalar", "4>5,scalar vs metric",
                                               "5>3,metric vs configural"}));
    // Each comparison is the pair's own test.
    const ComparisonOutcome direct =
        ComparePair(Model("sb", "140.3", "175.9", "82"), Model("sb", "120.5", "150.2", "70"));
    std::ostringstream expected;
    OutcomeWriter writer(OutputFormat::Csv, expected);
    writer.Write(direct);
    const std::string directRow = expected.str().substr(expected.str().find('\n') + 1);
    EXPECT_NE(out.find(directRow.substr(directRow.find(",ok,"))), std::string::npos);
}

TEST(BatchChain, UnreadableModelsAreReportedAndLeftOutOfTheChain) {
    int status = 0;
    std::string errors;
    const std::string out =
        Batch("label,sb,chi,df\nA,40,50,10\nB,x,1,2\nC,20,24,8\n", {"--chain"}, status, errors);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("3,B,error"), std::string::npos);
    EXPECT_NE(out.find("2>4,A vs C,ok,1.25,1.2,1.4500000000000002"), std::string::npos) << out;
}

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
