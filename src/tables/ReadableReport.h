// Comparisons as a researcher reads them, the same text in the windows and on
// the web page: for each pair, first the test as lavaan's lavTestLRT prints it
// (each model's df and chi square, the scaled difference, its df and
// probability) and in words the range the printed digits allow, then the
// numbers to double precision, what was read from each output with its line,
// and the notes; a refusal with its reason. Lines end in line feeds.
#pragma once

#include "comparing/Outcome.h"

#include <string>
#include <vector>

namespace torquel {

// The statistic and p as the table shows them: with the digits that every
// value of their range shares (every value in it rounds alike there), no
// more than lavTestLRT's; a range that shares not even its first digit is
// shown as its ends, rounded outward ("4.9..8"). `cut` where fewer digits
// are shown than lavTestLRT prints.
struct ShownTest {
    std::string statistic;
    std::string p;
    bool cut = false;
};
ShownTest ShownOf(const ComparisonOutcome& outcome);

// The outcome's message without the "row 2>1: " that names it in a file.
std::string Reason(const ComparisonOutcome& outcome);

// `unread`: files that gave no output, each said before the comparisons;
// `overview`: text put between them and the comparisons (a chain's table).
std::string ReadableReport(const std::vector<ComparisonOutcome>& outcomes,
                           const std::vector<std::string>& unread = {},
                           const std::string& overview = "");

// The comparisons in one line for a screen reader to announce: each pair's
// test as the table shows it ("'metric.txt' against 'configural.txt': Chisq
// diff 7.14, Df diff 6, Pr(>Chisq) 0.31."), or that it was refused and why.
std::string ReadableSummary(const std::vector<ComparisonOutcome>& outcomes);

// Its parts: the heading, and one comparison (after a blank line). The
// heading names the test the comparisons hold: the scaled one, or ML's
// ordinary one where every comparison tested is that.
std::string ReadableHeading(const std::vector<ComparisonOutcome>& outcomes);
std::string ReadableOutcome(const ComparisonOutcome& outcome);

} // namespace torquel
