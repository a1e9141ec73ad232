// The Satorra-Bentler scaled difference chi-square test for two nested models
// (Satorra & Bentler, 2001, Psychometrika, 66, 507-514).
#pragma once

#include "stats/Pause.h"

namespace torquel {

// The six values of the worksheet, in row order.
struct ModelValues {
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

// Computes c0 = chi/SB (more), c1 = chi/SB (less), T = chi more - chi less,
// cd = (df more * c0 - df less * c1) / (df more - df less) with the products and
// differences carried at extended precision, the statistic T / cd, its df and,
// for a statistic strictly above 0, its upper-tail probability.
// The caller guarantees the entry checks (positive values, whole dfs, the
// models' order). A cd of exactly 0 raises "Floating point division by zero";
// a pause of the probability routines passes through unchanged.
ScaledDifferenceResult ScaledDifferenceTest(const ModelValues& values, const PauseHandler& pause);

} // namespace torquel
