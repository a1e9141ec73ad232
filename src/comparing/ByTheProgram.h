// The program's own difference test (that the more constrained model's
// output holds, as its reader found it), reported as the program computed it:
// its value and df, p from them to double precision, and the range that
// their digits leave.
#pragma once

#include "comparing/Outcome.h"

#include <string>

namespace torquel::comparison {

// The outcome, after the checks that still apply to the less constrained
// model's run; a Refusal says why there is none.
ComparisonOutcome ComparedByTheProgram(const Model& more, const Model& less, const std::string& row,
                                       const std::string& label, const ComparisonOptions& options);

// The run's own comparison of the more constrained model with the less
// constrained one, where both are models of one invariance run; none
// otherwise.
const RunComparison* RunComparisonOf(const Model& more, const Model& less);

// A pair whose test only the program gives (WLSMV) and whose run compared
// them: that comparison as the test; a Refusal where the run did not.
ComparisonOutcome ComparedByTheRun(const Model& more, const Model& less, const std::string& row,
                                   const std::string& label, const ComparisonOptions& options);

// The run's own comparison of the pair held against `ours`, the outcome
// computed here in the run's form (its chi squares, or its log-likelihoods:
// `out` itself, or the other form's): a note in `out` says whether it lies
// within what the printed digits allow.
void CheckAgainstTheRun(ComparisonOutcome& out, const Model& more, const RunComparison& run,
                        const ComparisonOutcome& ours);

} // namespace torquel::comparison
