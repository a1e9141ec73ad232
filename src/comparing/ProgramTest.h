// The program's own difference test (that the more constrained model's
// output holds, as its reader found it), reported as the program computed it:
// its value and df, p from them to double precision, and the range that
// their digits leave.
#pragma once

#include "comparing/Comparison.h"

#include <string>

namespace torquel::comparison {

// The outcome, after the checks that still apply to the less constrained
// model's run; a Refusal says why there is none.
ComparisonOutcome ComparedByTheProgram(const Model& more, const Model& less, const std::string& row,
                                       const std::string& label, const ComparisonOptions& options);

} // namespace torquel::comparison
