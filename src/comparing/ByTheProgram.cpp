#include "comparing/ByTheProgram.h"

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
ComparisonOutcome ProgramDifference(const Model& more, const ProgramDifferenceTest& test,
                                    const std::string& row, const std::string& label) {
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
    ComparisonOutcome out = ProgramDifference(more, *more.output->differenceTest, row, label);
    AddDataFileNote(out, more, less, options.sameDataAsked);
    return out;
}

const RunComparison* RunComparisonOf(const Model& more, const Model& less) {
    const ModelOutput* a = more.output;
    const ModelOutput* b = less.output;
    if (!a || !b || !a->runModel || !b->runModel || a->runKey != b->runKey) {
        return nullptr;
    }
    const auto found =
        std::find_if(a->runComparisons.begin(), a->runComparisons.end(),
                     [&](const RunComparison& run) { return run.against == b->runModel->text; });
    return found == a->runComparisons.end() ? nullptr : &*found;
}

// "'metric against configural' of the run (line 52)".
std::string RunTestName(const Model& more, const RunComparison& run) {
    return Quoted(more.output->runModel->text + " against " + run.against, kWholeText) +
           " of the run's invariance testing";
}

ComparisonOutcome ComparedByTheRun(const Model& more, const Model& less, const std::string& row,
                                   const std::string& label, const ComparisonOptions& options) {
    const RunComparison* run = RunComparisonOf(more, less);
    if (!run) {
        std::string against;
        for (const RunComparison& r : more.output->runComparisons) {
            against.append(against.empty() ? "" : ", ").append(Quoted(r.against, kWholeText));
        }
        const std::string estimator =
            more.output->estimator ? " (" + more.output->estimator->text + ")" : "";
        if (against.empty()) {
            throw Refusal("row " + row + ": " + Named(more) + estimator +
                          " has no test but its run's own comparisons, and the run compares it "
                          "with no model as the more constrained one");
        }
        throw Refusal("row " + row + ": " + Named(more) + estimator +
                      " has no test but its run's own comparisons, against " + against +
                      " of that run; " + Named(less) + " is none of them");
    }
    if (!less.output->endedNormally) {
        CheckUsable(less, row);
    }
    CheckSameRun(more, less, row, options);
    const ProgramDifferenceTest test{run->value, run->df, run->p, RunTestName(more, *run)};
    ComparisonOutcome out = ProgramDifference(more, test, row, label);
    AddDataFileNote(out, more, less, options.sameDataAsked);
    return out;
}

void CheckAgainstTheRun(ComparisonOutcome& out, const Model& more, const RunComparison& run,
                        const ComparisonOutcome& ours) {
    const std::string named = RunTestName(more, run) + " (" + LineOf(run.value.line) + ")";
    const std::optional<double> df = ReadNumber(run.df.text);
    if (ours.status == ComparisonStatus::Error || !ours.scaledDifferenceLow || !df) {
        AddNote(out, named + " gives " + ShownText(run.value.text) + " on " +
                         ShownText(run.df.text) + " df, which cannot be computed here to check");
        return;
    }
    const Given given = GivenNumber(run.value.text);
    const bool inside = *df == *ours.df && HighestPrinted(given) >= *ours.scaledDifferenceLow &&
                        LowestPrinted(given) <= *ours.scaledDifferenceHigh;
    const std::string gives =
        named + " gives " + ShownText(run.value.text) + " on " + ShownText(run.df.text) + " df";
    AddNote(out, inside ? gives + ", as the printed digits allow"
                        : gives + ", where the " +
                              (run.fromLikelihoods ? "log-likelihoods" : "chi squares") + " give " +
                              RangeText(*ours.scaledDifferenceLow, *ours.scaledDifferenceHigh) +
                              " on " + WriteNumber(*ours.df) +
                              " df; check that the outputs belong together");
}

} // namespace torquel::comparison
