// torquel-cli's research commands as a researcher's script calls them:
// compare in every form and its usage errors, compare out=, chain, show, and
// the out columns of batch.
#include "cli/CliRun.h"
#include "support/CaseName.h"
#include "support/SemOutputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace torquel {
namespace {

namespace fs = std::filesystem;

const fs::path kExcerpts = TORQUEL_TEST_OUTPUTS;

struct CliRunResult {
    int status = -1;
    std::string out;
    std::string errors;
};

CliRunResult Cli(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    CliRunResult run;
    run.status = RunCli(args, ".", in, out, err);
    run.out = out.str();
    run.errors = err.str();
    return run;
}

std::string Excerpt(const char* name) {
    return (kExcerpts / name).string();
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of its own for files a test writes.
class OutputFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("torquel-outputs-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Write(const char* name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
        return (folder_ / name).string();
    }
    fs::path folder_;
};

TEST(CompareOutputs, TwoLavaanSummariesGiveTheTestAndItsRange) {
    const CliRunResult run =
        Cli({"compare", "out=" + Excerpt("school-metric-MLM.txt"),
             "out=" + Excerpt("school-configural-MLM.txt"), "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.out.find(",ok,"), std::string::npos) << run.out;
    // lavaan's own test from the refit, 7.13591201236445, lies in the range.
    EXPECT_NE(run.out.find(",7.13537189127786,7.13715366190877,"), std::string::npos) << run.out;
    // What was read, each number as printed with its line.
    EXPECT_NE(run.out.find(" (lavaan 0.6.14): sb 118.221 (line 14), chi 124.044 (line 14), df "
                           "54 (line 15);"),
              std::string::npos)
        << run.out;
}

TEST(CompareOutputs, ReadsAnOutputFromStandardInputOnce) {
    const std::string metric = FileText(Excerpt("school-metric-MLM.txt"));
    const CliRunResult run =
        Cli({"compare", "out=-", "out=" + Excerpt("school-configural-MLM.txt")}, metric);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.out.find("status: ok"), std::string::npos);
    const CliRunResult twice = Cli({"compare", "out=-", "out=-"}, metric);
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.errors, "torquel-cli compare: standard input can give one model only\n");
}

struct UsageCase {
    const char* says;
    std::vector<std::string> args;
    int status;
    const char* errors; // a part of standard error
};

class OutputUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(OutputUsage, IsRefusedWithTheReason) {
    const CliRunResult run = Cli(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_NE(run.errors.find(GetParam().errors), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Usage, OutputUsage,
    ::testing::Values(
        UsageCase{"a file that does not exist gives the system's reason",
                  {"compare", "out=no-such.out", "sb=1,2,3"},
                  2,
                  "cannot read 'no-such.out': No such file or directory"},
        UsageCase{"a folder is not an output", {"show", TORQUEL_TEST_OUTPUTS}, 2, "Is a directory"},
        UsageCase{"a text without an output says what was looked for",
                  {"show", (kExcerpts / "README.md").string()},
                  2,
                  "holds no Mplus, lavaan or Stata output"},
        UsageCase{"c10 is given once",
                  {"compare", "sb=40,50,10", "sb=20,24,8", "--c10", "1.1", "--c10", "1.2"},
                  2,
                  "--c10 is given 2 times; give it once"},
        UsageCase{"a chain names its outputs",
                  {"chain"},
                  2,
                  "a chain needs two outputs or more; none given"},
        UsageCase{"the log-likelihood form is asked of outputs only",
                  {"compare", "sb=40,50,10", "sb=20,24,8", "--loglikelihood"},
                  2,
                  "--loglikelihood goes with out="},
        UsageCase{"show writes no CSV", {"show", "a.out", "--format", "csv"}, 2, "text or json"}),
    test::CaseName());

TEST_F(OutputFolder, AFileWithSeveralOutputsIsReadByItsNumberAndListedWithout) {
    const std::string report =
        Write("report.md", "```r\n" + FileText(Excerpt("school-configural-MLM.txt")) +
                               "```\n\nThen:\n\n" + FileText(Excerpt("school-metric-MLM.txt")));
    // show and chain take each output of a file named without #N; compare
    // asks which.
    const CliRunResult listed = Cli({"show", report});
    EXPECT_EQ(listed.status, 0) << listed.errors;
    EXPECT_NE(listed.out.find("report.md#1: lavaan 0.6.14, output 1 of 2 (line 2)"),
              std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("report.md#2: lavaan 0.6.14, output 2 of 2 (line 27)"),
              std::string::npos)
        << listed.out;
    const CliRunResult chained = Cli({"chain", report, "--format", "csv"});
    EXPECT_EQ(chained.status, 0) << chained.errors;
    EXPECT_NE(chained.out.find("\nstep,2>1,report#2,report#1,ok,"), std::string::npos)
        << chained.out;
    const CliRunResult asked = Cli({"compare", "out=" + report, "out=" + report + "#1"});
    EXPECT_EQ(asked.status, 2);
    EXPECT_NE(asked.errors.find("holds 2 outputs; choose one with #N"), std::string::npos)
        << asked.errors;
    EXPECT_NE(asked.errors.find("#2 line 27: lavaan 0.6.14, ML (Satorra-Bentler)"),
              std::string::npos)
        << asked.errors;
    const CliRunResult second = Cli({"show", "out=" + report + "#2"});
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_NE(second.out.find("output 2 of 2 (line 27)"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("  df: 54 (line 41)"), std::string::npos) << second.out;
    const CliRunResult third = Cli({"show", report + "#3"});
    EXPECT_EQ(third.status, 2);
    EXPECT_NE(third.errors.find("holds 2 outputs; there is no #3"), std::string::npos);
    const CliRunResult compared = Cli({"compare", "out=" + report + "#2", "out=" + report + "#1"});
    EXPECT_EQ(compared.status, 0) << compared.errors;
}

TEST(ShowOutput, GivesEachNumberWithItsLineInTextAndJson) {
    const CliRunResult text = Cli({"show", Excerpt("hs-equal-MLR.txt")});
    ASSERT_EQ(text.status, 0) << text.errors;
    for (const char* line :
         {"  estimator: ML (line 3)\n", "  robust test: Yuan-Bentler (Mplus variant) (line 16)\n",
          "  chi square: 97.546 (line 12)\n", "  scaled chi square: 95.628 (line 12)\n",
          "  free parameters: 18 (computed: the model parameters (21, line 5) less the equality "
          "constraints (3, line 6))\n",
          "  test: the scaled difference test (Satorra-Bentler 2001)\n"}) {
        EXPECT_NE(text.out.find(line), std::string::npos) << line << " in\n" << text.out;
    }
    const CliRunResult json = Cli({"show", Excerpt("hs-equal-MLR.txt"), "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.errors;
    EXPECT_NE(json.out.find("\"scaled_chi_square\": {\"value\": 95.628, \"printed\": \"95.628\", "
                            "\"line\": 12}"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"test\": \"scaled\""), std::string::npos);
    EXPECT_NE(json.out.find("\"fit\": {}"), std::string::npos) << "an excerpt without them";
    // A computed number says how, from which lines, and claims no printed digits.
    EXPECT_NE(json.out.find("\"free_parameters\": {\"value\": 18, \"computed\": \"the model "
                            "parameters (21, line 5) less the equality constraints (3, line "
                            "6)\", \"lines\": [5, 6]}"),
              std::string::npos)
        << json.out;
}

TEST(ShowOutput, GivesTheFitIndicesByIndexThenVariantInJson) {
    const CliRunResult json =
        Cli({"show", (test::OutputsFolder() / "real" / "lavaan" / "hs-free-MLR.txt").string(),
             "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.errors;
    EXPECT_NE(json.out.find("\"fit\": {\"cfi\": {\"standard\": {\"value\": 0.931, \"printed\": "
                            "\"0.931\", \"line\": 26}, \"scaled\": {\"value\": 0.925, \"printed\": "
                            "\"0.925\", \"line\": 26}, \"robust\": {\"value\": 0.93, \"printed\": "
                            "\"0.930\", \"line\": 29}}, \"tli\": {"),
              std::string::npos)
        << json.out;
}

TEST(ChainOutputs, SortsTheModelsAndNamesEachPairByItsFile) {
    const CliRunResult run = Cli(
        {"chain", Excerpt("school-metric-MLM.txt"), "out=" + Excerpt("school-configural-MLM.txt")});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.out.find("comparison: school-metric-MLM vs school-configural-MLM\nstatus: ok\n"),
              std::string::npos)
        << run.out;
    const CliRunResult csv = Cli({"chain", Excerpt("school-metric-MLM.txt"),
                                  Excerpt("school-configural-MLM.txt"), "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.errors;
    EXPECT_NE(csv.out.find("\nmodel,1,school-configural-MLM,,model,48,115.851,111.728,1.037,"),
              std::string::npos)
        << csv.out;
    // Its id numbers the models as their rows do (metric second, configural
    // first), whatever the order the files were given in.
    EXPECT_NE(csv.out.find("\nstep,2>1,school-metric-MLM,school-configural-MLM,ok,6,"),
              std::string::npos)
        << csv.out;
    // JSON's ids, and a refused step's message, number them alike.
    const CliRunResult json = Cli({"chain", Excerpt("school-metric-MLM.txt"),
                                   Excerpt("school-configural-MLM.txt"), "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.errors;
    EXPECT_NE(json.out.find("{\"row\": \"2>1\", \"label\": \"school-metric-MLM vs "
                            "school-configural-MLM\""),
              std::string::npos)
        << json.out;
    const CliRunResult same =
        Cli({"chain", Excerpt("school-metric-MLM.txt"), Excerpt("school-configural-MLM.txt"),
             Excerpt("school-metric-MLM.txt")});
    EXPECT_NE(same.errors.find("torquel-cli: row 3>2: "), std::string::npos) << same.errors;
}

TEST_F(OutputFolder, ABatchFileNamesOutputsFromItsOwnFolder) {
    fs::copy_file(Excerpt("school-metric-MLM.txt"), folder_ / "metric.txt");
    fs::copy_file(Excerpt("school-configural-MLM.txt"), folder_ / "configural.txt");
    const std::string pairs = Write("pairs.csv", "label,out0,out1,sb1\n"
                                                 "metric,metric.txt,configural.txt,\n"
                                                 "both,metric.txt,configural.txt,40\n"
                                                 "missing,metric.txt,scalar.txt,\n");
    const CliRunResult run = Cli({"batch", pairs});
    EXPECT_EQ(run.status, 1);
    std::istringstream rows(run.out);
    std::string header, metric, both, missing;
    std::getline(rows, header);
    std::getline(rows, metric);
    std::getline(rows, both);
    std::getline(rows, missing);
    EXPECT_TRUE(metric.starts_with("2,metric,ok,")) << metric;
    EXPECT_NE(both.find("row 3, out1 names an output: give the output or the model's numbers, "
                        "not both"),
              std::string::npos)
        << both;
    EXPECT_NE(missing.find("row 4, out1: cannot read 'scalar.txt'"), std::string::npos) << missing;
    const std::string chain = Write("chain.csv", "label,out\nmetric,metric.txt\n"
                                                 "configural,configural.txt\n");
    const CliRunResult chained = Cli({"batch", chain, "--chain"});
    EXPECT_EQ(chained.status, 0) << chained.errors;
    EXPECT_NE(chained.out.find("\n2>3,metric vs configural,ok,"), std::string::npos) << chained.out;
}

TEST_F(OutputFolder, TheStrictlyPositiveTestTakesC10FromTheM10RunsOutput) {
    // Mplus MLR runs, as the reader tests build them: the more constrained
    // model (24 df, c0 = 95.6 / 95.0 is not used: sb with c 1.0200), the less
    // constrained one (20 df), and M10 (20 df, its chi square's factor 1.0500).
    const auto mplus = [](const char* value, const char* df, const char* factor,
                          const char* parameters) {
        test::MplusParts p;
        p.chiValue = value;
        p.df = df;
        p.factor = factor;
        p.freeParameters = parameters;
        return test::MplusText(p);
    };
    const std::string more = Write("more.out", mplus("95.000*", "24", "1.0200", "30"));
    const std::string less = Write("less.out", mplus("81.921*", "20", "1.0413", "34"));
    const std::string m10 = Write("m10.out", mplus("83.100*", "20", "1.0500", "34"));
    const std::string wrong = Write("m10-24.out", mplus("95.500*", "24", "1.0500", "30"));
    const CliRunResult run =
        Cli({"compare", "out=" + more, "out=" + less, "--c10", "out=" + m10, "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.errors;
    // cd10 = (24 x 1.02 - 20 x 1.05) / 4 = 0.87 (Python's fractions).
    EXPECT_NE(run.out.find("\"cd10\": 0.87,"), std::string::npos) << run.out;
    std::string m10InJson; // a Windows path's backslashes come doubled
    for (const char c : m10) {
        m10InJson += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    EXPECT_NE(run.out.find("'" + m10InJson + "' (Mplus 8.2): c10 1.0500 (line"), std::string::npos)
        << run.out;
    const CliRunResult refused =
        Cli({"compare", "out=" + more, "out=" + less, "--c10", "out=" + wrong});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("has 24 df, the less constrained model 20: the M10 run is"),
              std::string::npos)
        << refused.errors;
    const std::string pairs = Write("pairs.csv", "out0,out1,c10out\nmore.out,less.out,m10.out\n");
    const CliRunResult batch = Cli({"batch", pairs, "--format", "json"});
    EXPECT_EQ(batch.status, 0) << batch.errors;
    EXPECT_NE(batch.out.find("\"cd10\": 0.87,"), std::string::npos) << batch.out;
}

TEST_F(OutputFolder, DifferentDataFilesAreRefusedUnlessTheSameDataIsSaid) {
    test::MplusParts a, b;
    b.dataFile = "other.dat";
    b.chiValue = "81.921*";
    b.df = "20";
    b.freeParameters = "34";
    const std::string more = Write("more.out", test::MplusText(a));
    const std::string less = Write("less.out", test::MplusText(b));
    const CliRunResult refused = Cli({"compare", "out=" + more, "out=" + less});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("ask for the comparison with --same-data"), std::string::npos)
        << refused.errors;
    for (const char* command : {"compare", "chain"}) {
        const CliRunResult said =
            Cli({command, command == std::string("compare") ? "out=" + more : more,
                 command == std::string("compare") ? "out=" + less : less, "--same-data"});
        EXPECT_EQ(said.status, 0) << command << ": " << said.errors;
        EXPECT_NE(said.out.find("compared as one data set, as asked"), std::string::npos)
            << said.out;
    }
}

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

TEST(CompareCommand, TypedModelsAndFormats) {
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

TEST(CompareCommand, WritesProbabilitiesWithTheDigitsTheHelpPromises) {
    const CliRunResult help = Cli({"compare", "--help"});
    EXPECT_NE(help.out.find("at most the 13 significant digits"), std::string::npos) << help.out;
    for (const char* digits : {"15", "17"}) {
        const CliRunResult run = Cli({"compare", "sb=40,50,10", "sb=20,24,8", "--digits", digits});
        ASSERT_EQ(run.status, 0) << run.errors;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("p: ") || line.starts_with("p_low: ")) {
                const std::string number = line.substr(line.find(' ') + 1);
                const std::string mantissa = number.substr(0, number.find('e'));
                std::size_t significant = 0;
                bool started = false;
                for (const char c : mantissa) {
                    started = started || (c >= '1' && c <= '9');
                    significant += started && c >= '0' && c <= '9' ? 1 : 0;
                }
                EXPECT_LE(significant, 13u) << line << " at --digits " << digits;
                EXPECT_GE(significant, 12u) << line << " at --digits " << digits;
            }
        }
    }
}

} // namespace
} // namespace torquel
