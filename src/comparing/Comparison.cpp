#include "comparing/Comparison.h"

#include "comparing/ByTheProgram.h"
#include "comparing/CheckedNumbers.h"
#include "comparing/DigitRange.h"
#include "comparing/Naming.h"
#include "comparing/OutputForms.h"
#include "comparing/PairChecks.h"
#include "comparing/ScaledStatistic.h"
#include "runtime/RunTimeError.h"
#include "text/Numbers.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <algorithm>

namespace torquel {

namespace {

using namespace comparison;

// Both forms computed where both outputs give both: they must agree within
// what their printed digits allow.
void CheckBothForms(ComparisonOutcome& out, const Model& more, const Model& less,
                    const std::string& row, const ComparisonOptions& options) {
    if (!Gives(more, true) || !Gives(less, true) || !out.scaledDifferenceLow) {
        return;
    }
    ComparisonOptions logLikelihood;
    logLikelihood.form = TestForm::LogLikelihood;
    logLikelihood.sameData = options.sameData;
    logLikelihood.checkAgainstTheRun = false;
    const ComparisonOutcome other = Compare(more, less, row, "", logLikelihood);
    if (other.status == ComparisonStatus::Error) {
        AddNote(out, "the log-likelihood form of the same outputs fails (" + other.message +
                         "); check that the outputs belong together");
        return;
    }
    if (!other.scaledDifferenceLow) {
        return;
    }
    if (*other.scaledDifferenceHigh < *out.scaledDifferenceLow ||
        *other.scaledDifferenceLow > *out.scaledDifferenceHigh) {
        AddNote(out, "the log-likelihood form gives " +
                         WriteNumber(*other.scaledDifference, kNoteDigits) +
                         ", outside what the chi-square form's digits allow; check that the "
                         "outputs belong together");
    }
}

// The run's own comparison of the pair, where it made one and it is asked
// for, held against the outcome in the run's form: this one, or the other
// form's computed for it.
void CheckAgainstTheRunsOwn(ComparisonOutcome& out, const Model& more, const Model& less,
                            const ComparisonOptions& options, bool logLikelihood) {
    const RunComparison* run = RunComparisonOf(more, less);
    if (!run || !options.checkAgainstTheRun || out.status != ComparisonStatus::Ok ||
        !out.scaledDifferenceLow) {
        return;
    }
    if (run->fromLikelihoods == logLikelihood) {
        CheckAgainstTheRun(out, more, *run, out);
        return;
    }
    ComparisonOptions form = options;
    form.form = run->fromLikelihoods ? TestForm::LogLikelihood : TestForm::Chosen;
    form.checkAgainstTheRun = false;
    const ComparisonOutcome other = Compare(more, less, out.row, "", form);
    CheckAgainstTheRun(out, more, *run, other);
}

// The notes the outputs bring: an ordinary test said as such, their warnings.
void AddOutputNotes(ComparisonOutcome& out, const Model& more, const Model& less) {
    if ((more.output && TestOf(*more.output) == OutputTest::Ordinary) ||
        (less.output && TestOf(*less.output) == OutputTest::Ordinary)) {
        AddNote(out, "ML: the ordinary chi-square difference test (no scaling)");
        out.unscaled = true;
    }
    for (const Model* model : {&more, &less}) {
        if (model->output) {
            for (const std::string& warning : model->output->warnings) {
                AddNote(out, Named(*model) + " warns, " + warning);
            }
        }
    }
}

// c10 from the M10 run's output: the scaling correction factor of its chi
// square, on the less constrained model's df (it is that model, run at the
// more constrained model's estimates).
double C10Of(const Model& m10, const CheckedNumbers& less, const std::string& row) {
    CheckUsable(m10, row);
    const ModelOutput& o = *m10.output;
    if (!o.scalingFactor || !o.df) {
        throw Refusal("row " + row + ": " + Named(m10) +
                      " prints no scaling correction factor of its chi square to give c10");
    }
    const double df = NumberIn(o.df->text, "row " + row + ", " + Named(m10) + ": ");
    if (df != less.df) {
        throw Refusal("row " + row + ": " + Named(m10) + " has " + WriteNumber(df) +
                      " df, the less constrained model " + WriteNumber(less.df) +
                      ": the M10 run is the less constrained model at the more constrained "
                      "model's estimates");
    }
    return Positive(o.scalingFactor->text, row, {"c10"});
}

std::string ReadC10From(const Model& m10) {
    const ModelOutput& o = *m10.output;
    return Named(m10) + " (" + ProgramAndVersion(o) + "): c10 " + ShownText(o.scalingFactor->text) +
           " (" + LineOf(o.scalingFactor->line) + ")";
}

// The model as the outcome's table shows it, set in the outcome's own place
// for it (one made apart would be copied in whole, once a comparison).
void SetTested(std::optional<TestedModel>& tested, const Model& model, const CheckedNumbers& values,
               const char* unnamed) {
    TestedModel& t = tested.emplace();
    if (model.name.empty()) {
        t.name = unnamed;
    } else {
        t.name = model.name;
    }
    t.count = values.df;
    if (!values.logLikelihood) {
        t.chi = values.normal;
        t.chiComputed = model.output != nullptr && values.given.form == GivenForm::ScaledFactor;
    }
}

// The RMSEA of the difference of an ordinary or scaled test (not a test the
// program made: its statistic has no cd here), from the study's observations
// and groups as the more constrained output prints them (the pair's checks
// have held them the same in both), with the value's range over the printed
// digits of the two models' numbers.
std::optional<RmseaInterval> DifferenceRmseaOf(const ComparisonOutcome& out,
                                               const ModelOutput& output, const GivenModel& more,
                                               const GivenModel& less) {
    if (out.status != ComparisonStatus::Ok || !out.chiDifference || !out.df ||
        !output.observations) {
        return std::nullopt;
    }
    const bool scaled = !out.unscaled;
    if (scaled && (!out.cd || !out.scaledDifference)) {
        return std::nullopt;
    }
    const std::optional<double> n = ReadNumber(output.observations->text);
    const std::optional<double> g =
        output.groupCount ? ReadNumber(output.groupCount->text)
                          : std::optional<double>(std::max<double>(1.0, output.groups.size()));
    if (!n || !g) {
        return std::nullopt;
    }
    const DifferenceTestSize test{*out.chiDifference,
                                  scaled ? *out.scaledDifference : *out.chiDifference,
                                  *out.df,
                                  scaled ? *out.cd : 1.0,
                                  *n,
                                  *g};
    std::optional<RmseaInterval> rmsea = DifferenceRmsea(test);
    if (rmsea) {
        if (const std::optional<std::array<double, 2>> excess = ExcessOverDigits(more, less)) {
            const std::array<double, 2> range =
                DifferenceRmseaRange((*excess)[0], (*excess)[1], test);
            rmsea->valueLow = range[0];
            rmsea->valueHigh = range[1];
        }
    }
    return rmsea;
}

// Where an output was fitted to incomplete data (more than one pattern of
// missing data, by full-information ML), why the difference's RMSEA is not
// given; nothing for complete data.
std::string IncompleteDataNote(const Model& more, const Model& less) {
    for (const Model* model : {&more, &less}) {
        const std::optional<PrintedNumber>& patterns = model->output->missingPatterns;
        const std::optional<double> count = patterns ? ReadNumber(patterns->text) : std::nullopt;
        if (count && *count > 1.0) {
            return "the difference's RMSEA is not given: " + Named(*model) + " was fitted to " +
                   "incomplete data (" + ShownText(patterns->text) + " missing-data patterns, " +
                   LineOf(patterns->line) + "), and its formula takes every observation as " +
                   "complete (lavaan gives none under missing = \"ml\" either)";
        }
    }
    return "";
}

// A refusal still names the two models where they have names, so that a
// table's row and a report's title say which pair it is.
ComparisonOutcome RefusedOutcome(const Model& more, const Model& less, const std::string& row,
                                 const std::string& label, const std::string& why) {
    ComparisonOutcome out = FailedOutcome(row, label, why);
    if (!more.name.empty() && !less.name.empty()) {
        out.more = TestedModel{more.name, 0.0, std::nullopt};
        out.less = TestedModel{less.name, 0.0, std::nullopt};
    }
    return out;
}

// A model with its numbers as read and checked.
struct CheckedModel {
    const Model& model;
    const CheckedNumbers& numbers;
};

// The test of two models from their checked numbers; a refusal of their
// order returned as its outcome, the others thrown.
ComparisonOutcome ComparedNumbers(const CheckedModel& moreModel, const CheckedModel& lessModel,
                                  bool logLikelihood, const std::string& row,
                                  const std::string& label, const ComparisonOptions& options);

// The comparison; the common refusals of numbers (a batch's rows) returned
// as their outcome, the others thrown. One outcome made and returned, never
// moved.
ComparisonOutcome Compared(const Model& more, const Model& less, const std::string& row,
                           const std::string& label, const ComparisonOptions& options) {
    const bool outputs = more.output && less.output;
    CheckUsable(more, row);
    if (outputs && more.output->differenceTest) {
        return ComparedByTheProgram(more, less, row, label, options);
    }
    if (outputs && TestOf(*more.output) == OutputTest::ProgramDifference) {
        return ComparedByTheRun(more, less, row, label, options);
    }
    CheckUsable(less, row);
    if (outputs) {
        CheckNotItself(more, less, row);
        CheckSameRun(more, less, row, options);
    }
    const bool logLikelihood = UsesLogLikelihood(more, less, row, options.form);
    const ModelNumbers moreNumbers = NumbersFor(more, logLikelihood);
    const ModelNumbers lessNumbers = NumbersFor(less, logLikelihood);
    CheckSaturatedOrder(moreNumbers, lessNumbers, more, less, row);
    CheckedNumbers a, b;
    if (const RefusalIfAny refused = CheckNumbers(moreNumbers, row, "0", a)) {
        return RefusedOutcome(more, less, row, label, refused->Why());
    }
    if (const RefusalIfAny refused = CheckNumbers(lessNumbers, row, "1", b)) {
        return RefusedOutcome(more, less, row, label, refused->Why());
    }
    CheckTypedAgainstOutput(a, b, more, less, row);
    return ComparedNumbers({more, a}, {less, b}, logLikelihood, row, label, options);
}

ComparisonOutcome ComparedNumbers(const CheckedModel& moreModel, const CheckedModel& lessModel,
                                  bool logLikelihood, const std::string& row,
                                  const std::string& label, const ComparisonOptions& options) {
    const Model& more = moreModel.model;
    const Model& less = lessModel.model;
    const CheckedNumbers& a = moreModel.numbers;
    const CheckedNumbers& b = lessModel.numbers;
    const bool outputs = more.output && less.output;
    if (const RefusalIfAny refused = OrderRefusal(a, b, more, less, row)) {
        return RefusedOutcome(more, less, row, label, refused->Why());
    }
    if ((options.c10 || options.m10) && a.logLikelihood) {
        throw Refusal("row " + row + ": c10 needs chi-square forms (the dfs of both models)");
    }
    ComparisonOutcome out;
    out.row = row;
    out.label = label;
    SetTested(out.more, more, a, "model 0");
    SetTested(out.less, less, b, "model 1");
    std::optional<double> c10;
    if (options.c10) {
        c10 = Positive(*options.c10, row, {"c10"});
    } else if (options.m10) {
        c10 = C10Of(*options.m10, b, row);
    }
    for (const Model* model : {&more, &less}) {
        if (model->output) {
            out.reads.push_back(ReadFrom(*model, logLikelihood));
        }
    }
    if (options.m10) {
        out.reads.push_back(ReadC10From(*options.m10));
    }
    FillTest(out, a, b, c10, row);
    if (outputs) {
        if (const std::string incomplete = IncompleteDataNote(more, less); !incomplete.empty()) {
            AddNote(out, incomplete);
        } else {
            out.rmseaD = DifferenceRmseaOf(out, *more.output, a.given, b.given);
        }
        AddDataFileNote(out, more, less, options.sameDataAsked);
        if (!logLikelihood) {
            CheckBothForms(out, more, less, row, options);
        }
        CheckAgainstTheRunsOwn(out, more, less, options, logLikelihood);
    }
    AddOutputNotes(out, more, less);
    return out;
}

} // namespace

namespace {

// The outcome `comparing` makes, or the refusal or run-time error it throws
// as an Error outcome.
template <class Comparing>
ComparisonOutcome OutcomeOf(const Model& more, const Model& less, const std::string& row,
                            const std::string& label, const Comparing& comparing) {
    try {
        return comparing();
    } catch (const Refusal& refusal) {
        return RefusedOutcome(more, less, row, label, refusal.Why());
    } catch (const RunTimeError& error) {
        return RefusedOutcome(more, less, row, label,
                              "row " + row + ": " + ErrorBoxText(error.Text()));
    }
}

} // namespace

ComparisonOutcome Compare(const Model& more, const Model& less, const std::string& row,
                          const std::string& label, const ComparisonOptions& options) {
    return OutcomeOf(more, less, row, label, [&] {
        ComparisonOutcome out = Compared(more, less, row, label, options);
        if (more.output && less.output && out.status != ComparisonStatus::Error) {
            out.fitChanges = FitChanges(*more.output, *less.output);
        }
        return out;
    });
}

ComparisonOutcome CompareChecked(const Model& more, const CheckedNumbers& a, const Model& less,
                                 const CheckedNumbers& b, const std::string& row,
                                 const std::string& label, const ComparisonOptions& options) {
    if (more.output || less.output) {
        return Compare(more, less, row, label, options);
    }
    return OutcomeOf(more, less, row, label, [&] {
        const bool logLikelihood = UsesLogLikelihood(more, less, row, options.form);
        return ComparedNumbers({more, a}, {less, b}, logLikelihood, row, label, options);
    });
}

ChainPlace PlaceOf(const CheckedNumbers& values) {
    return {values.logLikelihood, values.df};
}

ChainPlace PlaceOf(const Model& model, TestForm form) {
    if (!model.output) {
        return PlaceOf(ReadChecked(model.numbers, model.row, ""));
    }
    const ModelOutput& o = *model.output;
    const bool chi = form == TestForm::Chosen && ChiSquareNumbers(o).has_value();
    const std::optional<PrintedNumber>& count = chi ? o.df : o.freeParameters;
    return {!chi, count ? ReadNumber(count->text).value_or(0.0) : 0.0};
}

bool LessConstrainedFirst(const ChainPlace& a, const ChainPlace& b) {
    if (a.logLikelihood != b.logLikelihood) {
        return !a.logLikelihood;
    }
    return a.logLikelihood ? a.count > b.count : a.count < b.count;
}

} // namespace torquel
