// The incomplete gamma routines, the chi-square probability and the scaled
// difference test, against published chi-square tables and Boost.Math.
#include "runtime/Format.h"
#include "runtime/RunTimeError.h"
#include "stats/ChiSquare.h"
#include "stats/Enclosure.h"
#include "stats/ScaledDifference.h"
#include "stats/UpperTail.h"

#include "support/CaseName.h"
#include "worksheet/WindowedPause.h"
#include <boost/math/special_functions/gamma.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace torquel {
namespace {

// Records each pause and lets the routine carry on, as a console build would
// after its line of input.
class RecordingPause : public PauseHandler {
public:
    void Pause(const std::string& diagnostic) const override { pauses.push_back(diagnostic); }
    // Mutable because Pause is const in the handler's interface and still has to record. Entries
    // stay in call order, so pauses[0] is the first diagnostic raised, and an empty vector means
    // the routine finished without pausing.
    mutable std::vector<std::string> pauses;
};

// The 2 is a minimum width and the 6 the number of decimals. "0.050000" is already wider than 2,
// so no padding appears and the result can be compared directly with a table entry.
std::string Six(double p) {
    return FormatFixed(p, 2, 6, ".");
}

// One row of the table. The expected value is text, so a row tests the rounded, printed
// probability and not the double behind it.
struct ProbabilityCase {
    const char* says;
    double statistic;
    double df;
    const char* printed; // six decimals, from published upper-tail tables
};

class TableProbability : public ::testing::TestWithParam<ProbabilityCase> {};

TEST_P(TableProbability, PrintsTheTabledValue) {
    const ProbabilityCase& c = GetParam();
    RecordingPause pause;
    EXPECT_EQ(Six(ChiSquareProbability(c.statistic, c.df, pause)), c.printed) << c.says;
    // A pause would mean that arguments were refused or an iteration limit was reached, so a right
    // figure alone is not enough for a row to pass.
    EXPECT_TRUE(pause.pauses.empty());
}

// The branch follows from x = statistic / 2 and a = df / 2. For 12 with 12 df, x = 6 is below a +
// 1 = 7 and the series runs; for 20 with 10 df, x = 10 is above 6 and the continued fraction runs.
// In the last row e^-2500 is far below the smallest double, so the printed value is zero.
INSTANTIATE_TEST_SUITE_P(
    PublishedTables, TableProbability,
    ::testing::Values(
        ProbabilityCase{"the 5% critical value with 1 df gives 0.05 (continued fraction)",
                        3.841458820694124, 1, "0.050000"},
        ProbabilityCase{"the 5% critical value with 2 df gives 0.05 (continued fraction)",
                        5.991464547107979, 2, "0.050000"},
        ProbabilityCase{"a statistic of 1 with 1 df takes the series", 1, 1, "0.317311"},
        ProbabilityCase{"10 with 3 df", 10, 3, "0.018566"},
        ProbabilityCase{"20 with 10 df", 20, 10, "0.029253"},
        ProbabilityCase{"12 with 12 df (series)", 12, 12, "0.445680"},
        ProbabilityCase{"the 1% critical value with 5 df", 15.08627246938899, 5, "0.010000"},
        ProbabilityCase{"a huge statistic prints as zero", 5000, 2, "0.000000"}),
    test::CaseName());

// With 2 df the upper tail is exactly e^(-statistic / 2), which gives a reference free of any
// table. The statistics 3.9, 4.0 and 4.1 give x = 1.95, 2 and 2.05, so a jump of visible size
// where the two branches meet would show here.
TEST(ChiSquareProbability, TwoDfEqualsExpOfMinusHalfTheStatisticInBothBranches) {
    RecordingPause pause;
    // x < a + 1 = 2 takes the series, x >= 2 the continued fraction.
    for (double statistic : {0.3, 1.0, 2.5, 3.9, 4.0, 4.1, 7.0, 15.0, 40.0}) {
        EXPECT_EQ(Six(ChiSquareProbability(statistic, 2, pause)), Six(std::exp(-statistic / 2)))
            << statistic;
    }
}

// The argument orders differ: GAMMq takes the bound x first and the shape a second, while GCF and
// GSER take a first. The exact comparison holds because GAMMq passes on GCF's value unchanged when
// x equals a + 1.
TEST(ChiSquareProbability, BoundEqualToShapePlusOneTakesTheContinuedFraction) {
    RecordingPause pause;
    // Statistic 4, df 2: x = 2 = a + 1.
    EXPECT_EQ(GAMMq(2.0, 1.0, pause), GCF(1.0, 2.0, pause).value);
    // The tolerance is relative: 3e-7 of e^-2 = 0.1353 allows a difference of about 4e-8.
    EXPECT_NEAR(ChiSquareProbability(4, 2, pause), std::exp(-2.0), 3e-7 * std::exp(-2.0));
}

TEST(GammaRoutines, SeriesAtZeroIsZeroWithoutDiagnostic) {
    RecordingPause pause;
    EXPECT_EQ(GSER(1.5, 0.0, pause).value, 0.0);
    // The bound 0 is below a + 1 = 2.5, so the series supplies a lower tail of 0 and the upper
    // tail is its complement, 1.
    EXPECT_EQ(GAMMq(0.0, 1.5, pause), 1.0);
    EXPECT_TRUE(pause.pauses.empty());
}

TEST(GammaRoutines, InvalidArgumentsPauseWithTheirDiagnostics) {
    RecordingPause pause;
    // GAMMq goes on after its own pause when the handler returns. Since -1 is below a + 1 = 3 it
    // calls GSER, which pauses in turn, and the result is 1 - 0. That order fixes which diagnostic
    // comes first in the list.
    EXPECT_EQ(GAMMq(-1.0, 2.0, pause), 1.0); // GSER gives 0 for x < 0 after its own pause
    ASSERT_EQ(pause.pauses.size(), 2u);
    EXPECT_EQ(pause.pauses[0], "pause in GAMMq - invalid arguments");
    EXPECT_EQ(pause.pauses[1], "pause in GSER - x less than 0");
}

// The exact logarithm is 0 at both points, so what LnGamma returns here is purely its
// approximation error. The lower limit of 1e-13 pins that error down as well: a more exact routine
// in its place would fail this test.
TEST(LnGamma, OneAndTwoAreNearZeroButNotZero) {
    for (double x : {1.0, 2.0}) {
        const double g = LnGamma(x);
        EXPECT_NE(g, 0.0) << x;
        EXPECT_LT(std::fabs(g), 1e-9) << x;
        EXPECT_GT(std::fabs(g), 1e-13) << x;
    }
}

TEST(LnGamma, AgreesWithBoostWithinTheApproximationsError) {
    for (double x : {0.5, 1.5, 3.0, 7.25, 10.0, 55.5, 1000.0, 75000.0}) {
        // The allowance grows with ln x but never falls below 1e-9. At 0.5 it is 1e-9; at 75000,
        // where ln x is about 11.2, it is about 1.1e-8. The shape 75000 is the one that 150000 df
        // leads to in the next test.
        EXPECT_NEAR(LnGamma(x), boost::math::lgamma(x),
                    1e-9 * std::max(1.0, std::fabs(std::log(x))))
            << x;
    }
}

// Here x = a = 75000, just under a + 1, so the series runs. Its terms shrink by factors x / (a +
// n), which start very close to 1, so it needs very many terms and reaches its limit before it
// converges.
TEST(ChiSquareProbability, StatisticEqualToDfAt150000ReachesTheIterationLimit) {
    RecordingPause pause;
    const double p = ChiSquareProbability(150000, 150000, pause);
    ASSERT_EQ(pause.pauses.size(), 1u);
    EXPECT_EQ(pause.pauses[0], "pause in GSER - a too large, itmax too small");
    EXPECT_GT(p, 0.0); // carried on with the last partial sum
    // The inner catch checks the code and the text, then rethrows, because EXPECT_THROW must still
    // see the exception leave the block. NoConsolePause turns the same pause into an IoError,
    // where the recording handler let the routine continue.
    EXPECT_THROW(
        {
            try {
                ChiSquareProbability(150000, 150000, NoConsolePause());
            } catch (const IoError& e) {
                EXPECT_EQ(e.Code(), 103);
                EXPECT_EQ(e.Text(), "I/O error 103");
                throw;
            }
        },
        IoError);
}

TEST(ChiSquareProbability, ContinuedFractionReachesItsLimitOnlyBeyondSixCharacterEntries) {
    RecordingPause pause;
    // x is 599999.4 and a + 1 is 500000.5, so the continued fraction runs, and it has to converge
    // without a pause even at this size.
    ChiSquareProbability(999999 * 1.2, 999999, pause); // x well above a + 1
    EXPECT_TRUE(pause.pauses.empty());
}

// Boost.Math's gamma_q as the independent reference over a grid of statistics
// and dfs in both branches, held to the accuracy stats/ChiSquare.h states.
TEST(ChiSquareProbability, AgreesWithBoostGammaQOnAGrid) {
    // One recorder serves all 288 pairs of 18 statistics and 16 dfs, so the check after the loops
    // covers the whole grid.
    RecordingPause pause;
    const std::vector<double> statistics = {0.01, 0.1, 0.5, 1,  2,   3.84, 5,   7.5,  10,
                                            15,   20,  30,  50, 100, 150,  300, 1000, 5000};
    const std::vector<double> dfs = {1,  2,  3,  4,  5,   6,   8,    10,
                                     15, 20, 30, 50, 100, 250, 1000, 10000};
    for (double statistic : statistics) {
        for (double df : dfs) {
            const double ours = ChiSquareProbability(statistic, df, pause);
            const double reference = boost::math::gamma_q(df / 2, statistic / 2);
            // This repeats the routine's own choice of branch. The series yields the lower tail
            // and p is its complement, so its error is absolute. The continued fraction yields p
            // itself and is held to a relative error: for 20 with 10 df, 1e-6 of 0.029253. The
            // added 1e-300 leaves room where the reference underflows.
            if (statistic / 2 < df / 2 + 1) {
                EXPECT_NEAR(ours, reference, 1e-6) << statistic << " " << df;
            } else {
                EXPECT_NEAR(ours, reference, 1e-6 * reference + 1e-300) << statistic << " " << df;
            }
        }
    }
    EXPECT_TRUE(pause.pauses.empty());
}

WorksheetValues Values(double sbMore, double more, double dfMore, double sbLess, double less,
                       double dfLess) {
    return WorksheetValues{sbMore, more, dfMore, sbLess, less, dfLess};
}

TEST(ScaledDifferenceTest, WorkedExample) {
    RecordingPause pause;
    // The factors are 50 / 40 = 1.25 and 24 / 20 = 1.2, and the difference is 50 - 24 = 26 on 10 -
    // 8 = 2 df. The scaling of the difference is (10 * 1.25 - 8 * 1.2) / 2 = 1.45, and 26 / 1.45
    // gives 17.9310.
    const ScaledDifferenceResult r = ScaledDifferenceTest(Values(40, 50, 10, 20, 24, 8), pause);
    EXPECT_EQ(r.ScalingFactorMore, 1.25);
    EXPECT_EQ(r.ScalingFactorLess, 1.2);
    EXPECT_EQ(r.ChiSquareDifference, 26.0);
    // One step above the double nearest to 1.45, from the extended-precision step.
    EXPECT_EQ(r.DifferenceScaling, std::nextafter(1.45, 2.0));
    // Compared exactly, so the division must use the scaling one step above 1.45. A change in the
    // precision of the intermediate steps fails here even though the printed figures stay the
    // same.
    EXPECT_EQ(r.ScaledDifference, 26.0 / std::nextafter(1.45, 2.0));
    EXPECT_EQ(r.DifferenceDf, 2.0);
    ASSERT_TRUE(r.HasProbability);
    EXPECT_EQ(FormatFixed(r.ScaledDifference, 3, 4, "."), "17.9310");
    // The leading blank comes from the minimum width of 2 around a single digit.
    EXPECT_EQ(FormatFixed(r.DifferenceDf, 2, 0, "."), " 2");
    EXPECT_EQ(Six(r.Probability), "0.000128");
    EXPECT_NEAR(r.Probability, std::exp(-r.ScaledDifference / 2), 1e-12);
}

TEST(ScaledDifferenceTest, NegativeScalingGivesNegativeStatisticAndNoProbability) {
    RecordingPause pause;
    // The factors are 15 / 10 = 1.5 and 12 / 3 = 4, so the scaling is (2 * 1.5 - 1 * 4) / 1 = -1
    // and the statistic 3 / -1 = -3. A caller must look at HasProbability before it uses
    // Probability.
    const ScaledDifferenceResult r = ScaledDifferenceTest(Values(10, 15, 2, 3, 12, 1), pause);
    EXPECT_EQ(r.DifferenceScaling, -1.0);
    EXPECT_EQ(r.ScaledDifference, -3.0);
    EXPECT_FALSE(r.HasProbability);
}

TEST(ScaledDifferenceTest, ZeroScalingRaisesDivisionByZero) {
    RecordingPause pause;
    try {
        // 12 / 4 = 3 makes the scaling (2 * 1.5 - 1 * 3) / 1 exactly 0. FAIL on the next line
        // keeps the test from passing silently when nothing is thrown.
        ScaledDifferenceTest(Values(10, 15, 2, 4, 12, 1), pause);
        FAIL() << "no error raised";
    } catch (const FloatError& e) {
        EXPECT_EQ(e.Fault(), FloatFault::DivisionByZero);
        EXPECT_EQ(e.Text(), "Floating point division by zero");
    }
}

TEST(ScaledDifferenceTest, TinyPositiveScalingGivesHugeStatisticPrintedAsZeroProbability) {
    RecordingPause pause;
    // cd = (2 * 1.5 - 1 * 2.999...) / 1, a tiny positive number.
    const ScaledDifferenceResult r = ScaledDifferenceTest(Values(10, 15, 2, 4.00001, 12, 1), pause);
    ASSERT_TRUE(r.HasProbability);
    // 12 / 4.00001 is about 2.9999925, which leaves a scaling near 7.5e-6 and a statistic near
    // 400000. The scaling is positive, so a probability is still given, though it is too small to
    // print.
    EXPECT_GT(r.ScaledDifference, 1e4);
    EXPECT_EQ(Six(r.Probability), "0.000000");
}

TEST(ScaledDifferenceTest, LargeDfWithStatisticNearItPassesThePauseOn) {
    // c0 = c1 = cd = 2 and T = 2 x the df difference: the statistic equals its df.
    const WorksheetValues v = Values(300000, 300000 * 2.0, 300000, 150000, 150000 * 2.0, 150000);
    EXPECT_THROW(ScaledDifferenceTest(v, NoConsolePause()), IoError);
}

// ---------------------------------------------------------------------------
// The enclosures' steps to the next double, against the C library's nextafter.

TEST(Enclosure, NextDownAndNextUpAreNextafterTowardEachInfinity) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    constexpr double kMax = std::numeric_limits<double>::max();
    // The ends and joins of the double range: both zeros, the smallest subnormals, the limits of
    // the normal range, and the infinities, where a step outward stays put and a step inward gives
    // the largest finite value.
    std::vector<double> values = {0.0,     -0.0,     kTiny,  -kTiny,  kMax,   -kMax,
                                  kInf,    -kInf,    1.0,    -1.0,    0.5,    -2.0,
                                  DBL_MIN, -DBL_MIN, 1e-310, -1e-310, 87.132, 1e300};
    std::mt19937_64 random(20261219);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 10000; ++i) {
        // Random bit patterns spread over all exponents and both signs, which a uniform range of
        // real values would not do. NaNs are left out because they have no neighbours to compare.
        // The fixed seed repeats the same values on each run.
        const double any = std::bit_cast<double>(bits(random));
        if (!std::isnan(any)) {
            values.push_back(any);
        }
    }
    for (const double d : values) {
        // The bits are compared because == takes 0.0 and -0.0 as equal, and a step from the
        // smallest negative subnormal toward zero has to match in the sign of zero too.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(NextDown(d)),
                  std::bit_cast<std::uint64_t>(std::nextafter(d, -kInf)))
            << d;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(NextUp(d)),
                  std::bit_cast<std::uint64_t>(std::nextafter(d, kInf)))
            << d;
    }
}

TEST(Enclosure, ALongDoubleRoundsDownAndUpToTheDoublesOnEachSide) {
    const long double third = 1.0L / 3.0L;
    // The comparison is made in long double, since rounding a third to double first would lose the
    // difference under test. The strict signs need a long double wider than double.
    EXPECT_LT(static_cast<long double>(DownToDouble(third)), third);
    EXPECT_GT(static_cast<long double>(UpToDouble(third)), third);
    // The two results are neighbouring doubles, so the enclosure is as narrow as doubles allow.
    EXPECT_EQ(NextUp(DownToDouble(third)), UpToDouble(third));
    EXPECT_EQ(DownToDouble(0.5L), 0.5); // a double already: itself
    EXPECT_EQ(UpToDouble(-0.5L), -0.5);
    EXPECT_EQ(DownToDouble(-third), -UpToDouble(third));
}

// ---------------------------------------------------------------------------
// The research commands' upper tail, to double precision.

struct Tail {
    const char* says;
    double df;
    double statistic;
    double reference;         // mpmath 1.2 at 50 digits: gammainc(df/2, x/2, inf, regularized=True)
    // Rows that leave this out get the default; only the last one widens it.
    double tolerance = 1e-13; // relative
};

class UpperTailAccuracy : public ::testing::TestWithParam<Tail> {};

TEST_P(UpperTailAccuracy, IsWithinItsToleranceOfTheReference) {
    const Tail& t = GetParam();
    const std::optional<double> p = ChiSquareUpperTail(t.statistic, t.df);
    ASSERT_TRUE(p.has_value()) << t.says;
    // The error is relative so that tiny tails are tested as strictly as large ones. At 6.9e-300
    // the allowance is about 6.9e-313, subnormal but not zero.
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
             1.555048053318899644961644e-113, 1e-15},
        // Deep in the tails of many df, where Boost sums its continued fraction
        // and the uniform expansion serves instead (references: mpmath 1.3 at
        // 50 digits, Legendre's continued fraction of the exact doubles).
        Tail{"deep in the tail at 20000 df", 20000.0, 21500.0, 1.206925514913980976049805e-13,
             1e-15},
        Tail{"deep in the tail at 400000 df", 400000.0, 420000.0, 1.46390356725864147713765e-107,
             1e-15},
        Tail{"deep in the tail at three million df", 3000000.0, 3040000.0,
             9.772062601744070289541407e-60, 1e-15}),
    test::CaseName());

TEST(UpperTail, AHugeStatisticGivesZeroATinyOneOneAndNonsenseGivesNothing) {
    // An empty optional does not equal 0.0, so this also shows that a value was returned.
    EXPECT_EQ(ChiSquareUpperTail(1e155, 2.0), 0.0);
    // Far below the mean of many df the lower tail is under 1e-300: p is 1.
    EXPECT_EQ(ChiSquareUpperTail(2e-10, 3510.0), 1.0);
    EXPECT_EQ(ChiSquareUpperTail(1e-300, 1e7), 1.0);
    EXPECT_EQ(ChiSquareUpperTail(1.0, 4000.0), 1.0);
    // A statistic of 0 gives no value here, unlike GAMMq, which returns 1 for a bound of 0.
    // Callers have to test the optional before they use it.
    EXPECT_FALSE(ChiSquareUpperTail(0.0, 2.0).has_value());
    EXPECT_FALSE(ChiSquareUpperTail(5.0, 0.0).has_value());
}

// The closed forms of small whole dfs agree with Boost's gamma_q (within
// 3e-15 of mpmath here) over their whole reach, within their stated bound,
// and never exceed 1 (near 0, e^-y times the sum rounds a unit above it).
TEST(UpperTail, ClosedFormsOfWholeDfsUpTo40AgreeWithGammaQ) {
    constexpr double kBoostAccuracy = 3e-15;
    for (int df = 1; df <= 40; ++df) {
        const double largest = df % 2 == 0 ? 1400.0 : 100.0;
        // The steps grow by a constant factor, which gives tiny and large statistics equal weight:
        // 66 points up to 100 and 75 up to 1400. At 1400, e^-700 is about 1e-304 and still a
        // normal double.
        for (double x = 1e-7; x <= largest; x *= 1.37) {
            const double reference = boost::math::gamma_q(df / 2.0, x / 2.0);
            // The bound grows with df: about 5.7e-15 at 1 df and 4e-14 at 40.
            const double bound =
                (4.0 * df + 8.0) * std::numeric_limits<double>::epsilon() + kBoostAccuracy;
            const std::optional<double> p = ChiSquareUpperTail(x, df);
            ASSERT_TRUE(p.has_value());
            EXPECT_LE(std::fabs(*p - reference), bound * reference) << "df " << df << ", x " << x;
            // Checked apart from the bound, which would let p pass slightly above 1 where the
            // reference is almost 1.
            EXPECT_LE(*p, 1.0) << "df " << df << ", x " << x;
        }
    }
}

// Past the closed forms p comes from gamma_q in double where that is p of
// 1e-10 or more at a df up to 1e6, else from its long double evaluation:
// over random dfs (41 to 1e7, spread evenly in their logarithm) and
// statistics (1/1000 to 1000 times the df), both ways agree within 4e-14
// (far within what kProbabilityDigits writes), and p is a probability.
TEST(UpperTail, InDoubleGammaQKeepsWithin4e14OfItsLongDoubleEvaluation) {
    constexpr double kQuickAccuracy = 4e-14;
    constexpr int kCases = 20000;
    std::mt19937_64 random(20261231);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < kCases; ++i) {
        const double df = std::round(41.0 * std::pow(1e7 / 41.0, unit(random)));
        const double x = df * std::pow(10.0, 3.0 * (2.0 * unit(random) - 1.0));
        const std::optional<double> p = ChiSquareUpperTail(x, df);
        ASSERT_TRUE(p.has_value()) << "df " << df << ", x " << x;
        if (*p == 1.0) {
            continue; // a negligible lower tail: exactly 1 (tested above)
        }
        const double reference = boost::math::gamma_q(df / 2.0, x / 2.0);
        EXPECT_LE(std::fabs(*p - reference), kQuickAccuracy * reference)
            << "df " << df << ", x " << x;
        EXPECT_LE(*p, 1.0) << "df " << df << ", x " << x;
    }
}

// The density that comes with p from the closed forms' terms, against
// Boost's derivative of P(a, y) (its own series, a few units of rounding):
// within the terms' bound, (df + 8) units, over the closed forms' reach;
// beyond it, none is given.
TEST(UpperTail, TheDensityThatComesWithPIsTheChiSquareDensity) {
    constexpr double kBoostRoundings = 16.0;
    constexpr double kEps = std::numeric_limits<double>::epsilon();
    for (int df = 1; df <= 40; ++df) {
        const double largest = df % 2 == 0 ? 1400.0 : 100.0;
        for (double x = 1e-7; x <= largest; x *= 1.37) {
            const std::optional<TailPoint> point = ChiSquareTailPoint(x, df);
            ASSERT_TRUE(point.has_value());
            // Boost differentiates with respect to y = x / 2, so the chain rule needs another half
            // to give the density in x. With 2 df near x = 0 the derivative is 1 and the density
            // 0.5.
            const double reference = boost::math::gamma_p_derivative(df / 2.0, x / 2.0) / 2.0;
            if (reference < std::numeric_limits<double>::min()) {
                continue; // e^-y underflows: no relative accuracy to test
            }
            EXPECT_NEAR(point->density, reference, (df + 8.0 + kBoostRoundings) * kEps * reference)
                << "df " << df << ", x " << x;
        }
    }
    // A density of 0 stands for none given, not for a measured value, while p itself is still
    // present.
    EXPECT_EQ(ChiSquareTailPoint(50.0, 41.0)->density, 0.0); // past the closed forms
    EXPECT_FALSE(ChiSquareTailPoint(0.0, 3.0).has_value());
}

// p over a statistic's range: the exact p at each end (mpmath 1.3 at 40
// digits) lies inside, the bounds within the routine's accuracy and as much
// again (the tangent's gap) of it. The point's p comes from the routine, as
// a comparison gives it.
struct TailRangeCase {
    const char* says;
    double low, high, df, point;
    // p falls as the statistic rises, so atHigh is the smaller value and bounds the range from
    // below. A new row must keep this order.
    double atHigh, atLow; // exact p at the range's ends
};

constexpr double kTailRangeSlack = 2 * kUpperTailAccuracy; // relative

class UpperTailRange : public ::testing::TestWithParam<TailRangeCase> {};

TEST_P(UpperTailRange, EnclosesTheExactPAtBothEnds) {
    const TailRangeCase& c = GetParam();
    const std::optional<TailPoint> point = ChiSquareTailPoint(c.point, c.df);
    ASSERT_TRUE(point.has_value());
    // Both entry points must give the same p to the last bit, so a p taken from either fits the
    // range function.
    EXPECT_EQ(point->p, ChiSquareUpperTail(c.point, c.df));
    // The point with the density that came with p, as a comparison gives
    // it, and without (the range takes the density itself): the same bounds.
    const std::optional<TailRange> range = UpperTailOver(c.low, c.high, c.df, point);
    ASSERT_TRUE(range.has_value());
    EXPECT_LE(range->low, c.atHigh);
    EXPECT_GE(range->high, c.atLow);
    // Enclosure alone would be met by bounds of 0 and 1; these two checks keep them close to the
    // exact values.
    EXPECT_NEAR(range->low, c.atHigh, kTailRangeSlack * c.atHigh);
    EXPECT_NEAR(range->high, c.atLow, kTailRangeSlack * c.atLow);
    const std::optional<TailRange> bare =
        UpperTailOver(c.low, c.high, c.df, TailPoint{c.point, point->p});
    ASSERT_TRUE(bare.has_value());
    // Exact equality: whether the density is handed over or worked out inside must not change a
    // single bit of the bounds.
    EXPECT_EQ(bare->low, range->low);
    EXPECT_EQ(bare->high, range->high);
    // Without the point: the ends alone, as tight.
    const std::optional<TailRange> ends = UpperTailOver(c.low, c.high, c.df);
    ASSERT_TRUE(ends.has_value());
    EXPECT_LE(ends->low, c.atHigh);
    EXPECT_GE(ends->high, c.atLow);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, UpperTailRange,
    ::testing::Values(TailRangeCase{"df 1 takes its closed form at each end", 3.841, 3.842, 1.0,
                                    3.8415, 0.049983865076105177, 0.050013683763956699},
                      TailRangeCase{"df 2 from the point, its density from the closed form", 5.99,
                                    5.9915, 2.0, 5.9907, 0.049999113685555169,
                                    0.050036627086586283},
                      TailRangeCase{"df 2 over a range where p at its high end would cancel "
                                    "takes its ends",
                                    13.8959638420196, 36.1416754833125, 2.0, 20.0,
                                    1.4188447757343445e-8, 0.00096057170856005967},
                      TailRangeCase{"df 7, an odd closed form's density", 14.0665, 14.0675, 7.0,
                                    14.067, 0.049993742115301209, 0.050011148648734517},
                      TailRangeCase{"df 40, the closed forms' last", 55.7575, 55.7585, 40.0, 55.758,
                                    0.049999808210254283, 0.050009064696667585},
                      TailRangeCase{"df 41, the density from its logarithm", 56.9415, 56.9425, 41.0,
                                    56.942, 0.049998965780432566, 0.050008130713876763},
                      TailRangeCase{"lavaan's printed pair at df 3", 9.07826, 9.07975, 3.0,
                                    9.07900295479748, 0.028249144689241878, 0.028268271148656102},
                      TailRangeCase{"df 10", 18.3, 18.312, 10.0, 18.307, 0.049923239620879465,
                                    0.050109061411462452},
                      TailRangeCase{"df 60, narrow, from the point", 79.0815, 79.0825, 60.0, 79.082,
                                    0.049995644323869747, 0.050003485385769174},
                      TailRangeCase{"df 100, narrow, from the point", 124.3415, 124.3425, 100.0,
                                    124.342, 0.049997559993761915, 0.050003871713324779},
                      TailRangeCase{"df 200, too wide for the point, takes its ends", 233.9, 234.0,
                                    200.0, 233.95, 0.049973377638439065, 0.050439588516285854},
                      TailRangeCase{"a wide range takes its ends", 4.9, 7.9, 6.0, 6.0,
                                    0.24552151601340249, 0.55670149990406396},
                      TailRangeCase{"a point outside the range is not used", 10.0, 10.01, 4.0, 9.5,
                                    0.040259569796114696, 0.040427681994512803},
                      TailRangeCase{"a range from below 0 has p 1 at its low end", -0.01, 0.02, 3.0,
                                    0.005, 0.9992522446606088, 1.0},
                      TailRangeCase{"deep in the tail", 300.0, 300.01, 5.0, 300.005,
                                    9.9658457383480943e-63, 1.0015302305957846e-62}),
    test::CaseName());

} // namespace
} // namespace torquel
