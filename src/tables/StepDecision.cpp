#include "tables/StepDecision.h"

#include <algorithm>

namespace torquel {

StepJudgement JudgementOf(const InvarianceTable& table, const ComparisonOutcome& step) {
    StepJudgement judgement;
    if (step.status == ComparisonStatus::Error || !step.more || !step.less) {
        return judgement;
    }
    std::optional<FitVerdict> verdicts[kSentenceIndices.size()];
    for (const FitLimit& limit :
         LimitsOf(StepKindIn(table.limits, step.more->name), table.limits)) {
        const TableColumn* column = ColumnFor(table, limit.index);
        const FitChange* change = column ? ChangeIn(step, column->index, column->variant) : nullptr;
        const auto at = std::find(kSentenceIndices.begin(), kSentenceIndices.end(), limit.index);
        if (!change || at == kSentenceIndices.end()) {
            continue;
        }
        const FitVerdict verdict = Judge(*change, limit);
        verdicts[at - kSentenceIndices.begin()] = verdict;
        judgement.judged.push_back({limit, column->variant, change->low, change->high, verdict});
    }
    judgement.decision = DecisionOf(verdicts[0], verdicts[1], verdicts[2]);
    return judgement;
}

} // namespace torquel
