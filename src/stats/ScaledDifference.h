// The Satorra-Bentler scaled difference chi-square test for two nested models
// (Satorra & Bentler, 2001, Psychometrika, 66, 507-514).
#pragma once

#include "runtime/Extended.h"
#include "stats/Pause.h"

namespace torquel {

// The six values of the worksheet, in row order.
struct WorksheetValues {
    double SBChiSquareMore = 0.0;
    double ChiSquareMore = 0.0;
    double DfMore = 0.0;
    double SBChiSquareLess = 0.0;
    double ChiSquareLess = 0.0;
    double DfLess = 0.0;
};

struct ScaledDifferenceResult {
    double ScalingFactorMore = 0.0;   // c0
    double ScalingFactorLess = 0.0;   // c1
    double ChiSquareDifference = 0.0; // T, from the normal chi squares
    double DifferenceScaling = 0.0;   // cd
    double ScaledDifference = 0.0;    // T / cd
    double DifferenceDf = 0.0;
    bool HasProbability = false;
    double Probability = 0.0; // defined only when HasProbability
};

// The difference test from its parts, in the form of Satorra & Bentler (2001):
// cd = (w0 c0 - w1 c1) / (w0 - w1), the products and differences carried at
// extended precision and only the quotient stored; statistic = T / cd; its
// probability when the statistic is strictly above 0. The weights are the
// models' dfs (or, for log-likelihoods, their numbers of free parameters).
// With c1 the less constrained model's factor at the more constrained
// model's estimates (c10) this is the strictly positive test of Satorra &
// Bentler (2010, Psychometrika, 75, 243-248).
struct DifferenceParts {
    double T = 0.0;  // difference of the normal chi squares, or -2 (L0 - L1)
    double c0 = 0.0; // scaling correction factor of the more constrained model
    double c1 = 0.0; // of the less constrained model (or c10)
    double w0 = 0.0; // weight of c0
    double w1 = 0.0; // weight of c1
    double df = 0.0; // df of the difference
};

// The parts from the normal chi squares: T = chi0 - chi1 and df = df0 - df1
// (each carried at extended precision and stored), the dfs as weights.
DifferenceParts ChiSquareDifferenceParts(double c0, double c1, double chiMore, double chiLess,
                                         double dfMore, double dfLess);

// The parts from the log-likelihoods L0, L1 and the numbers of free
// parameters p0 < p1: T = -2 (L0 - L1), df = p1 - p0, the parameters as weights.
DifferenceParts LogLikelihoodDifferenceParts(double c0, double c1, double llMore, double llLess,
                                             double parametersMore, double parametersLess);

// w0 c0 and w1 c1 at extended precision; cd's numerator is their difference.
struct WeightedFactors {
    Extended more;
    Extended less;
};
WeightedFactors WeightedScalingFactors(const DifferenceParts& parts);

ScaledDifferenceResult ScaledDifferenceOfParts(const DifferenceParts& parts,
                                               const PauseHandler& pause);

// The same without the probability (HasProbability false), for callers that
// compute it by other means.
ScaledDifferenceResult ScaledStatisticOfParts(const DifferenceParts& parts);

// Computes c0 = chi/SB (more), c1 = chi/SB (less), T = chi more - chi less,
// cd = (df more * c0 - df less * c1) / (df more - df less) with the products and
// differences carried at extended precision, the statistic T / cd, its df and,
// for a statistic strictly above 0, its upper-tail probability.
// The caller guarantees the entry checks (positive values, whole dfs, the
// models' order). A cd of exactly 0 raises "Floating point division by zero";
// a pause of the probability routines passes through unchanged.
ScaledDifferenceResult ScaledDifferenceTest(const WorksheetValues& values,
                                            const PauseHandler& pause);

} // namespace torquel
