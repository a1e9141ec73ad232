#include "comparing/ProgramTest.h"

#include "comparing/DigitRange.h"
#include "comparing/Naming.h"
#include "comparing/PairChecks.h"
#include "stats/UpperTail.h"
#include "text/Numbers.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <algorithm>

namespace torquel::comparison {

namespace {

// The program's own difference test, as it computed it; p from its value
// and df to double precision, with the range its digits leave.
ComparisonOutcome ProgramDifference(const Model& more, const std::string& row,
                                    const std::string& label) {
    const ProgramDifferenceTest& test = *more.output->differenceTest;
    const std::optional<double> value = ReadNumber(test.value.text);
    const std::optional<double> df = ReadNumber(test.df.text);
    if (!value || !df || !(*df >= 1.0) || !(*value >= 0.0)) {
        throw Refusal("row " + row + ": the program's difference test in " + Named(more) +
                      " cannot be read (" + LineOf(test.value.line) + ")");
    }
    ComparisonOutcome out;
    out.row = row;
    out.label = label;
    out.scaledDifference = *value;
    out.df = *df;
    out.p = *value > 0.0 ? ChiSquareUpperTail(*value, *df) : std::optional<double>(1.0);
    if (!out.p) {
        throw Refusal("row " + row + ": the probability of the program's difference test (" +
                      ShownText(test.value.text) + " on " + ShownText(test.df.text) +
                      " df) could not be computed to double precision");
    }
    const Given given = GivenNumber(test.value.text);
    const double low = std::max(0.0, LowestPrinted(given));
    const double high = HighestPrinted(given);
    out.scaledDifferenceLow = low;
    out.scaledDifferenceHigh = high;
    if (const auto range = RangeOfStatistic(low, high, *df, TailPoint{*value, *out.p})) {
        out.pLow = range->pLow;
        out.pHigh = range->pHigh;
    }
    out.status = ComparisonStatus::Ok;
    out.reads.push_back(Named(more) + " (" + ProgramAndVersion(*more.output) + "): " + test.name +
                        " value " + ShownText(test.value.text) + " (" + LineOf(test.value.line) +
                        "), df " + ShownText(test.df.text) + " (" + LineOf(test.df.line) + ")");
    AddNote(out, "the program's own difference test (" + test.name + ") in " + Named(more) + ", " +
                     LineOf(test.value.line) + ", as it computed it");
    return out;
}

} // namespace

// The program's own difference test of two outputs, its refusals thrown.
ComparisonOutcome ComparedByTheProgram(const Model& more, const Model& less, const std::string& row,
                                       const std::string& label, const ComparisonOptions& options) {
    // The less constrained model's own test is not used: only its run.
    if (!less.output->endedNormally) {
        CheckUsable(less, row);
    }
    CheckSameRun(more, less, row, options);
    ComparisonOutcome out = ProgramDifference(more, row, label);
    AddDataFileNote(out, more, less, options.sameDataAsked);
    return out;
}

} // namespace torquel::comparison
