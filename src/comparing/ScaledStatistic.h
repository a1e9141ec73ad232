// The scaled difference test of two checked models: c0, c1, cd, the
// statistic and its probability to double precision, the unscaled test's
// probability, the range that the printed digits leave (with words where
// they do not decide the result), and with c10 the strictly positive test.
#pragma once

#include "comparing/CheckedNumbers.h"
#include "comparing/Outcome.h"

#include <optional>
#include <string>

namespace torquel::comparison {

// Fills the outcome's numbers, status and notes; a Refusal says why there is
// no test (cd zero up to rounding, a step beyond a double's range).
void FillTest(ComparisonOutcome& out, const CheckedNumbers& more, const CheckedNumbers& less,
              const std::optional<double>& c10, const std::string& row);

} // namespace torquel::comparison
