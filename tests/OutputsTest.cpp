// Reading SEM programs' outputs: what each layout yields, what is refused
// and why, and the real outputs of the shared set (excerpts kept in
// tests/data/outputs/real), each read or refused with its reason.
#include "comparing/Comparison.h"
#include "outputs/ModelOutput.h"
#include "outputs/OutputFiles.h"
#include "support/CaseName.h"
#include "support/SemOutputs.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    const char* chi;    // normal chi square as printed, "-" when absent
    const char* scaled; // scaled chi square
    const char* factor; // its scaling factor
    const char* df;
    const char* correction; // lavaan's robust test, "" for none
    OutputTest test;
};

class OutputLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OutputLayout, YieldsTheUserModelsTest) {
    const LayoutCase& c = GetParam();
    const ModelOutput out = OnlyOutput(c.text);
    EXPECT_EQ(out.program, c.program);
    EXPECT_EQ(out.version, c.version);
    EXPECT_EQ(Text(out.chiSquare), c.chi);
    EXPECT_EQ(Text(out.scaledChiSquare), c.scaled);
    EXPECT_EQ(Text(out.scalingFactor), c.factor);
    EXPECT_EQ(Text(out.df), c.df);
    EXPECT_EQ(out.correction ? out.correction->text : "", c.correction);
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
    "    for the Satorra-Bentler correction\n";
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

MplusParts MplusMl() {
    MplusParts p;
    p.estimator = "ML";
    p.chiValue = "85.306";
    return p;
}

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
                   "##     Satorra-Bentler correction\n",
                   "lavaan", "0.6.14", "85.306", "80.872", "1.055", "24", "Satorra-Bentler",
                   OutputTest::Scaled},
        LayoutCase{"lavaan's plain ML has one column and gets the ordinary test",
                   "lavaan 0.6.14 ended normally after 35 iterations\n\n"
                   "Model Test User Model:\n\n"
                   "  Test statistic                                85.306\n"
                   "  Degrees of freedom                                24\n",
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

TEST_P(RefusedOutput, SaysWhy) {
    const ModelOutput out = OnlyOutput(GetParam().text);
    EXPECT_EQ(TestOf(out), OutputTest::Refused);
    EXPECT_NE(RefusalText(out).find(GetParam().reason), std::string::npos) << RefusalText(out);
}

MplusParts WithEstimator(const char* estimator) {
    MplusParts p;
    p.estimator = estimator;
    return p;
}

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
        RefusalCase{"lavaan's scaled-shifted test",
                    "lavaan 0.6.14 ended normally after 35 iterations\n\n"
                    "Model Test User Model:\n"
                    "                                              Standard      Scaled\n"
                    "  Test Statistic                                85.306      75.853\n"
                    "  Degrees of freedom                                24          24\n"
                    "  Scaling correction factor                                  1.157\n"
                    "  Shift parameter                                            2.118\n"
                    "    simple second-order correction\n",
                    "mean-and-variance adjusted"},
        RefusalCase{"lavaan that did not converge",
                    "lavaan 0.6-9 did NOT end normally after 1000 iterations\n",
                    "'lavaan 0.6-9 did NOT end normally after 1000 iterations'"}),
    test::CaseName());

TEST(MplusOutput, WithANonPositiveDefiniteWarningIsUsedAndTheWarningQuoted) {
    MplusParts p;
    p.extra = "     WARNING:  THE LATENT VARIABLE COVARIANCE MATRIX (PSI) IS NOT POSITIVE "
              "DEFINITE.\n\n";
    const ModelOutput out = OnlyOutput(MplusText(p));
    EXPECT_EQ(TestOf(out), OutputTest::Scaled);
    ASSERT_EQ(out.warnings.size(), 1u);
    EXPECT_NE(out.warnings[0].find("'WARNING:  THE LATENT VARIABLE COVARIANCE MATRIX (PSI) IS "
                                   "NOT POSITIVE DEFINITE.'"),
              std::string::npos)
        << out.warnings[0];
}

TEST(MplusOutput, WithADifftestResultGivesTheProgramsTest) {
    MplusParts p = WithEstimator("WLSMV");
    p.extra = "Chi-Square Test for Difference Testing\n\n"
              "          Value                              8.418\n"
              "          Degrees of Freedom                     3\n"
              "          P-Value                           0.0381\n\n";
    const ModelOutput more = OnlyOutput(MplusText(p));
    ASSERT_EQ(TestOf(more), OutputTest::ProgramDifference) << RefusalText(more);
    MplusParts lessParts = WithEstimator("WLSMV");
    lessParts.df = "21";
    const ModelOutput less = ReadOutputs(MplusText(lessParts)).front();
    const ComparisonOutcome outcome =
        Compare(Model{"more.out", "", {}, &more}, Model{"less.out", "", {}, &less}, "1", "");
    ASSERT_EQ(outcome.status, ComparisonStatus::Ok) << outcome.message;
    EXPECT_EQ(outcome.scaledDifference, 8.418);
    EXPECT_EQ(outcome.df, 3.0);
    // Q(3/2, 8.418/2), mpmath at 40 digits; the range from 8.4175 to 8.4185.
    EXPECT_NEAR(*outcome.p, 0.03811845896401552, 1e-15);
    EXPECT_EQ(outcome.scaledDifferenceLow, 8.4175);
    EXPECT_NE(outcome.note.find("DIFFTEST"), std::string::npos);
}

TEST(MplusOutput, WithADifftestWhoseProbabilityCannotBeComputedSaysWhy) {
    MplusParts p = WithEstimator("WLSMV");
    p.extra = "Chi-Square Test for Difference Testing\n\n"
              "          Value                     1000000000000000.000\n"
              "          Degrees of Freedom        1000000000000000\n\n";
    const ModelOutput more = OnlyOutput(MplusText(p));
    MplusParts lessParts = WithEstimator("WLSMV");
    lessParts.df = "21";
    const ModelOutput less = OnlyOutput(MplusText(lessParts));
    const ComparisonOutcome outcome = Compare(Model{"more.out", "", {}, &more},
                                              Model{"less.out", "", {}, &less}, "1", "");
    EXPECT_EQ(outcome.status, ComparisonStatus::Error);
    EXPECT_EQ(outcome.message,
              "row 1: the probability of the program's difference test (1000000000000000.000 on "
              "1000000000000000 df) could not be computed to double precision");
}

TEST(ReadOutputs, FindsEveryOutputOfAFileThatHoldsSeveral) {
    const std::string text = "# Report\n\n```r\nsummary(fit)\n" + std::string(kLavaan05) +
                             "```\n\n```r\nsummary(fit2)\n" + MplusText(MplusParts{}) + "```\n";
    const std::vector<ModelOutput> outputs = ReadOutputs(text);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].program, "lavaan");
    EXPECT_EQ(outputs[0].firstLine, 5u);
    EXPECT_EQ(outputs[1].program, "Mplus");
    EXPECT_EQ(OutputSummary(outputs[0]), "line 5: lavaan 0.5-23.1097, ML (Satorra-Bentler)");
}

TEST(ReadOutputs, FindsNothingInATextThatIsNoOutput) {
    EXPECT_TRUE(ReadOutputs("").empty());
    EXPECT_TRUE(ReadOutputs("label,sb0\nx,1\n").empty());
    EXPECT_TRUE(ReadOutputs(std::string("\0\xff\r\r\n", 5)).empty());
}

// ---------------------------------------------------------------------------
// The real outputs of the shared set, as cut into tests/data/outputs/real.

struct SharedCase {
    const char* says;
    const char* file;
    OutputTest test;
    const char* scaled; // the statistic read, "-" when none
    const char* df;
    const char* logLikelihood;
    const char* freeParameters;
};

class SharedOutput : public ::testing::TestWithParam<SharedCase> {};

TEST_P(SharedOutput, IsReadOrRefusedWithItsReason) {
    const std::vector<ModelOutput> outputs =
        ReadOutputs(FileText(OutputsFolder() / "real" / GetParam().file));
    ASSERT_FALSE(outputs.empty());
    const ModelOutput& out = outputs.back();
    const SharedCase& c = GetParam();
    EXPECT_EQ(TestOf(out), c.test) << RefusalText(out);
    EXPECT_EQ(Text(out.scaledChiSquare ? out.scaledChiSquare : out.chiSquare), c.scaled);
    EXPECT_EQ(Text(out.df), c.df);
    EXPECT_EQ(Text(out.logLikelihood), c.logLikelihood);
    EXPECT_EQ(Text(out.freeParameters), c.freeParameters);
}

using T = OutputTest;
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

} // namespace
} // namespace torquel
