// Reading SEM programs' outputs: what each layout yields, what is refused
// and why, and the real outputs of the shared set (excerpts kept in
// tests/data/outputs/real), each read or refused with its reason.
#include "comparing/Comparison.h"
#include "outputs/FileKind.h"
#include "outputs/ModelOutput.h"
#include "outputs/OutputFiles.h"
#include "runtime/TextFile.h"
#include "support/CaseName.h"
#include "support/SemOutputs.h"

#include <gtest/gtest.h>

#include <cmath>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace torquel {
namespace {

using test::FileText;
using test::MplusParts;
using test::MplusText;
using test::OnlyOutput;
using test::OutputsFolder;
using test::RefusalText;
using test::Text;

// ---------------------------------------------------------------------------
// What each layout yields.

struct LayoutCase {
    const char* says;
    std::string text;
    const char* program;
    const char* version;
    // An absent value is written "-" here because that is what Text gives for it, so a row can
    // tell a missing number from a printed zero.
    const char* chi;    // normal chi square as printed, "-" when absent
    const char* scaled; // scaled chi square
    const char* factor; // its scaling factor
    // Numbers are held as strings because the test compares the digits as printed, not their
    // values.
    const char* df;
    const char* correction; // lavaan's robust test, "" for none
    OutputTest test;
};

class OutputLayout : public ::testing::TestWithParam<LayoutCase> {};

// Every row checks the numbers and the verdict together, so a layout whose figures are read
// correctly but whose estimator is misjudged still fails. The comparison is by text: a factor
// printed as 0.9790 must keep its last zero, and reading it as 0.979 would fail.
TEST_P(OutputLayout, YieldsTheUserModelsTest) {
    const LayoutCase& c = GetParam();
    const ModelOutput out = OnlyOutput(c.text);
    EXPECT_EQ(out.program, c.program);
    EXPECT_EQ(out.version, c.version);
    EXPECT_EQ(Text(out.chiSquare), c.chi);
    EXPECT_EQ(Text(out.scaledChiSquare), c.scaled);
    EXPECT_EQ(Text(out.scalingFactor), c.factor);
    EXPECT_EQ(Text(out.df), c.df);
    // The correction is optional, and an output without one is compared as an empty string. A row
    // with "" therefore also covers the Mplus outputs, whose scaled test is recognised without a
    // named correction.
    EXPECT_EQ(out.correction ? out.correction->text : "", c.correction);
    // The refusal text is added to the failure message, since a wrong verdict is hard to explain
    // without the reason the reader gave.
    EXPECT_EQ(TestOf(out), c.test) << RefusalText(out);
}

// lavaan's layouts, as each version prints a Satorra-Bentler test (the
// baseline model's block below the user model's has a factor of its own).
const std::string kLavaan05 =
    "lavaan (0.5-23.1097) converged normally after  35 iterations\n\n"
    "  Number of observations                           301\n\n"
    "  Estimator                                         ML      Robust\n"
    "  Minimum Function Test Statistic               79.919      75.703\n"
    "  Degrees of freedom                                23          23\n"
    "  P-value (Chi-square)                           0.000       0.000\n"
    "  Scaling correction factor                                  1.056\n"
    "    for the Satorra-Bentler correction\n\n"
    "Model test baseline model:\n\n"
    "  Minimum Function Test Statistic              918.852     880.082\n"
    "  Scaling correction factor                                  1.044\n";
// This layout has neither a heading above its test nor a baseline block, and its statistic has yet
// another label. The version has to keep its hyphen: the row expects "0.6-3".
const std::string kLavaan063 =
    "lavaan 0.6-3 ended normally after 35 iterations\n\n"
    "  Optimization method                           NLMINB\n"
    "  Number of free parameters                         21\n\n"
    "  Number of observations                           301\n\n"
    "  Estimator                                         ML      Robust\n"
    "  Model Fit Test Statistic                      85.306      80.872\n"
    "  Degrees of freedom                                24          24\n"
    "  P-value (Chi-square)                           0.000       0.000\n"
    "  Scaling correction factor                                  1.055\n"
    "    for the Satorra-Bentler correction\n\n";
// Two more things vary here besides the CR LF ends. The test's name has the word "correction" in
// its middle and a space at its end, and is expected as "Yuan-Bentler (Mplus variant)". The
// baseline block repeats the label "Test statistic", so 918.852 must not replace the 85.306 of the
// user model.
const std::string kLavaan069 =
    "lavaan 0.6-9 ended normally after 35 iterations\r\n\r\n"
    "  Estimator                                         ML\r\n"
    "  Number of model parameters                        21\r\n\r\n"
    "  Number of observations                           301\r\n\r\n"
    "Model Test User Model:\r\n"
    "                                              Standard      Robust\r\n"
    "  Test Statistic                                85.306      87.132\r\n"
    "  Degrees of freedom                                24          24\r\n"
    "  P-value (Chi-square)                           0.000       0.000\r\n"
    "  Scaling correction factor                                  0.979\r\n"
    "       Yuan-Bentler correction (Mplus variant) \r\n\r\n"
    "Model Test Baseline Model:\r\n\r\n"
    "  Test statistic                               918.852     880.082\r\n";

// Changes the default parts to plain ML: the value 85.306 has no star, so it is read as the normal
// chi square. The scaling factor stays in the text, and its row expects both 0.9790 and the
// ordinary test. A printed factor alone must therefore not turn an output into a scaled one.
MplusParts MplusMl() {
    MplusParts p;
    p.estimator = "ML";
    p.chiValue = "85.306";
    return p;
}

// The rows differ in where the statistic stands and how its kind is shown. lavaan gives two
// columns for a robust test and one for plain ML; Mplus gives one value, marked by a star when it
// is scaled. That is why the MLR rows expect "-" for the normal chi square and the lavaan robust
// rows expect both values.
INSTANTIATE_TEST_SUITE_P(
    Layouts, OutputLayout,
    ::testing::Values(
        LayoutCase{"lavaan 0.5 prints the Minimum Function Test Statistic under ML Robust",
                   kLavaan05, "lavaan", "0.5-23.1097", "79.919", "75.703", "1.056", "23",
                   "Satorra-Bentler", OutputTest::Scaled},
        LayoutCase{"lavaan 0.6-3 prints the Model Fit Test Statistic", kLavaan063, "lavaan",
                   "0.6-3", "85.306", "80.872", "1.055", "24", "Satorra-Bentler",
                   OutputTest::Scaled},
        LayoutCase{"lavaan 0.6-9 prints Standard and Robust columns, here with CR LF ends",
                   kLavaan069, "lavaan", "0.6-9", "85.306", "87.132", "0.979", "24",
                   "Yuan-Bentler (Mplus variant)", OutputTest::Scaled},
        LayoutCase{"a knitted lavaan 0.6.14 summary after its ## prefix",
                   "text before\n## lavaan 0.6.14 ended normally after 35 iterations\n##\n"
                   "## Model Test User Model:\n"
                   "##                                               Standard      Scaled\n"
                   "##   Test Statistic                                85.306      80.872\n"
                   "##   Degrees of freedom                                24          24\n"
                   "##   Scaling correction factor                                  1.055\n"
                   "##     Satorra-Bentler correction\n##\n",
                   "lavaan", "0.6.14", "85.306", "80.872", "1.055", "24", "Satorra-Bentler",
                   OutputTest::Scaled},
        LayoutCase{"lavaan's plain ML has one column and gets the ordinary test",
                   "lavaan 0.6.14 ended normally after 35 iterations\n\n"
                   "Model Test User Model:\n\n"
                   "  Test statistic                                85.306\n"
                   "  Degrees of freedom                                24\n\n",
                   "lavaan", "0.6.14", "85.306", "-", "-", "24", "", OutputTest::Ordinary},
        LayoutCase{"Mplus MLR prints the scaled value with a star and its factor",
                   MplusText(MplusParts{}), "Mplus", "8.2", "-", "87.132", "0.9790", "24", "",
                   OutputTest::Scaled},
        LayoutCase{"Mplus ML prints the normal value without a star", MplusText(MplusMl()), "Mplus",
                   "8.2", "85.306", "-", "0.9790", "24", "", OutputTest::Ordinary},
        LayoutCase{"Mplus with CR line ends (an old Mac's)",
                   [] {
                       std::string text = MplusText(MplusParts{});
                       for (char& ch : text) {
                           // Each LF becomes a lone CR, so the text holds no LF at all. A reader
                           // that split lines at LF would see the whole output as a single line
                           // and find none of its fields.
                           ch = ch == '\n' ? '\r' : ch;
                       }
                       return text;
                   }(),
                   "Mplus", "8.2", "-", "87.132", "0.9790", "24", "", OutputTest::Scaled}),
    test::CaseName());

// ---------------------------------------------------------------------------
// Outputs that no test can use, each with its reason.

struct RefusalCase {
    const char* says;
    std::string text;
    const char* reason; // a part of the refusal
};

class RefusedOutput : public ::testing::TestWithParam<RefusalCase> {};

// A row passes when the output is still recognised but TestOf refuses it and the reason holds the
// expected words. An output that was not found at all would be a different result from one that is
// found and refused.
TEST_P(RefusedOutput, SaysWhy) {
    const ModelOutput out = OnlyOutput(GetParam().text);
    EXPECT_EQ(TestOf(out), OutputTest::Refused);
    // The reason is searched for a part, so wording around it may change without breaking the row.
    // On failure the full refusal is printed.
    EXPECT_NE(RefusalText(out).find(GetParam().reason), std::string::npos) << RefusalText(out);
}

// Leaves the other parts at their defaults, which by themselves give a usable MLR output. Any
// change in the verdict then comes from the estimator, unless the calling test alters further
// parts.
MplusParts WithEstimator(const char* estimator) {
    MplusParts p;
    p.estimator = estimator;
    return p;
}

// Replaces the text that reports how the estimation ended. An empty status stands for an output
// that stops before saying so, which has to be refused for a different reason than a reported
// failure.
MplusParts WithStatus(const char* status) {
    MplusParts p;
    p.status = status;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedOutput,
    ::testing::Values(
        RefusalCase{"Mplus WLSMV without a DIFFTEST result", MplusText(WithEstimator("WLSMV")),
                    "needs the program's own DIFFTEST run"},
        RefusalCase{"Mplus MLMV without a DIFFTEST result", MplusText(WithEstimator("MLMV")),
                    "estimator MLMV"},
        RefusalCase{"an estimator this test does not take", MplusText(WithEstimator("BAYES")),
                    "Torquel tests MLR, MLM and WLSM outputs"},
        RefusalCase{"an estimation that did not end normally, in the program's words",
                    MplusText(WithStatus("THE MODEL ESTIMATION DID NOT TERMINATE NORMALLY DUE TO "
                                         "AN ERROR IN THE COMPUTATION.")),
                    "'THE MODEL ESTIMATION DID NOT TERMINATE NORMALLY DUE TO AN ERROR IN THE "
                    "COMPUTATION.'"},
        RefusalCase{"an output cut off before its estimation ended", MplusText(WithStatus("")),
                    "does not say 'THE MODEL ESTIMATION TERMINATED NORMALLY'"},
        RefusalCase{"an Mplus output cut off inside its chi-square block",
                    [] {
                        const std::string text = MplusText(MplusParts{});
                        return text.substr(0, text.find("Degrees of Freedom"));
                    }(),
                    "cut off inside its MODEL FIT INFORMATION (it begins at line 25"},
        RefusalCase{"a lavaan output cut off in the middle of its robust test's name",
                    "lavaan 0.6.14 ended normally after 35 iterations\n\n"
                    "Model Test User Model:\n"
                    "                                              Standard      Scaled\n"
                    "  Test Statistic                                85.306      87.132\n"
                    "  Degrees of freedom                                24          24\n"
                    "  Scaling correction factor                                  0.979\n"
                    "    Yuan-Bentler correcti",
                    "cut off: the file ends inside line 8 (it has no line end)"},
        RefusalCase{"an Mplus run over imputed data sets, for what it is",
                    [] {
                        // As Mplus 8 prints TYPE = IMPUTATION: the average of the data sets'
                        // observations and the file that lists them.
                        std::string text = MplusText(MplusParts{});
                        const std::size_t at = text.find("Number of observations");
                        text.replace(
                            at, text.find('\n', at) - at,
                            "Average number of observations                                 301");
                        const std::size_t file = text.find("Input data file(s)\n  HS.raw");
                        text.replace(file, std::string("Input data file(s)\n  HS.raw").size(),
                                     "Input data file(s)\n  Multiple data files from\n    imp.dat");
                        return text;
                    }(),
                    "combines the analyses of several imputed data sets ('Multiple data files "
                    "from', line 19): its chi square is averaged over them"},
        RefusalCase{"an Mplus Monte Carlo study's summary, for what it is",
                    [] {
                        // As Mplus prints MONTECARLO: the input's command, the
                        // replications, the means over them, and no TERMINATED NORMALLY.
                        MplusParts p = WithStatus("");
                        p.input = "  MONTECARLO:\n    NAMES ARE y1-y6;\n    NREPS = 500;\n";
                        p.summary = "\nNumber of replications\n    Requested     500\n"
                                    "    Completed     500\n";
                        p.chiValue = "";
                        return MplusText(p);
                    }(),
                    "the summary of a Monte Carlo study over replications ('MONTECARLO:', line "
                    "8): its chi square is a mean over the replications' models"},
        RefusalCase{"a Monte Carlo summary known by its replications alone",
                    [] {
                        MplusParts p = WithStatus("");
                        p.summary = "\nNumber of replications\n    Requested     500\n";
                        return MplusText(p);
                    }(),
                    "Monte Carlo study over replications ('Number of replications', line 18)"},
        RefusalCase{"lavaan's scaled-shifted test",
                    "lavaan 0.6.14 ended normally after 35 iterations\n\n"
                    "Model Test User Model:\n"
                    "                                              Standard      Scaled\n"
                    "  Test Statistic                                85.306      75.853\n"
                    "  Degrees of freedom                                24          24\n"
                    "  Scaling correction factor                                  1.157\n"
                    "  Shift parameter                                            2.118\n"
                    "    simple second-order correction\n\n",
                    "mean-and-variance adjusted"},
        RefusalCase{"a lavaan header with no test after it",
                    "lavaan 0.6.14 ended normally after 1 iterations\n\n  Estimator   ML\n",
                    "holds no test of the user model"},
        RefusalCase{"a lavaan test that lavaan could not compute, as it prints a model with "
                    "negative df",
                    "lavaan 0.6.14 ended normally after 39 iterations\n\n"
                    "Model Test User Model:\n"
                    "                                                      \n"
                    "  Test statistic                                    NA\n"
                    "  Degrees of freedom                                -2\n"
                    "  P-value (Unknown)                                 NA\n\n",
                    "lavaan could not compute the test of the user model (line 5"},
        RefusalCase{"lavaan that did not converge",
                    "lavaan 0.6-9 did NOT end normally after 1000 iterations\n",
                    "'lavaan 0.6-9 did NOT end normally after 1000 iterations'"}),
    test::CaseName());

TEST(MplusOutput, OverImputedDataSetsInGroupsReadsTheAverageObservationsOfEach) {
    MplusParts p;
    p.groups = "2";
    std::string text = MplusText(p);
    const std::string single = "Number of observations";
    const std::size_t at = text.find(single);
    text.replace(at, text.find('\n', at) - at,
                 "Average number of observations\n   Group MZ                150.4\n"
                 "   Group DZ                149.6\n   Total sample size       300");
    const ModelOutput out = OnlyOutput(text);
    EXPECT_EQ(Text(out.observations), "300");
    ASSERT_EQ(out.groups.size(), 2u);
    EXPECT_EQ(out.groups[1].size.text, "149.6");
    EXPECT_NE(RefusalText(out).find("imputed data sets"), std::string::npos) << RefusalText(out);
}

// The imputed run is refused as a test, but its fields are still read. The line below the heading
// is now a sentence, not a file name, and taking it as the data file would give "Multiple data
// files from" instead of "imp.dat".
TEST(MplusOutput, OverImputedDataSetsReadsTheAverageObservationsAndTheListNotItsHeading) {
    std::string text = MplusText(MplusParts{});
    const std::size_t file = text.find("Input data file(s)\n  HS.raw");
    text.replace(file, std::string("Input data file(s)\n  HS.raw").size(),
                 "Input data file(s)\n  Multiple data files from\n    imp.dat");
    const ModelOutput out = OnlyOutput(text);
    // An ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(out.dataFile.has_value());
    EXPECT_EQ(out.dataFile->text, "imp.dat");
}

TEST(MplusOutput, RunWithRandomStartsIsReadWithItsWarningsQuoted) {
    // As Mplus prints a run with STARTS: the ranked starts and the program's
    // warning, the fit information, and no "TERMINATED NORMALLY".
    MplusParts p;
    // This status has no word of a normal end, just as the cut-off output with an empty status has
    // none. The difference is the ranked starts, which show that the estimation did finish, so the
    // output is expected to be usable and not refused.
    p.status = "RANDOM STARTS RESULTS RANKED FROM THE BEST TO THE WORST LOGLIKELIHOOD VALUES\n\n"
               "Final stage loglikelihood values at local maxima, seeds, and initial stage "
               "start numbers:\n\n"
               "           -3737.745  399671           13\n"
               "           -3740.119  127215           9\n\n"
               "     WARNING:  THE BEST LOGLIKELIHOOD VALUE WAS NOT REPLICATED.  THE\n"
               "     SOLUTION MAY NOT BE TRUSTWORTHY DUE TO LOCAL MAXIMA.  INCREASE THE\n"
               "     NUMBER OF RANDOM STARTS.\n";
    const ModelOutput out = OnlyOutput(MplusText(p));
    EXPECT_EQ(TestOf(out), OutputTest::Scaled) << RefusalText(out);
    // Exactly one warning is expected although it is printed over three lines, so the lines must
    // be joined and not listed one by one. The ASSERT also guards the index used next.
    ASSERT_EQ(out.warnings.size(), 1u);
    // The break and indent between two printed lines become a single space, as in "THE SOLUTION",
    // while the two spaces after a full stop inside a line stay as printed.
    EXPECT_NE(out.warnings[0].find("'WARNING:  THE BEST LOGLIKELIHOOD VALUE WAS NOT REPLICATED.  "
                                   "THE SOLUTION MAY NOT BE TRUSTWORTHY DUE TO LOCAL MAXIMA.  "
                                   "INCREASE THE NUMBER OF RANDOM STARTS.'"),
              std::string::npos)
        << out.warnings[0];
}

TEST(MplusOutput, MlfGetsTheOrdinaryTestOfItsMlChiSquare) {
    MplusParts p = WithEstimator("MLF");
    // The value is given without a star, as for ML. The default value belongs to a scaled test and
    // would not fit an estimator that gets the ordinary one.
    p.chiValue = "85.306";
    EXPECT_EQ(TestOf(OnlyOutput(MplusText(p))), OutputTest::Ordinary);
}

struct WarningCase {
    const char* says;
    std::string paragraph; // as the output prints it, after the fit section
    const char* quoted;
};

class MplusWarning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(MplusWarning, IsQuotedWholeFromItsFirstLine) {
    const WarningCase& c = GetParam();
    MplusParts p;
    p.extra = c.paragraph + "\n";
    const ModelOutput out = OnlyOutput(MplusText(p));
    EXPECT_EQ(TestOf(out), OutputTest::Scaled) << RefusalText(out);
    ASSERT_EQ(out.warnings.size(), 1u);
    EXPECT_EQ(out.warnings[0], c.quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, MplusWarning,
    ::testing::Values(
        WarningCase{"a one-line warning",
                    "     WARNING:  THE LATENT VARIABLE COVARIANCE MATRIX "
                    "(PSI) IS NOT POSITIVE DEFINITE.\n",
                    "line 44: 'WARNING:  THE LATENT VARIABLE COVARIANCE MATRIX (PSI) IS NOT "
                    "POSITIVE DEFINITE.'"},
        WarningCase{"a matrix and its group on the line before the words that mark it",
                    "     WARNING:  THE LATENT VARIABLE COVARIANCE MATRIX (PSI) IN GROUP MZ\n"
                    "     IS NOT POSITIVE DEFINITE.  THIS COULD INDICATE A NEGATIVE VARIANCE/\n"
                    "     RESIDUAL VARIANCE FOR A LATENT VARIABLE.\n"
                    "     PROBLEM INVOLVING VARIABLE A.\n",
                    "line 44: 'WARNING:  THE LATENT VARIABLE COVARIANCE MATRIX (PSI) IN GROUP MZ "
                    "IS NOT POSITIVE DEFINITE.  THIS COULD INDICATE A NEGATIVE VARIANCE/ "
                    "RESIDUAL VARIANCE FOR A LATENT VARIABLE. PROBLEM INVOLVING VARIABLE A.'"},
        WarningCase{"standard errors that may not be trustworthy, marked on its third line",
                    "     THE STANDARD ERRORS OF THE MODEL PARAMETER ESTIMATES MAY NOT BE\n"
                    "     TRUSTWORTHY FOR SOME PARAMETERS DUE TO A NON-POSITIVE DEFINITE\n"
                    "     FIRST-ORDER DERIVATIVE PRODUCT MATRIX.  THIS MAY BE DUE TO THE STARTING\n"
                    "     VALUES BUT MAY ALSO BE AN INDICATION OF MODEL NONIDENTIFICATION.\n",
                    "line 44: 'THE STANDARD ERRORS OF THE MODEL PARAMETER ESTIMATES MAY NOT BE "
                    "TRUSTWORTHY FOR SOME PARAMETERS DUE TO A NON-POSITIVE DEFINITE FIRST-ORDER "
                    "DERIVATIVE PRODUCT MATRIX.  THIS MAY BE DUE TO THE STARTING VALUES BUT MAY "
                    "ALSO BE AN INDICATION OF MODEL NONIDENTIFICATION.'"}),
    test::CaseName());

TEST(MplusOutput, MixtureNamesItsLatentClassesAsItsInputDoes) {
    for (const auto& [statement, classes] : {std::pair{"  classes = c(3);", "c(3)"},
                                             std::pair{"  CLASSES ARE cg (2) c (4);", "cg(2)c(4)"},
                                             std::pair{"  CLASSES = c(2); ! two", "c(2)"}}) {
        MplusParts p;
        p.input = std::string(statement) + "\n  TYPE = MIXTURE;\n";
        const ModelOutput out = OnlyOutput(MplusText(p));
        ASSERT_TRUE(out.latentClasses.has_value()) << statement;
        EXPECT_EQ(out.latentClasses->text, classes);
        EXPECT_EQ(out.latentClasses->line, 8u);
        EXPECT_NE(out.classTests.find("TECH11"), std::string::npos);
    }
    EXPECT_FALSE(OnlyOutput(MplusText(MplusParts{})).latentClasses.has_value());
}

TEST(MplusOutput, MixtureWhoseClassesStatementRunsOverLinesNamesThemWhole) {
    // State: a real mixture's output (MplusAutomation's three_cov.out, whose
    // input says "classes = c(4);") with that statement over three lines, a
    // comment inside, as inputs are written. Expected: c(4), from its first
    // line; a run with c(3) so written is then refused against it.
    const std::string text =
        FileText(OutputsFolder() / "real/mplus/MplusAutomation__three_cov.out");
    const std::string statement = "    classes = c(4);";
    const std::size_t at = text.find(statement);
    ASSERT_NE(at, std::string::npos);
    const auto over = [&](const char* count) {
        return text.substr(0, at) + "    classes = c1 ( ! the latent classes\n" + count +
               "\n    );" + text.substr(at + statement.size());
    };
    const ModelOutput four = OnlyOutput(over("    4"));
    ASSERT_TRUE(four.latentClasses.has_value());
    EXPECT_EQ(four.latentClasses->text, "c1(4)");
    EXPECT_EQ(four.latentClasses->line, 17u);
    const ModelOutput three = OnlyOutput(over("    3"));
    ASSERT_TRUE(three.latentClasses.has_value());
    EXPECT_EQ(three.latentClasses->text, "c1(3)");
}

TEST(MplusOutput, ThatStoppedOnAnInputErrorQuotesTheProgramsError) {
    // State: a real output's header and input (lavaan-mplus's HS.mean.MLR),
    // its run stopped on an error as Mplus prints one (the paragraph as
    // users quote it), nothing after. Expected: the error quoted whole.
    const std::string text =
        FileText(OutputsFolder() / "real/mplus/lavaan-mplus__HS_HS.mean.MLR.expected.out");
    const std::size_t end = text.find("INPUT READING TERMINATED NORMALLY");
    ASSERT_NE(end, std::string::npos);
    const ModelOutput out = OnlyOutput(
        text.substr(0, end) +
        "*** ERROR in MODEL command\n  No OVERALL or class label for the following MODEL "
        "statement(s):\n  TS WITH IP CM EA;\n\n\n     Beginning Time:  20:47:19\n");
    EXPECT_TRUE(RefusalText(out).starts_with(
        "the program stopped on an error in its input (line " +
        std::to_string(1 + std::count(text.begin(), text.begin() + end, '\n')) + "): "))
        << RefusalText(out);
    EXPECT_NE(RefusalText(out).find("'*** ERROR in MODEL command No OVERALL or class label for "
                                    "the following MODEL statement(s): TS WITH IP CM EA;'"),
              std::string::npos)
        << RefusalText(out);
}

TEST(MplusOutput, WlsmvFitIndicesAreThoseOfItsScaledChiSquare) {
    // A WLSMV run's CFI, TLI and RMSEA come from its mean-and-variance
    // adjusted chi square, as its chi square is called scaled; SRMR from none.
    const ModelOutput out = OnlyOutput(
        FileText(OutputsFolder() / "real/mplus/lavaan-mplus__Categorical_ex5.16.WLSMV.out"));
    for (const char* index : {"cfi", "tli", "rmsea"}) {
        EXPECT_NE(out.Fit(index, FitVariant::Scaled), nullptr) << index;
        EXPECT_EQ(out.Fit(index, FitVariant::Standard), nullptr) << index;
    }
}

// WLSMV alone is refused, as its row above shows; the DIFFTEST block is what makes this output
// usable. The test then follows the result through Compare, which has to take the program's own
// difference instead of computing one from the two chi squares.
TEST(MplusOutput, WithADifftestResultGivesTheProgramsTest) {
    MplusParts p = WithEstimator("WLSMV");
    p.extra = "Chi-Square Test for Difference Testing\n\n"
              "          Value                              8.418\n"
              "          Degrees of Freedom                     3\n"
              "          P-Value                           0.0381\n\n";
    const ModelOutput more = OnlyOutput(MplusText(p));
    ASSERT_EQ(TestOf(more), OutputTest::ProgramDifference) << RefusalText(more);
    MplusParts lessParts = WithEstimator("WLSMV");
    // The more restricted model keeps the default 24 df, so the two outputs differ by 24 - 21 = 3,
    // the same df as the DIFFTEST block prints.
    lessParts.df = "21";
    // front returns a reference into a temporary vector, so the output is copied into a local
    // object. A reference here would dangle once the statement ended, and Compare is given its
    // address below.
    const ModelOutput less = ReadOutputs(MplusText(lessParts)).front();
    // The models hold the addresses of the two outputs, so both have to outlive this call. The
    // less restricted output has no DIFFTEST block and would be refused on its own; the comparison
    // still succeeds because the result stands in the other one.
    const ComparisonOutcome outcome =
        Compare(Model{"more.out", "", {}, &more}, Model{"less.out", "", {}, &less}, "1", "");
    ASSERT_EQ(outcome.status, ComparisonStatus::Ok) << outcome.message;
    // Both outputs carry the same default chi square, so 8.418 can come from nowhere but the
    // DIFFTEST block. Exact equality is right here: the value is read from its decimals and not
    // calculated.
    EXPECT_EQ(outcome.scaledDifference, 8.418);
    EXPECT_EQ(outcome.df, 3.0);
    // Q(3/2, 8.418/2), mpmath at 40 digits; the range from 8.4175 to 8.4185.
    EXPECT_NEAR(*outcome.p, 0.03811845896401552, 1e-15);
    // The printed value's range, rounded outward to doubles: 8.4175 and 8.4185
    // are no doubles.
    EXPECT_LE(*outcome.scaledDifferenceLow, 8.4175);
    // A value printed as 8.418 stands for anything within half a unit of its third decimal, so
    // 0.0005 is taken off and added. The one-sided checks demand that rounding never narrows this
    // range. The tolerance of 1e-14, a few steps between neighbouring doubles at this size, keeps
    // it from being needlessly wide.
    EXPECT_NEAR(*outcome.scaledDifferenceLow, 8.4175, 1e-14);
    EXPECT_GE(*outcome.scaledDifferenceHigh, 8.4185);
    EXPECT_NEAR(*outcome.scaledDifferenceHigh, 8.4185, 1e-14);
    // The note has to name DIFFTEST so that a user can see the difference was the program's and
    // not Torquel's.
    EXPECT_NE(outcome.Note().find("DIFFTEST"), std::string::npos);
}

TEST(MplusOutput, WithADifftestOfAQuadrillionDfGivesItsProbability) {
    MplusParts p = WithEstimator("WLSMV");
    p.extra = "Chi-Square Test for Difference Testing\n\n"
              "          Value                     1000000000000000.000\n"
              "          Degrees of Freedom        1000000000000000\n\n";
    const ModelOutput more = OnlyOutput(MplusText(p));
    MplusParts lessParts = WithEstimator("WLSMV");
    lessParts.df = "21";
    const ModelOutput less = OnlyOutput(MplusText(lessParts));
    const ComparisonOutcome outcome =
        Compare(Model{"more.out", "", {}, &more}, Model{"less.out", "", {}, &less}, "1", "");
    // At the mean of a chi square of n df, Q(a, a) = 1/2 - 1/(3 sqrt(2 pi a)) +
    // O(a^-3/2) (a = n / 2; Temme, 1979): 0.4999999940529 here.
    ASSERT_EQ(outcome.status, ComparisonStatus::Ok) << outcome.message;
    ASSERT_TRUE(outcome.p.has_value());
    const double a = 5e14;
    EXPECT_NEAR(*outcome.p, 0.5 - 1.0 / (3.0 * std::sqrt(2.0 * 3.14159265358979324 * a)), 1e-15);
}

TEST(ReadOutputs, FindsEveryOutputOfAFileThatHoldsSeveral) {
    // The two outputs are from different programs and stand in Markdown code blocks, so the reader
    // has to notice where the first ends and must not take the closing fence or the next heading
    // lines as part of either.
    const std::string text = "# Report\n\n```r\nsummary(fit)\n" + std::string(kLavaan05) +
                             "```\n\n```r\nsummary(fit2)\n" + MplusText(MplusParts{}) + "```\n";
    const std::vector<ModelOutput> outputs = ReadOutputs(text);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].program, "lavaan");
    EXPECT_EQ(outputs[0].firstLine, 5u);
    EXPECT_EQ(outputs[1].program, "Mplus");
    // The summary joins the place, program, version and estimator, and puts the correction in
    // brackets. It uses the first output because that one names a correction.
    EXPECT_EQ(OutputSummary(outputs[0]), "line 5: lavaan 0.5-23.1097, ML (Satorra-Bentler)");
}

TEST(ReadOutputs, FindsNothingInATextThatIsNoOutput) {
    EXPECT_TRUE(ReadOutputs("").empty());
    EXPECT_TRUE(ReadOutputs("label,sb0\nx,1\n").empty());
    // The length is passed because the bytes begin with a NUL; built from the literal alone, the
    // string would end there and repeat the empty case. The five bytes also hold one that is not
    // valid UTF-8 and a mix of CR and CR LF, which must lead to no output and no exception.
    EXPECT_TRUE(ReadOutputs(std::string("\0\xff\r\r\n", 5)).empty());
}

// ---------------------------------------------------------------------------
// lavaan's groups, whatever their labels, and a saturated model's family.

// As lavaan 0.6-17 prints a model with group = "g" whose values are 1, 2, 3
// (with missing values: Used and Total).
std::string NumberedGroups(bool usedAndTotal) {
    // Labels that are numbers make a group's row look like a row of plain figures. The last block
    // adds to this: its row "1" holds a group's test statistics, so 40.123 must not be taken for a
    // group's size. With usedAndTotal the size rows have two numbers, and the first is the one
    // that counts.
    return std::string("lavaan 0.6.17 ended normally after 52 iterations\n\n"
                       "  Estimator                                         ML\n"
                       "  Number of model parameters                        90\n\n") +
           (usedAndTotal ? "  Number of observations per group:               Used       Total\n"
                           "    1                                              300         310\n"
                           "    2                                              300         302\n"
                           "    3                                              300         300\n\n"
                         : "  Number of observations per group:                   \n"
                           "    1                                              300\n"
                           "    2                                              300\n"
                           "    3                                              300\n\n") +
           "Model Test User Model:\n"
           "                                              Standard      Scaled\n"
           "  Test Statistic                               123.456     118.221\n"
           "  Degrees of freedom                                72          72\n"
           "  Scaling correction factor                                  1.044\n"
           "    Satorra-Bentler correction\n"
           "  Test statistic for each group:\n"
           "    1                                           40.123      38.111\n\n";
}

// Runs both forms of the size table, which have to give the same result, because the Used column
// holds the same numbers as the table without a Total.
TEST(LavaanOutput, GroupsNumberedOneToThreeGiveTheirSizesAndTheirTotal) {
    for (const bool usedAndTotal : {false, true}) {
        const ModelOutput out = OnlyOutput(NumberedGroups(usedAndTotal));
        ASSERT_EQ(out.groups.size(), 3u) << usedAndTotal;
        EXPECT_EQ(out.groups[2].name, "3");
        EXPECT_EQ(out.groups[2].size.text, "300");
        // The total is the sum of the used cases, 300 + 300 + 300 = 900. Adding the Total column
        // would give 310 + 302 + 300 = 912. The third group has 300 in both columns, so its own
        // size could not show which column was read; this sum does.
        EXPECT_EQ(Text(out.observations), "900");
        EXPECT_EQ(Text(out.groupCount), "3");
    }
}

TEST(LavaanOutput, GroupSizesPastAnyDataSetLeaveTheObservationsUnread) {
    for (const char* size : {"5571329149991125037", "-300"}) {
        std::string text = NumberedGroups(false);
        // The first "300" before a line end is the size of group 1, and replacing three characters
        // leaves the line break alone. With "-300" the sum would be -300 + 300 + 300 = 300, a
        // believable number that is wrong, so an impossible size has to leave the total unread.
        text.replace(text.find("300\n"), 3, size);
        const ModelOutput out = OnlyOutput(text);
        EXPECT_FALSE(out.observations.has_value()) << size << ": " << Text(out.observations);
    }
}

TEST(LavaanOutput, ASaturatedModelNamesItsStandardErrors) {
    // As lavaan 0.6.14 prints MLM for a model with 0 df: both columns, no factor.
    const ModelOutput out =
        OnlyOutput("lavaan 0.6.14 ended normally after 20 iterations\n\n"
                   "  Estimator                                         ML\n\n"
                   "Model Test User Model:\n"
                   "                                              Standard      Scaled\n"
                   "  Test Statistic                                 0.000       0.000\n"
                   "  Degrees of freedom                                 0           0\n\n"
                   "Parameter Estimates:\n\n"
                   "  Standard errors                           Robust.sem\n");
    // With 0 df no scaling factor and no name of a correction are printed, so neither can show
    // that the test is a robust one. The output still has to count as scaled, or a saturated model
    // could not be compared with a model of the same estimator.
    EXPECT_EQ(TestOf(out), OutputTest::Scaled) << RefusalText(out);
    EXPECT_EQ(Text(out.df), "0");
    ASSERT_TRUE(out.standardErrors.has_value());
    // This line is in the parameter section, after the user model's test, so reading has to go on
    // past that block. Its text is kept as printed.
    EXPECT_EQ(out.standardErrors->text, "Robust.sem");
}

struct FamilyCase {
    const char* says;
    const char* file; // in saturated/, as lavaan 0.6.14 printed it
    const char* family;
    bool inferred;
};

class LavaanFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(LavaanFamily, IsReadFromWhatTheOutputSaysOfItsEstimator) {
    const FamilyCase& c = GetParam();
    const ModelOutput out = OnlyOutput(FileText(OutputsFolder() / "saturated" / c.file));
    EXPECT_EQ(TestOf(out), OutputTest::Scaled) << RefusalText(out);
    EXPECT_EQ(out.family.Text(), c.family);
    EXPECT_EQ(out.family.inferred, c.inferred);
}

INSTANTIATE_TEST_SUITE_P(
    Saturated, LavaanFamily,
    ::testing::Values(FamilyCase{"MLR with 2 df names its robust test", "equal-MLR-summary.txt",
                                 "ML (Yuan-Bentler (Mplus variant))", false},
                      FamilyCase{"MLR's short print names it too, where the file ends",
                                 "equal-MLR-print.txt", "ML (Yuan-Bentler (Mplus variant))", false},
                      FamilyCase{"saturated MLR: its sandwich standard errors",
                                 "free-MLR-summary.txt", "ML (Yuan-Bentler)", true},
                      FamilyCase{"saturated MLM: its robust.sem standard errors",
                                 "free-MLM-summary.txt", "ML (Satorra-Bentler)", true},
                      FamilyCase{"a saturated model's short print: two columns, no name",
                                 "free-MLR-print.txt", "ML (a robust test it does not name)",
                                 true}),
    test::CaseName());

TEST(LavaanOutput, AShortPrintEndingInItsWholeTestIsRead) {
    const ModelOutput out =
        OnlyOutput(FileText(OutputsFolder() / "saturated" / "equal-MLM-print.txt"));
    EXPECT_EQ(RefusalText(out), "");
    EXPECT_EQ(Text(out.chiSquare), "4.155");
    EXPECT_EQ(Text(out.df), "2");
}

TEST(LavaanOutput, WarningsThatRPrintsBeforeTheSummaryAreQuotedWhole) {
    // An R session's transcript as R 4.2 prints it: the fitting call's warning,
    // then the summary.
    const std::string text =
        "> fit <- cfa(model, data = d, estimator = \"MLR\")\n"
        "Warning message:\n"
        "In lav_model_vcov(lavmodel = lavmodel, lavsamplestats = lavsamplestats,  :\n"
        "  lavaan WARNING:\n"
        "    The variance-covariance matrix of the estimated parameters (vcov)\n"
        "    does not appear to be positive definite! The smallest eigenvalue\n"
        "    (= -3.648979e-01) is smaller than zero.\n"
        "> summary(fit)\n" +
        FileText(OutputsFolder() / "saturated" / "equal-MLR-print.txt") +
        "> fit2 <- cfa(model2, data = d)\n"
        "Warning message:\n"
        "In lav_object_post_check(object) :\n"
        "  lavaan WARNING: some estimated ov variances are negative\n"
        "> summary(fit2)\n" +
        FileText(OutputsFolder() / "saturated" / "free-MLR-print.txt");
    const std::vector<ModelOutput> outputs = ReadOutputs(text);
    ASSERT_EQ(outputs.size(), 2u);
    ASSERT_EQ(outputs[0].warnings.size(), 1u);
    EXPECT_EQ(outputs[0].warnings[0],
              "line 2: 'Warning message: In lav_model_vcov(lavmodel = lavmodel, lavsamplestats = "
              "lavsamplestats,  : lavaan WARNING: The variance-covariance matrix of the estimated "
              "parameters (vcov) does not appear to be positive definite! The smallest eigenvalue "
              "(= -3.648979e-01) is smaller than zero.'");
    ASSERT_EQ(outputs[1].warnings.size(), 1u);
    EXPECT_NE(outputs[1].warnings[0].find("'Warning message: In lav_object_post_check(object) : "
                                          "lavaan WARNING: some estimated ov variances are "
                                          "negative'"),
              std::string::npos)
        << outputs[1].warnings[0];
}

// ---------------------------------------------------------------------------
// Outputs as files and documents hold them.

std::string Utf16(const std::string& ascii, bool big, bool mark) {
    // The byte-order mark is FE FF when the high byte comes first and FF FE when the low byte
    // does. Without it the text is the same, but nothing states its byte order.
    std::string out = mark ? (big ? std::string("\xFE\xFF") : std::string("\xFF\xFE")) : "";
    for (const char c : ascii) {
        // Each character becomes two bytes, one of them zero: "l" is 00 6C in big-endian order and
        // 6C 00 in little-endian. This holds for ASCII alone, so the input must not contain other
        // characters.
        out += big ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
}

struct DocumentCase {
    const char* says;
    std::string text;
    const char* chi; // the normal chi square read
};

class OutputInADocument : public ::testing::TestWithParam<DocumentCase> {};

// The rows wrap one and the same output in different ways, so the chi square and the absence of a
// refusal are enough to show that the wrapping was taken off. The layouts themselves are checked
// by OutputLayout.
TEST_P(OutputInADocument, IsReadAsItStands) {
    const ModelOutput out = OnlyOutput(GetParam().text);
    EXPECT_EQ(Text(out.chiSquare), GetParam().chi) << RefusalText(out);
    EXPECT_FALSE(out.refusal.has_value()) << RefusalText(out);
}

// Builds the output line by line so that a prefix can be put before its text, as an indented or
// knitted document does. With an empty prefix it is the plain output that the encoding rows and
// the transcript start from.
std::string Lavaan(const std::string& prefix) {
    std::string text;
    for (const char* line :
         {"lavaan 0.6.14 ended normally after 35 iterations", "",
          "  Estimator                                         ML",
          "  Number of observations                           301", "", "Model Test User Model:",
          "                                              Standard      Scaled",
          "  Test Statistic                                85.306      80.872",
          "  Degrees of freedom                                24          24",
          "  Scaling correction factor                                  1.055",
          "    Satorra-Bentler correction", ""}) {
        // Blank lines get no prefix, so inside an indented block they are really empty. The reader
        // must not take the first of them, or a line without the prefix, as the end of the output.
        text += (std::string(line).empty() ? std::string() : prefix) + line + "\n";
    }
    return text;
}

// The transcript row drops the last character of the output, the line break of its final blank
// line. The console's next prompt then comes directly after the correction's name, with no blank
// line between them, and must not be read as part of it.
INSTANTIATE_TEST_SUITE_P(
    Documents, OutputInADocument,
    ::testing::Values(
        DocumentCase{"a UTF-8 file with a byte-order mark", "\xEF\xBB\xBF" + Lavaan(""), "85.306"},
        DocumentCase{"UTF-16, little-endian, with its mark (R's sink on Windows)",
                     Utf16(Lavaan(""), false, true), "85.306"},
        DocumentCase{"UTF-16, big-endian, with its mark", Utf16(Lavaan(""), true, true), "85.306"},
        DocumentCase{"a Markdown code block indented by four spaces",
                     "Some text.\n\n" + Lavaan("    ") + "\nMore text.\n", "85.306"},
        DocumentCase{"a knitted document's lines inside such a code block",
                     "Text.\n\n" + Lavaan("    #> ") + "\n", "85.306"},
        DocumentCase{"an R console's transcript",
                     "> fit <- cfa(model, data = HolzingerSwineford1939,\n"
                     "+            estimator = \"MLM\")\n> summary(fit)\n" +
                         Lavaan("").substr(0, Lavaan("").size() - 1) + "> \n",
                     "85.306"}),
    test::CaseName());

// Finding no output is correct here, but a bare "no output" would puzzle a user who sees a
// readable file in an editor. HoldsNoOutput therefore looks at the bytes again and names the
// encoding as the cause.
TEST(OutputFile, InUtf16WithoutItsMarkSaysSo) {
    // The last argument leaves out the mark, which is the one difference from the little-endian
    // row above that is read.
    const std::string bytes = Utf16(Lavaan(""), false, false);
    EXPECT_TRUE(ReadOutputs(bytes).empty());
    EXPECT_NE(HoldsNoOutput("'a.txt'", bytes).find("UTF-16 text without a byte-order mark"),
              std::string::npos);
}

// ---------------------------------------------------------------------------
// The real outputs of the shared set, as cut into tests/data/outputs/real.

struct KindCase {
    const char* says;
    std::string bytes;
    const char* words; // part of why the file holds no output
};

class FileOfAnotherKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(FileOfAnotherKind, IsSaidToBeWhatItIs) {
    const KindCase& c = GetParam();
    EXPECT_TRUE(ReadOutputs(c.bytes).empty());
    const std::string why = HoldsNoOutput("'given'", c.bytes);
    EXPECT_NE(why.find(c.words), std::string::npos) << why;
}

// The first bytes of each kind, as the programs that make them write them.
std::string WindowsProgram() {
    std::string bytes = "MZ" + std::string(0x3A, '\x90') + std::string("\x80\0\0\0", 4);
    bytes.resize(0x80, '\0');
    return bytes + std::string("PE\0\0", 4) + std::string(64, '\x01');
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FileOfAnotherKind,
    ::testing::Values(
        KindCase{"a PDF", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj", "it is a PDF document: give"},
        KindCase{"a Word document", std::string("PK\x03\x04\x14\0\x06\0", 8) + "word/document.xml",
                 "it is a Word document (.docx)"},
        KindCase{"a spreadsheet", std::string("PK\x03\x04\x14\0\x06\0", 8) + "xl/workbook.xml",
                 "it is a spreadsheet (.xlsx)"},
        KindCase{"another zip", std::string("PK\x03\x04\x14\0\0\0", 8) + "out/metric.out",
                 "it is a zip archive"},
        KindCase{"an old Word or Excel file",
                 "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(60, '\0'),
                 "an older Microsoft Office file"},
        KindCase{"a PNG image", "\x89PNG\r\n\x1A\n" + std::string("\0\0\0\x0DIHDR", 8),
                 "a PNG image"},
        KindCase{"a Linux program",
                 "\x7F"
                 "ELF\x02\x01\x01" +
                     std::string(40, '\0'),
                 "it is a program (an ELF executable"},
        KindCase{"a Windows program", WindowsProgram(), "it is a program (a Windows executable"},
        KindCase{"an R data file", "\x1F\x8B\x08\0\0\0\0\0\0\x03", "gzip-compressed"},
        KindCase{"other binary data", std::string("\x01\x02\0\x05\x7F\x10\x11\0\x03", 9),
                 "it is binary data, not text"},
        KindCase{"UTF-32 text with its mark", std::string("\xFF\xFE\0\0l\0\0\0a\0\0\0", 12),
                 "it is UTF-32 text, which the readers do not take"}),
    test::CaseName());

#ifndef _WIN32
TEST(OutputFile, ThatIsNoRegularFileIsRefusedAtOnce) {
    // State: a FIFO with no writer, a device that gives bytes for ever.
    // Expected: refused before any byte is read (a read would wait or run on).
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("torquel-fifo-" + std::to_string(::getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/zero")}) {
        try {
            (void)ReadOutputFile(path);
            ADD_FAILURE() << path << " was read";
        } catch (const Refusal& refusal) {
            EXPECT_NE(refusal.Why().find("it is not a regular file"), std::string::npos)
                << refusal.Why();
        }
    }
    std::filesystem::remove(fifo);
}
#endif

TEST(OutputFile, WhoseFirstBytesSayItIsNoTextIsNotReadFurther) {
    // State: a PDF of 2 MB. Expected: refused as a PDF from its first block.
    const std::filesystem::path pdf = std::filesystem::temp_directory_path() / "torquel-big.pdf";
    std::ofstream(pdf, std::ios::binary) << "%PDF-1.7\n" << std::string(2 << 20, 'x');
    try {
        (void)ReadOutputFile(pdf);
        ADD_FAILURE() << "the PDF was read";
    } catch (const Refusal& refusal) {
        EXPECT_NE(refusal.Why().find("it is a PDF document"), std::string::npos) << refusal.Why();
    }
    std::filesystem::remove(pdf);
}

TEST(FileOfAnotherKind, TextIsNoOtherKind) {
    for (const char* text : {"MZ twins and DZ twins\n", "PK is a column's name\n",
                             "Gr\xC3\xB6\xC3\x9F"
                             "e und H\xC3\xA4"
                             "ufigkeit\r\n\tTab\n"}) {
        EXPECT_EQ(KindOfBytes(text), "") << text;
    }
}

// Outputs as researchers publish them, each a real file's excerpt
// (real/SOURCES.tsv): every number read from the output's own lines (a
// page's <pre> elements, a document's indented or fenced blocks), none from
// its prose or markup, each row under its own heading in that version's
// layout.
struct PublishedCase {
    const char* says;
    const char* file;
    const char* chi;
    const char* df;
    const char* cfi;
    const char* ciLow;
    const char* ciHigh;
    const char* pclose;
};

class PublishedOutput : public ::testing::TestWithParam<PublishedCase> {};

// The lines of the file inside its output's blocks (1 for the first): an
// HTML page's <pre> elements, a Markdown document's indented lines.
std::vector<bool> OutputBlockLines(const std::string& text, bool html) {
    std::vector<bool> inside{false};
    bool pre = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        pre = pre || line.find("<pre") != std::string::npos;
        inside.push_back(html ? pre : line.starts_with("    "));
        pre = pre && line.find("</pre>") == std::string::npos;
    }
    return inside;
}

TEST_P(PublishedOutput, IsReadFromTheOutputsOwnLinesOnly) {
    const PublishedCase& c = GetParam();
    const std::string text = FileText(OutputsFolder() / "real" / c.file);
    const ModelOutput out = OnlyOutput(text);
    EXPECT_EQ(Text(out.chiSquare), c.chi);
    EXPECT_EQ(Text(out.df), c.df);
    const auto fit = [&](std::string_view index) {
        const FitIndex* found = out.Fit(index, FitVariant::Standard);
        return found ? found->number.text : "-";
    };
    EXPECT_EQ(fit("cfi"), c.cfi);
    EXPECT_EQ(fit("rmsea_ci_low"), c.ciLow);
    EXPECT_EQ(fit("rmsea_ci_high"), c.ciHigh);
    EXPECT_EQ(fit("rmsea_pclose"), c.pclose);
    const std::vector<bool> inside =
        OutputBlockLines(text, std::string_view(c.file).ends_with(".html"));
    for (const std::size_t line : LinesRead(out)) {
        EXPECT_TRUE(line < inside.size() && inside[line]) << "line " << line << " is no output's";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Published, PublishedOutput,
    ::testing::Values(
        PublishedCase{"a bookdown page's summary inside <pre><code>, with &lt;= in its rows",
                      "lavaan/lhbikos__ReC_Psychometrics__docs_Invariance.html", "155.238", "164",
                      "1.000", "0.000", "0.013", "1.000"},
        PublishedCase{"lavaan 0.6-3 in a knitted document's indented block: lower-case headings, "
                      "the interval on one line",
                      "lavaan/takuizum__takuizum.github.io__20190121_confirmed_factor_analysis_"
                      "with_Stan.md",
                      "111.070", "8", "0.976", "0.095", "0.133", "0.000"}),
    test::CaseName());

TEST(PublishedOutput, ProseBetweenAMarkdownDocumentsBlocksIsNeverRead) {
    // State: a knitted document whose prose states numbers as the rows of a
    // summary do, at a line's start. Expected: nothing read from the prose.
    const std::string text = "```r\nsummary(fit, fit.measures = TRUE)\n```\n\n"
                             "    lavaan 0.6-3 ended normally after 24 iterations\n\n"
                             "      Number of observations                          1000\n\n"
                             "      Estimator                                         ML\n"
                             "      Model Fit Test Statistic                     111.070\n"
                             "      Degrees of freedom                                 8\n"
                             "      P-value (Chi-square)                           0.000\n\n"
                             "The RMSEA below is what we report.\n\n"
                             "Root Mean Square Error of Approximation:\n\n"
                             "RMSEA                                          0.050\n";
    const ModelOutput out = OnlyOutput(text);
    EXPECT_EQ(Text(out.chiSquare), "111.070");
    EXPECT_EQ(out.Fit("rmsea", FitVariant::Standard), nullptr);
}

// A LaTeX document from an .Rnw (latex/make.R: knitr's verbatim behind
// "## ", Sweave's Soutput without it): a summary without fit measures, and
// below it prose stating a CFI and an RMSEA under their headings, as the
// summary's rows are printed.
class LatexDocument : public ::testing::TestWithParam<const char*> {};

// The lines of a LaTeX document inside its verbatim environments (1 for the
// first).
std::vector<bool> VerbatimLines(const std::string& text) {
    std::vector<bool> inside{false};
    bool verbatim = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const bool ends = line.starts_with("\\end{verbatim}") || line.starts_with("\\end{Soutput}");
        inside.push_back(verbatim && !ends);
        verbatim = (verbatim && !ends) || line.starts_with("\\begin{verbatim}") ||
                   line.starts_with("\\begin{Soutput}");
    }
    return inside;
}

TEST_P(LatexDocument, IsReadFromItsVerbatimOutputOnly) {
    const std::string text = FileText(OutputsFolder() / "latex" / GetParam());
    const std::vector<ModelOutput> outputs = ReadOutputs(text);
    ASSERT_EQ(outputs.size(), 1U);
    EXPECT_EQ(Text(outputs[0].scaledChiSquare), "121.741");
    EXPECT_EQ(Text(outputs[0].df), "48");
    EXPECT_EQ(outputs[0].Fit("cfi", FitVariant::Standard), nullptr);
    EXPECT_EQ(outputs[0].Fit("rmsea", FitVariant::Standard), nullptr);
    const std::vector<bool> inside = VerbatimLines(text);
    for (const ModelOutput& out : outputs) {
        for (const std::size_t line : LinesRead(out)) {
            EXPECT_TRUE(line < inside.size() && inside[line]) << "line " << line << " is prose";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Knitted, LatexDocument,
                         ::testing::Values("school-knitr.tex", "school-sweave.tex"));

struct SharedCase {
    const char* says;
    const char* file;
    OutputTest test;
    // For an output without a scaled chi square this is the normal one, as in the ML row with
    // 85.306.
    const char* scaled; // the statistic read, "-" when none
    const char* df;
    const char* logLikelihood;
    const char* freeParameters;
};

class SharedOutput : public ::testing::TestWithParam<SharedCase> {};

// Checks the fields as well as the verdict, also for outputs that are refused. A refusal does not
// clear what was read: the MLMV row still expects 78.546 on 24 df, so a user can be shown what the
// output holds.
TEST_P(SharedOutput, IsReadOrRefusedWithItsReason) {
    const std::vector<ModelOutput> outputs =
        ReadOutputs(FileText(OutputsFolder() / "real" / GetParam().file));
    // Has to stop the test when nothing was found, since back on an empty vector is undefined.
    ASSERT_FALSE(outputs.empty());
    // The last output is the one checked. This matters for the knitted lavaan document, whose row
    // is about its second output.
    const ModelOutput& out = outputs.back();
    const SharedCase& c = GetParam();
    EXPECT_EQ(TestOf(out), c.test) << RefusalText(out);
    // Prefers the scaled statistic and falls back on the normal one, so one column of the table
    // serves both kinds. An output with neither gives "-".
    EXPECT_EQ(Text(out.scaledChiSquare ? out.scaledChiSquare : out.chiSquare), c.scaled);
    EXPECT_EQ(Text(out.df), c.df);
    EXPECT_EQ(Text(out.logLikelihood), c.logLikelihood);
    EXPECT_EQ(Text(out.freeParameters), c.freeParameters);
}

using T = OutputTest;
// Several rows expect Scaled although no chi square is read, such as the mixture model. The
// verdict there rests on something other than the chi square, and the log likelihood and free
// parameters are the numbers those rows do hold. WLSM is the opposite case: it has a chi square
// but no log likelihood.
INSTANTIATE_TEST_SUITE_P(
    Shared, SharedOutput,
    ::testing::Values(
        SharedCase{"Mplus 8.2 MLR with observed information",
                   "mplus/lavaan-mplus__HS_HS.mean.MLR.observed.out", T::Scaled, "87.132", "24",
                   "-3737.745", "30"},
        SharedCase{"Mplus 8.2 MLR with expected information",
                   "mplus/lavaan-mplus__HS_HS.mean.MLR.expected.out", T::Scaled, "81.921", "24",
                   "-3737.745", "30"},
        SharedCase{"Mplus 8.2 MLM", "mplus/lavaan-mplus__HS_HS.mean.MLM.out", T::Scaled, "81.908",
                   "24", "-3737.745", "30"},
        SharedCase{"Mplus 8.2 MLMV is refused", "mplus/lavaan-mplus__HS_HS.mean.MLMV.out",
                   T::Refused, "78.546", "24", "-3737.745", "30"},
        SharedCase{"Mplus 8.2 ML gets the ordinary test",
                   "mplus/lavaan-mplus__HS_HS.mean.ML.expected.out", T::Ordinary, "85.306", "24",
                   "-3737.745", "30"},
        SharedCase{"Mplus 8.2 MLR in two groups",
                   "mplus/lavaan-mplus__HS_multi_HS.multi.mean.MLR.expected.out", T::Scaled,
                   "116.230", "48", "-3682.198", "60"},
        SharedCase{"Mplus 8.2 MLM in two groups",
                   "mplus/lavaan-mplus__HS_multi_HS.multi.mean.MLM.out", T::Scaled, "113.460", "48",
                   "-3682.198", "60"},
        SharedCase{"Mplus 8.2 MLR with missing data",
                   "mplus/lavaan-mplus__HS_missing_HS.missing.MLR.observed.out", T::Scaled,
                   "85.834", "24", "-3507.165", "30"},
        SharedCase{"Mplus 6.1 MLR", "mplus/lavaan-mplus__Bollen_BB.MLR.out", T::Scaled, "45.265",
                   "38", "-1401.186", "39"},
        SharedCase{"Mplus 8.2 MLM of Bollen's model",
                   "mplus/lavaan-mplus__Bollen_Bollen.mean.MLM.out", T::Scaled, "43.633", "38",
                   "-1548.818", "39"},
        SharedCase{"Mplus 8.2 WLSM", "mplus/lavaan-mplus__Categorical_ex5.2.WLSM.out", T::Scaled,
                   "4.865", "8", "-", "13"},
        SharedCase{"Mplus 8.2 WLSM in two groups",
                   "mplus/lavaan-mplus__Categorical_ex5.16.WLSM.out", T::Scaled, "32.788", "41",
                   "-", "37"},
        SharedCase{"Mplus 8.2 WLSMV is refused", "mplus/lavaan-mplus__Categorical_ex5.16.WLSMV.out",
                   T::Refused, "33.720", "41", "-", "37"},
        SharedCase{"Mplus 8.2 ULSMV is refused", "mplus/lavaan-mplus__Categorical_ex3.4.ULSMV.out",
                   T::Refused, "0.000", "0", "-", "3"},
        SharedCase{"Mplus 8.2 two-level MLR, saturated", "mplus/lavaan-mplus__MPLUS_ex_ex9.1a.out",
                   T::Scaled, "0.000", "0", "-1525.938", "6"},
        SharedCase{"Mplus 9 mixture without a chi square", "mplus/MplusAutomation__three_cov.out",
                   T::Scaled, "-", "-", "-3015.531", "6"},
        SharedCase{"Mplus 8.8 with a categorical outcomes' chi square only",
                   "mplus/MplusAutomation__ex7.3.out", T::Scaled, "-", "-", "-965.244", "9"},
        SharedCase{"Mplus 8.11 for the Mac, WLSMV, is refused",
                   "mplus/MplusAutomation__mplus_ug_8.11_ch5_ex5.2.out", T::Refused, "5.482", "8",
                   "-", "13"},
        SharedCase{"Mplus 8.11 for the Mac, MLR without a chi square",
                   "mplus/MplusAutomation__mplus_ug_8.11_ch5_ex5.5.out", T::Scaled, "-", "-",
                   "-121621.098", "100"},
        SharedCase{"Mplus 8.9 for Linux", "mplus/MplusAutomation__mplus_ug_8.9_ch3_ex3.2.out",
                   T::Scaled, "-", "-", "-1142.885", "4"},
        SharedCase{"Mplus 7.31 for the Mac",
                   "mplus/MplusAutomation__lca_cfa_example_templateExample_CFA_CFA.out", T::Scaled,
                   "-", "-", "-3610.870", "12"},
        SharedCase{"lavaan 0.5 knitted, its second output", "lavaan/just-enough-r__docs_cfa.md",
                   T::Scaled, "75.703", "23", "-", "-"},
        SharedCase{"lavaan 0.6.14 MLMV is refused", "lavaan/hs-free-MLMV.txt", T::Refused, "75.853",
                   "24", "-", "21"},
        SharedCase{"lavaan 0.6.14 MLM with equality constraints", "lavaan/hs-equal-MLM.txt",
                   T::Scaled, "93.786", "27", "-", "18"},
        SharedCase{"lavaan 0.6.14 MLR", "lavaan/hs-free-MLR.txt", T::Scaled, "87.132", "24",
                   "-3737.745", "21"},
        SharedCase{"lavaan 0.6.14 scalar model in two groups", "lavaan/school-scalar-MLM.txt",
                   T::Scaled, "161.320", "60", "-", "48"}),
    test::CaseName());

// ---------------------------------------------------------------------------
// Fit indices, each in every variant the output prints, with its line.

struct FitCase {
    const char* says;
    const char* file; // in real/
    const char* index;
    FitVariant variant;
    const char* printed; // "-" where the output prints none
    std::size_t line;
};

class FitIndices : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitIndices, AreReadAsPrintedWithTheirLines) {
    const FitCase& c = GetParam();
    const ModelOutput out = OnlyOutput(FileText(OutputsFolder() / "real" / PathOfUtf8(c.file)));
    const auto found = std::find_if(out.fit.begin(), out.fit.end(), [&](const FitIndex& fit) {
        return fit.index == c.index && fit.variant == c.variant;
    });
    if (std::string_view(c.printed) == "-") {
        EXPECT_EQ(found, out.fit.end()) << found->number.text;
        return;
    }
    ASSERT_NE(found, out.fit.end());
    EXPECT_EQ(found->number.text, c.printed);
    EXPECT_EQ(found->number.line, c.line);
}

constexpr const char* kLavaanMlr = "lavaan/hs-free-MLR.txt";
constexpr const char* kMplusMlr = "mplus/lavaan-mplus__HS_multi_HS.multi.mean.MLR.expected.out";
constexpr const char* kMplusMl = "mplus/lavaan-mplus__HS_HS.mean.ML.expected.out";
constexpr const char* kStataSb =
    "stata/diana-rausch__ResearchDataSexualityRelationship__log_04_SEM_full_ML-SB_standardized.log";

INSTANTIATE_TEST_SUITE_P(
    Real, FitIndices,
    ::testing::Values(
        FitCase{"lavaan's CFI in its Standard column", kLavaanMlr, "cfi", FitVariant::Standard,
                "0.931", 26},
        FitCase{"lavaan's CFI in its Scaled column", kLavaanMlr, "cfi", FitVariant::Scaled, "0.925",
                26},
        FitCase{"lavaan's robust CFI, alone in the Scaled column", kLavaanMlr, "cfi",
                FitVariant::Robust, "0.930", 29},
        FitCase{"lavaan's RMSEA interval's lower end", kLavaanMlr, "rmsea_ci_low",
                FitVariant::Standard, "0.071", 48},
        FitCase{"lavaan's robust RMSEA interval, labelled as the standard one", kLavaanMlr,
                "rmsea_ci_high", FitVariant::Robust, "0.114", 55},
        FitCase{"lavaan's p-value for RMSEA <= .05, not the one for >= .08", kLavaanMlr,
                "rmsea_pclose", FitVariant::Scaled, "0.001", 50},
        FitCase{"lavaan's robust p-value", kLavaanMlr, "rmsea_pclose", FitVariant::Robust, "0.001",
                56},
        FitCase{"lavaan's SRMR in both columns", kLavaanMlr, "srmr", FitVariant::Scaled, "0.065",
                61},
        FitCase{"lavaan's AIC", kLavaanMlr, "aic", FitVariant::Standard, "7517.490", 41},
        FitCase{"Mplus's CFI under MLR, from the scaled chi square", kMplusMlr, "cfi",
                FitVariant::Scaled, "0.921", 203},
        FitCase{"Mplus prints no standard CFI under MLR", kMplusMlr, "cfi", FitVariant::Standard,
                "-", 0},
        FitCase{"Mplus's interval on one line: its upper end", kMplusMlr, "rmsea_ci_high",
                FitVariant::Scaled, "0.120", 198},
        FitCase{"Mplus's SRMR, from no chi square", kMplusMlr, "srmr", FitVariant::Standard,
                "0.068", 214},
        FitCase{"Mplus's BIC", kMplusMlr, "bic", FitVariant::Standard, "7706.822", 173},
        FitCase{"Mplus's CFI under ML", kMplusMl, "cfi", FitVariant::Standard, "0.931", 141},
        FitCase{"Stata's CFI", kStataSb, "cfi", FitVariant::Standard, "0.981", 85},
        FitCase{"Stata's CFI_SB", kStataSb, "cfi", FitVariant::Scaled, "0.982", 89},
        FitCase{"Stata's interval's lower bound", kStataSb, "rmsea_ci_low", FitVariant::Standard,
                "0.028", 73},
        FitCase{"Stata has no _SB interval", kStataSb, "rmsea_ci_low", FitVariant::Scaled, "-", 0}),
    test::CaseName());

// ---------------------------------------------------------------------------
// Stata: sem's results and estat gof in a log, text or SMCL.

struct StataCase {
    const char* says;
    const char* file; // in real/stata, with #N
    // Written without a thousands separator: a log that prints 1,255 has to be read as 1255.
    const char* observations;
    const char* chi;
    const char* scaled; // "-" when none
    const char* df;
    OutputTest test;
};

class StataLog : public ::testing::TestWithParam<StataCase> {};

// A log can hold several models, so a row names both the file and which of its outputs is meant.
// The test splits the two, reads the whole log and checks that one output, so a model missed
// earlier in the log would shift the numbers and show up as a failure.
TEST_P(StataLog, IsReadWithTheNumbersItPrints) {
    const StataCase& c = GetParam();
    const std::string name = c.file;
    // Searches from the end, so a # within the file's own name would stay part of the name. The
    // part after the mark has to be a number, or std::stoul throws.
    const std::size_t mark = name.rfind('#');
    // One file name holds a letter outside ASCII, written as its UTF-8 bytes. PathOfUtf8 makes the
    // path from them, because on Windows a path built from a plain narrow string would be read in
    // the system's code page and the file would not be found.
    const std::vector<ModelOutput> outputs = ReadOutputs(
        FileText(OutputsFolder() / "real" / "stata" / PathOfUtf8(name.substr(0, mark))));
    const std::size_t index = std::stoul(name.substr(mark + 1));
    // Guards the index below. Outputs are numbered from 1, so "#2" is outputs[1]; a row must not
    // use 0, which would pass this check and then wrap around in the subtraction.
    ASSERT_GE(outputs.size(), index);
    const ModelOutput& out = outputs[index - 1];
    EXPECT_EQ(out.program, "Stata");
    EXPECT_EQ(Text(out.observations), c.observations);
    EXPECT_EQ(Text(out.chiSquare), c.chi);
    EXPECT_EQ(Text(out.scaledChiSquare), c.scaled);
    EXPECT_EQ(Text(out.df), c.df);
    EXPECT_EQ(TestOf(out), c.test) << RefusalText(out);
}

// The last log is used three times to show what decides the verdict. Outputs 4 and 5 have the same
// chi square, 6310.301 on 105 df, but only output 4 has a scaled value beside it, so output 5 is
// refused and not given the ordinary test. The ADF output is refused too, with its chi square
// still read.
INSTANTIATE_TEST_SUITE_P(
    Real, StataLog,
    ::testing::Values(
        StataCase{"estat gof's three decimals, not the footer's two, and N without its comma",
                  "diana-rausch__ResearchDataSexualityRelationship__log_04_SEM_full_ML-SB_"
                  "standardized.log#1",
                  "1255", "185.755", "172.216", "75", OutputTest::Scaled},
        StataCase{"the second of three models fitted one after another",
                  "diana-rausch__ResearchDataSexualityRelationship__log_06_SEM_Gruppe_"
                  "Beziehungsl\xC3\xA4nge_ML-SB_standardisiert.log#2",
                  "408", "166.375", "157.459", "101", OutputTest::Scaled},
        StataCase{"an independence model by ML with vce(sbentler), its baseline's nonsense "
                  "left aside",
                  "diana-rausch__ResearchDataSexualityRelationship__log_13_Baseline_CFI-TLI.log#4",
                  "1255", "6310.301", "5807.963", "105", OutputTest::Scaled},
        StataCase{"ADF is refused",
                  "diana-rausch__ResearchDataSexualityRelationship__log_13_Baseline_CFI-TLI.log#1",
                  "1255", "1710.254", "-", "105", OutputTest::Refused},
        StataCase{"ML without vce(sbentler) is refused",
                  "diana-rausch__ResearchDataSexualityRelationship__log_13_Baseline_CFI-TLI.log#5",
                  "1255", "6310.301", "-", "105", OutputTest::Refused}),
    test::CaseName());

// As Stata writes a log in SMCL, with its footer alone (no estat gof) and
// two groups.
constexpr const char* kSmclLog =
    "{smcl}\n"
    "{com}. sem (F1 -> x1 x2 x3), group(school) vce(sbentler)\n"
    "{txt}Structural equation model{col 49}Number of obs{col 67}= {res}{space 6}301\n"
    "{txt}Grouping variable  = {res}school{txt}{col 49}Number of groups{col 67}= {res}{space 8}2\n"
    "{txt}Estimation method  = {res}ml\n"
    "{txt}Log pseudolikelihood= {res}-3737.745\n"
    "{txt}{hline 20}{c +}{hline 20}\n"
    "{txt}LR test of model vs. saturated: chi2({res}12{txt})  = {res}    85.31{txt}, "
    "Prob > chi2 = {res}0.0000\n"
    "{txt}Satorra-Bentler scaled test:    chi2({res}12{txt})  = {res}    75.70{txt}, "
    "Prob > chi2 = {res}0.0000\n";

// SMCL puts its formatting tags between the words and the numbers, and even inside the brackets of
// chi2, as in "chi2({res}12{txt})". They have to be taken out before the lines can be matched.
// Columns are made by {col} and {space} tags instead of blanks, so a reader that relied on spacing
// would find nothing.
TEST(StataLog, InSmclWithItsFooterAloneIsReadToTheFootersTwoDecimals) {
    const ModelOutput out = OnlyOutput(kSmclLog);
    EXPECT_EQ(TestOf(out), OutputTest::Scaled) << RefusalText(out);
    EXPECT_EQ(Text(out.observations), "301");
    // The group count shares its line with the grouping variable, so it has to be found in the
    // second half of that line.
    EXPECT_EQ(Text(out.groupCount), "2");
    // With no estat gof the footer is the one source of the statistics. Its two decimals are kept
    // as printed: "75.70" must not be shortened to 75.7, since the number of decimals tells how
    // precisely the value is known.
    EXPECT_EQ(Text(out.chiSquare), "85.31");
    EXPECT_EQ(Text(out.scaledChiSquare), "75.70");
    EXPECT_EQ(Text(out.df), "12");
    ASSERT_TRUE(out.correction.has_value());
    // The name comes from the footer's label "Satorra-Bentler scaled test", cut down to the same
    // form that the lavaan rows expect.
    EXPECT_EQ(out.correction->text, "Satorra-Bentler");
}

} // namespace
} // namespace torquel
