// The scaled difference test of two models, however they were given (typed
// numbers or SEM outputs), with the range their printed digits leave to the
// statistic and its probability. A pair compares a more constrained model (0)
// with a less constrained one (1); both use chi-square forms, or both
// log-likelihoods. With c10, the less constrained model's factor at the more
// constrained model's estimates, the strictly positive test is computed too.
#pragma once

#include "comparing/FitChanges.h"
#include "comparing/Model.h"

#include <optional>
#include <string>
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
    // The ordinary test of ML outputs: the chi squares' difference itself,
    // no scaling.
    bool unscaled = false;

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

// Checks and computes one comparison; `row` names it in messages ("3", or
// "3>5" in a chain) and `label` in the outcome. With two outputs, first checks
// that they can be compared (the same program and estimator, the same
// observations and groups, more df in the more constrained model) and where
// both forms can be read, warns when they differ by more than the printed
// digits allow. Never throws: a refusal or a run-time error is an Error
// outcome whose message says why.
ComparisonOutcome Compare(const Model& more, const Model& less, const std::string& row,
                          const std::string& label, const ComparisonOptions& options = {});

namespace comparison {
struct CheckedNumbers;
} // namespace comparison

// The same for two typed models whose numbers were read and checked already
// (comparison::ReadChecked), as a chain reads each model once for its place
// and the two comparisons it is in; models read from outputs are compared
// as Compare compares them.
ComparisonOutcome CompareChecked(const Model& more, const comparison::CheckedNumbers& a,
                                 const Model& less, const comparison::CheckedNumbers& b,
                                 const std::string& row, const std::string& label,
                                 const ComparisonOptions& options);

// A model's place in a chain, least constrained first: chi-square forms by
// df, smallest first, before log-likelihood forms by free parameters, most
// first. A Refusal says why a typed model cannot be placed (its numbers
// cannot be read). A typed model's place is that of its checked numbers.
struct ChainPlace {
    bool logLikelihood = false;
    double count = 0.0; // df, or free parameters
};
ChainPlace PlaceOf(const Model& model, TestForm form);
ChainPlace PlaceOf(const comparison::CheckedNumbers& values);
bool LessConstrainedFirst(const ChainPlace& a, const ChainPlace& b);

const char* StatusName(ComparisonStatus status);

// An Error outcome of the comparison `row`, with its message.
ComparisonOutcome FailedOutcome(const std::string& row, std::string_view label,
                                const std::string& message);

// Adds a sentence to the outcome's notes.
void AddNote(ComparisonOutcome& out, const std::string& sentence);

} // namespace torquel
