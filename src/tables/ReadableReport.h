// Comparisons as a researcher reads them, the same text in the windows and on
// the web page: for each pair, first the test as lavaan's lavTestLRT prints it
// (each model's df and chi square, the scaled difference, its df and
// probability) and in words the range the printed digits allow, then the
// numbers to double precision, what was read from each output with its line,
// and the notes; a refusal with its reason. Lines end in line feeds.
#pragma once

#include "comparing/Comparison.h"

#include <string>
#include <vector>

namespace torquel {

// `unread`: files that gave no output, each said before the comparisons.
std::string ReadableReport(const std::vector<ComparisonOutcome>& outcomes,
                           const std::vector<std::string>& unread = {});

// The comparisons in one line for a screen reader to announce: each pair's
// test as the table shows it ("'metric.txt' against 'configural.txt': Chisq
// diff 7.14, Df diff 6, Pr(>Chisq) 0.31."), or that it was refused and why.
std::string ReadableSummary(const std::vector<ComparisonOutcome>& outcomes);

// Its parts: the heading, and one comparison (after a blank line).
std::string ReadableHeading();
std::string ReadableOutcome(const ComparisonOutcome& outcome);

} // namespace torquel
