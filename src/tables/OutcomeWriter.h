// The outcomes of compare and batch as text, CSV or JSON.
#pragma once

#include "comparing/Outcome.h"
#include "text/Numbers.h"

#include <iosfwd>
#include <string>

namespace torquel {

// Text: "name: value" lines; Report: for a person (ReadableReport);
// Markdown: a chain's invariance table as a document holds it (the chain
// writes it; outcomes one by one are written as Report).
enum class OutputFormat { Text, Csv, Json, Report, Markdown, Html, Latex };

// Writes outcomes one at a time: a header, the rows, a closing. The columns
// come from one table that says which hold text and which numbers; numbers
// have `digits` significant digits (WriteNumber), '.' as point.
class OutcomeWriter {
public:
    OutcomeWriter(OutputFormat format, std::ostream& out, int digits = kDefaultDigits);
    void Write(const ComparisonOutcome& outcome);
    void Finish();
    // The output has taken everything so far.
    bool Good() const;

private:
    OutputFormat format_;
    std::ostream& out_;
    int digits_;
    std::size_t written_ = 0;
    std::string line_; // room for one row, reused: it only grows
};

} // namespace torquel
