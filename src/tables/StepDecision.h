// A chain's step judged as the table judges it: each change in CFI, RMSEA
// and SRMR (in the table's variant) against its limit, and the step's
// decision by the combined rule.
#pragma once

#include "tables/InvarianceTable.h"

#include <vector>

namespace torquel {

struct StepJudgement {
    StepDecision decision = StepDecision::None;
    std::vector<JudgedLimit> judged; // CFI, RMSEA, SRMR, those the step has
};

// The limits of the step's kind (as its model's name or a set level tells)
// and the table's limits; a refused step, or one without its two models, is
// judged on nothing.
StepJudgement JudgementOf(const InvarianceTable& table, const ComparisonOutcome& step);

} // namespace torquel
