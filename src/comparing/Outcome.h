// What one comparison of two models gives, whichever step made it: its
// status, the two models as its table shows them, its numbers to double
// precision with the range their printed digits allow, its notes and what
// was read; and the options a comparison is asked with.
#pragma once

#include "comparing/FitChanges.h"
#include "comparing/Model.h"
#include "stats/DifferenceRmsea.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torquel {

enum class ComparisonStatus { Ok, NegativeStatistic, Error };

// A model as a comparison's table shows it: its name, its df (or, for a
// log-likelihood, its free parameters) and its normal chi square.
struct TestedModel {
    std::string name;
    double count = 0.0;
    std::optional<double> chi; // none for a log-likelihood
    // The normal chi square computed, the scaled one times its factor: the
    // output printed none (Mplus under MLR prints the scaled value alone).
    bool chiComputed = false;
};

struct ComparisonOutcome {
    std::string row;
    std::string label;
    std::string chain; // the chain it belongs to, in a file of several
    ComparisonStatus status = ComparisonStatus::Error;
    std::string message; // the reason for an error or for a missing probability
    std::optional<double> c0, c1, cd, cd10, chiDifference, scaledDifference, df, p,
        scaledDifference10, p10;
    std::optional<double> pUnscaled; // the naive test: the chi-square difference itself
    // The range of the statistic and of p over all values that print the same
    // as the numbers given (each within half a unit of its last digit).
    std::optional<double> scaledDifferenceLow, scaledDifferenceHigh, pLow, pHigh;
    // Sentences: where the digits do not decide the result, and warnings.
    std::vector<std::string> notes;
    // Each output's numbers as read, each with its file and line.
    std::vector<std::string> reads;
    std::optional<TestedModel> more, less; // the two models, once read
    // The changes in the fit indices that both outputs print.
    std::vector<FitChange> fitChanges;
    // The RMSEA of the difference test with its 90 % interval, where both
    // outputs give the observations (and groups) it takes.
    std::optional<RmseaInterval> rmseaD;
    // The ordinary test of ML outputs: the chi squares' difference itself,
    // no scaling.
    bool unscaled = false;
    // The step's decision by the combined rule, where a chain's table judged
    // it (torquel-cli chain's JSON), with each limit it was judged against.
    std::optional<StepDecision> decision;
    std::vector<JudgedLimit> judged;

    // The notes and the reads as one text each, "; " between them.
    std::string Note() const;
    std::string Read() const;
};

// The form of the test of two outputs: the one they give (the chi square
// first), or the log-likelihood form when asked for.
enum class TestForm { Chosen, LogLikelihood };

struct ComparisonOptions {
    TestForm form = TestForm::Chosen;
    std::optional<std::string> c10; // c10 as typed
    // Or the M10 run's output (the less constrained model at the more
    // constrained model's estimates): its chi square's factor is c10.
    std::optional<Model> m10;
    // Outputs whose data files differ in name hold one data set, as the user says.
    bool sameData = false;
    // How the user says so where the comparison is asked for, as the
    // messages name it.
    std::string sameDataAsked = "--same-data";
    // The outcome is held against the run's own comparison of the pair,
    // where there is one (not for the other form computed to check).
    bool checkAgainstTheRun = true;
};

const char* StatusName(ComparisonStatus status);

// An Error outcome of the comparison `row`, with its message.
ComparisonOutcome FailedOutcome(const std::string& row, std::string_view label,
                                const std::string& message);

// Adds a sentence to the outcome's notes.
void AddNote(ComparisonOutcome& out, const std::string& sentence);

} // namespace torquel
