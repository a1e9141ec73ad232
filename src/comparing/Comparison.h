// The scaled difference test of two models, however they were given (typed
// numbers or SEM outputs), with the range their printed digits leave to the
// statistic and its probability. A pair compares a more constrained model (0)
// with a less constrained one (1); both use chi-square forms, or both
// log-likelihoods. With c10, the less constrained model's factor at the more
// constrained model's estimates, the strictly positive test is computed too.
#pragma once

#include "comparing/Model.h"
#include "comparing/Outcome.h"

#include <optional>
#include <string>
#include <vector>

namespace torquel {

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

} // namespace torquel
