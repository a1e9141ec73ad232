// Each step of an invariance table in words: the sentence a paper writes in
// APA style, and whether the printed digits decide its changes in CFI,
// RMSEA and SRMR against the limits a paper uses.
#pragma once

#include "tables/InvarianceTable.h"

#include <string>

namespace torquel {

// "Δχ²SB(6) = 40.84, p < .001, ΔCFI = −.039, ΔRMSEA = .015, ΔSRMR = .010":
// the statistic to two decimals and p to three, as the paper's table shows
// them, with the range the printed digits allow beside a last digit they
// leave open; each change as the difference of the printed values, with
// U+2212 for its minus and no leading zero. A refused step says so and why.
std::string StepSentence(const InvarianceTable& table, const ComparisonOutcome& step);

// One sentence for each limit that applies to the step, naming the change's
// variant and range and the limit's source: past the limit, within it, or
// not decided by the printed digits.
std::vector<std::string> LimitSentences(const InvarianceTable& table,
                                        const ComparisonOutcome& step);

// "Δχ²SB" for the scaled difference test, "Δχ²" for the others.
std::string DifferenceSymbol(const InvarianceTable& table, const ComparisonOutcome& step);

// A value that cannot exceed 1 without its leading zero: "-0.013" "-.013".
std::string WithoutLeadingZero(const std::string& text);

// A probability as APA writes it, with the digits its range decides:
// "< .001", ".363", ".05".
std::string ApaProbability(double p, std::optional<double> low, std::optional<double> high);

} // namespace torquel
