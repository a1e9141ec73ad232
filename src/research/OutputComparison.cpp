/*
 * Compares models that come either as typed fields or as parsed SEM outputs, in pairs or as a
 * chain. For a pair, CompareChecked refuses unusable or mismatched outputs, settles on one form
 * that both models give, and hands the fields of that form to Compare; a difference test the
 * program computed itself is taken over instead of being recomputed. TestOf steers this, since it
 * decides which printed numbers may serve as fields. Checks that fail throw Stop, which
 * CompareSources turns into an Error outcome, and ChainSources sorts its models before sending
 * each neighbouring pair through CompareSources. The fields are views into the sources' texts, so
 * the sources must stay alive during the call.
 */
#include "research/OutputComparison.h"

#include "research/DigitRange.h"
#include "research/Numbers.h"
#include "research/ShownText.h"
#include "runtime/Characters.h"
#include "stats/UpperTail.h"

#include <algorithm>

namespace torquel {

namespace {

// The factor of a test without scaling: known, not printed.
constexpr std::string_view kNoScaling = "1";

std::string Named(const ModelSource& source) {
    return Quoted(source.name, kWholeText);
}

std::string LineOf(std::size_t line) {
    return "line " + std::to_string(line);
}

// The estimator as a family: Mplus's name, or lavaan's with its robust test.
std::string Family(const ModelOutput& output) {
    // Used for comparing two outputs as well as for messages, so the same estimator with another
    // robust test counts as a different family.
    std::string family = output.estimator ? output.estimator->text : "";
    if (output.correction) {
        family += " (" + output.correction->text + ")";
    }
    return family;
}

// The chi-square form of an output's model, when it gives one with df >= 1.
std::optional<ModelFields> ChiSquareFields(const ModelOutput& output) {
    // A model with df 0 has no chi-square test of its own. Returning nothing here moves the whole
    // pair to the log-likelihood form, if both outputs give it.
    if (!output.df || output.df->text == "0") {
        return std::nullopt;
    }
    ModelFields f;
    f.df = output.df->text;
    const OutputTest test = TestOf(output);
    if (test == OutputTest::Ordinary && output.chiSquare) {
        // Marking the factor as exact keeps the text "1" from being read as a rounded number,
        // which would widen the range of the result by 0.5 either way.
        f.chi = output.chiSquare->text, f.c = kNoScaling, f.factorIsExact = true;
    } else if (test != OutputTest::Scaled || !output.scaledChiSquare) {
        // Also reached by an ordinary test without a chi-square, and by refused outputs and those
        // with the program's own difference test: none of them has a usable chi-square form.
        return std::nullopt;
    } else if (output.chiSquare) { // both statistics printed: c = chi / sb is the most precise
        f.sb = output.scaledChiSquare->text, f.chi = output.chiSquare->text;
    } else if (output.scalingFactor) {
        f.sb = output.scaledChiSquare->text, f.c = output.scalingFactor->text;
    } else {
        return std::nullopt;
    }
    return f;
}

// The log-likelihood form of an output's model, when it gives one. lavaan
// divides its log-likelihood's scaling factor by the number of model
// parameters, equality-constrained ones included, while the df of the
// difference counts free parameters: with equality constraints the form's
// one count cannot serve both, and lavaan's chi-square form is used alone.
std::optional<ModelFields> LogLikelihoodFields(const ModelOutput& output) {
    if (!output.logLikelihood || !output.freeParameters) {
        return std::nullopt;
    }
    if (output.equalityConstraints && output.equalityConstraints->text != "0") {
        return std::nullopt;
    }
    ModelFields f;
    f.ll = output.logLikelihood->text;
    f.p = output.freeParameters->text;
    // An ordinary test needs no printed factor, so the log-likelihood and the parameter count are
    // enough; a scaled one without its factor gives no form.
    if (TestOf(output) == OutputTest::Ordinary) {
        f.c = kNoScaling, f.factorIsExact = true;
    } else if (output.logLikelihoodFactor) {
        f.c = output.logLikelihoodFactor->text;
    } else {
        return std::nullopt;
    }
    return f;
}

// A message that stops the comparison.
struct Stop {
    // The complete text, row included, because CompareSources passes it on unchanged.
    std::string message;
};

// Both sources must have outputs. The program is compared first, so that a pair from two programs
// is reported as such and not as a difference of estimators.
void CheckSameRun(const ModelSource& more, const ModelSource& less, const std::string& row) {
    const ModelOutput& a = *more.output;
    const ModelOutput& b = *less.output;
    const std::string where = "row " + row + ": ";
    if (a.program != b.program) {
        throw Stop{where + Named(more) + " is " + a.program + " output and " + Named(less) +
                   " is " + b.program + " output: compare outputs of one program"};
    }
    if (Family(a) != Family(b)) {
        throw Stop{where + "the outputs use different estimators: " + ShownText(Family(a)) +
                   " in " + Named(more) + ", " + ShownText(Family(b)) + " in " + Named(less) +
                   "; both models need the same"};
    }
    // Counts are compared as printed, and only when both outputs give one; an output without the
    // count is not held against the pair.
    if (a.observations && b.observations && a.observations->text != b.observations->text) {
        throw Stop{where + "the outputs were not fitted to the same data: " + Named(more) +
                   " has " + ShownText(a.observations->text) + " observations, " + Named(less) +
                   " " + ShownText(b.observations->text)};
    }
    // An output that lists no groups counts as one group, so it matches an output that lists its
    // single group.
    const std::size_t groupsA = std::max<std::size_t>(a.groups.size(), 1);
    const std::size_t groupsB = std::max<std::size_t>(b.groups.size(), 1);
    if (groupsA != groupsB) {
        throw Stop{where +
                   "the outputs have different numbers of groups: " + std::to_string(groupsA) +
                   " in " + Named(more) + ", " + std::to_string(groupsB) + " in " + Named(less)};
    }
}

// A missing or unreadable count becomes 0, so callers that need a real count must first know that
// the form is given.
double CountOf(const std::optional<PrintedNumber>& number) {
    std::string problem;
    return number ? ReadNumber(number->text, problem).value_or(0.0) : 0.0;
}

// With df 50 for the first model and 48 for the second the pair is in order; swapped, it is
// refused with advice to change the order. Equal counts are refused too, since they would leave
// the difference test no degrees of freedom. For log-likelihoods the direction turns round: the
// more constrained model has fewer free parameters.
void CheckOrder(const ModelSource& more, const ModelSource& less, bool logLikelihood,
                const std::string& row) {
    const ModelOutput& a = *more.output;
    const ModelOutput& b = *less.output;
    const double moreCount = CountOf(logLikelihood ? a.freeParameters : a.df);
    const double lessCount = CountOf(logLikelihood ? b.freeParameters : b.df);
    const bool ordered = logLikelihood ? moreCount < lessCount : moreCount > lessCount;
    if (!ordered) {
        const char* what = logLikelihood ? " free parameters" : " df";
        throw Stop{"row " + row + ": the more constrained model needs " +
                   (logLikelihood ? "fewer free parameters" : "more df") + ": " + Named(more) +
                   " has " + WriteNumber(moreCount) + what + ", " + Named(less) + " " +
                   WriteNumber(lessCount) + what +
                   (moreCount == lessCount ? " (the models are not nested)"
                                           : " (give the more constrained model first)")};
    }
}

// The notes every output brings: its warnings, an ordinary test said as such.
void AddOutputNotes(ComparisonOutcome& out, const ModelSource& source) {
    // Typed fields bring no warnings.
    if (!source.output) {
        return;
    }
    for (const std::string& warning : source.output->warnings) {
        AddNote(out, Named(source) + " warns, " + warning);
    }
}

// Different names only add a note, while different numbers of observations stop the comparison in
// CheckSameRun.
void AddDataFileNote(ComparisonOutcome& out, const ModelSource& more, const ModelSource& less) {
    const auto& a = more.output->dataFile;
    const auto& b = less.output->dataFile;
    if (a && b && a->text != b->text) {
        AddNote(out, "the outputs name different data files: " + Quoted(a->text) + " in " +
                         Named(more) + ", " + Quoted(b->text) + " in " + Named(less));
    }
}

// The program's own difference test, as it computed it; p from its value
// and df to double precision, with the range its digits leave.
ComparisonOutcome ProgramDifference(const ModelSource& more, const std::string& row,
                                    const std::string& label) {
    // The caller has made sure that the more constrained output holds a difference test; nothing
    // is read from the other model here.
    const ProgramDifferenceTest& test = *more.output->differenceTest;
    ComparisonOutcome out;
    out.row = row;
    out.label = label;
    std::string problem;
    const std::optional<double> value = ReadNumber(test.value.text, problem);
    const std::optional<double> df = ReadNumber(test.df.text, problem);
    // The outcome starts with the Error status, so setting the message is enough to report the
    // failure.
    if (!value || !df || !(*df >= 1.0) || !(*value >= 0.0)) {
        out.message = "row " + row + ": the program's difference test in " + Named(more) +
                      " cannot be read (" + LineOf(test.value.line) + ")";
        return out;
    }
    out.scaledDifference = *value;
    out.df = *df;
    // A statistic of 0 leaves the whole distribution above it, so p is 1 without calling the tail
    // function.
    out.p = *value > 0.0 ? ChiSquareUpperTail(*value, *df) : std::optional<double>(1.0);
    const Given given = GivenNumber(test.value.text);
    // A statistic cannot be negative, so a printed "0.00" gives a range from 0 to 0.005 and not
    // from -0.005.
    const double low = std::max(0.0, static_cast<double>(given.value - given.half));
    const double high = static_cast<double>(given.value + given.half);
    out.scaledDifferenceLow = low;
    out.scaledDifferenceHigh = high;
    // Without a range for p, the bounds of the statistic stay in the outcome on their own.
    if (const auto range = RangeOfStatistic(low, high, *df)) {
        out.pLow = range->pLow;
        out.pHigh = range->pHigh;
    }
    out.status = out.p ? ComparisonStatus::Ok : ComparisonStatus::Error;
    out.read = Named(more) + " (" + more.output->program + " " + ShownText(more.output->version) +
               "): DIFFTEST value " + ShownText(test.value.text) + " (" + LineOf(test.value.line) +
               "), df " + ShownText(test.df.text) + " (" + LineOf(test.df.line) + ")";
    AddNote(out, "the program's own difference test (DIFFTEST) in " + Named(more) + ", " +
                     LineOf(test.value.line) + ", as it computed it");
    return out;
}

// Both forms computed where both outputs give both: they must agree within
// what their printed digits allow.
void CheckBothForms(ComparisonOutcome& out, const ModelSource& more, const ModelSource& less,
                    const std::string& row) {
    const auto llMore = LogLikelihoodFields(*more.output);
    const auto llLess = LogLikelihoodFields(*less.output);
    // The check needs the log-likelihood form from both outputs and a chi-square result whose
    // range is known; otherwise there is nothing to hold against each other.
    if (!llMore || !llLess || !out.scaledDifferenceLow) {
        return;
    }
    ComparisonInput input{row, "", "", *llMore, *llLess, std::nullopt};
    const ComparisonOutcome other = Compare(input);
    // A failure of this second form leaves the chi-square result standing and becomes a note,
    // because the outcome itself does not depend on it.
    if (other.status == ComparisonStatus::Error) {
        AddNote(out, "the log-likelihood form of the same outputs fails (" + other.message +
                         "); check that the outputs belong together");
        return;
    }
    if (!other.scaledDifferenceLow) {
        return;
    }
    // The two ranges must lie fully apart before anything is said. A chi-square range of 10.1 to
    // 10.3 against 10.5 to 10.9 brings the note, since 10.5 is above 10.3; against 10.2 to 10.9 it
    // does not, since rounding alone can explain the gap.
    if (*other.scaledDifferenceHigh < *out.scaledDifferenceLow ||
        *other.scaledDifferenceLow > *out.scaledDifferenceHigh) {
        AddNote(out, "the log-likelihood form gives " + WriteNumber(*other.scaledDifference, 6) +
                         ", outside what the chi-square form's digits allow; check that the "
                         "outputs belong together");
    }
}

// What was read from an output for the form chosen: each number as printed
// with its line, as "'metric.out': sb 95.628 (line 12), ...".
std::string ReadFrom(const ModelSource& source, bool logLikelihood) {
    // Typed numbers were not read from an output, so they leave no trace here.
    if (!source.output) {
        return {};
    }
    const ModelOutput& o = *source.output;
    std::string read = Named(source) + " (" + o.program + " " + ShownText(o.version) + "):";
    // The length of the heading tells the first number, which follows a space, from later ones,
    // which follow a comma. Absent numbers are skipped without leaving a stray separator.
    const std::size_t start = read.size();
    const auto add = [&](const char* name, const std::optional<PrintedNumber>& number) {
        if (number) {
            read += read.size() > start ? ", " : " ";
            read += name;
            read += ' ';
            read += ShownText(number->text);
            read += " (" + LineOf(number->line) + ")";
        }
    };
    if (logLikelihood) {
        add("ll", o.logLikelihood);
        add("c", o.logLikelihoodFactor);
        add("p", o.freeParameters);
    } else {
        add("sb", o.scaledChiSquare);
        add("chi", o.chiSquare);
        // Mirrors ChiSquareFields: when both chi-squares are printed, the factor comes from their
        // ratio, and listing the printed one would name a number that was not used.
        const bool factorUsed = TestOf(o) == OutputTest::Scaled && !o.chiSquare;
        add("c", factorUsed ? o.scalingFactor : std::nullopt);
        add("df", o.df);
    }
    return read;
}

// The fields of an output for the form chosen, or the typed fields.
ModelFields FieldsFor(const ModelSource& source, bool logLikelihood) {
    if (!source.output) {
        return source.fields;
    }
    const auto fields =
        logLikelihood ? LogLikelihoodFields(*source.output) : ChiSquareFields(*source.output);
    // For outputs the empty fallback is not reached after UsesLogLikelihood, which returns only a
    // form that both models give.
    return fields.value_or(ModelFields{});
}

// A model gives the chi-square form, or the log-likelihood form.
bool Gives(const ModelSource& s, bool logLikelihood) {
    if (!s.output) {
        // A typed model gives exactly one form: log-likelihood when ll is present, otherwise chi
        // square. Whether its other fields are complete is left to Compare.
        return static_cast<bool>(s.fields.ll) == logLikelihood;
    }
    return logLikelihood ? LogLikelihoodFields(*s.output).has_value()
                         : ChiSquareFields(*s.output).has_value();
}

// The form both models give: chi square where both can, else log-likelihood;
// the log-likelihood form alone when asked for.
bool UsesLogLikelihood(const ModelSource& more, const ModelSource& less, const std::string& row,
                       TestForm form) {
    // When the log-likelihood form is asked for there is no fallback to chi square: the first
    // model that lacks it is named in the refusal.
    if (form == TestForm::LogLikelihood) {
        for (const ModelSource* s : {&more, &less}) {
            if (!Gives(*s, true)) {
                throw Stop{"row " + row + ": the log-likelihood form is asked for, but " +
                           Named(*s) +
                           " gives no log-likelihood with its scaling factor and free parameters "
                           "(lavaan: none where equality constraints are declared)"};
            }
        }
        return true;
    }
    // Both models must give the same form. If one gives only chi square and the other only a
    // log-likelihood, both tests fail and the pair is refused.
    if (Gives(more, false) && Gives(less, false)) {
        return false;
    }
    if (Gives(more, true) && Gives(less, true)) {
        return true;
    }
    // The first model is blamed only when it gives no form at all; if it gives one, the second is
    // named for not matching it.
    const ModelSource& lacking = Gives(more, false) || Gives(more, true) ? less : more;
    throw Stop{"row " + row + ": " + Named(lacking) +
               " gives neither a chi-square test (with df of 1 or more) nor a log-likelihood "
               "with its scaling factor and free parameters that the other model also gives"};
}

// Refusals of single outputs come first: they name the output.
void CheckUsable(const ModelSource& source, const std::string& row) {
    if (source.output && TestOf(*source.output) == OutputTest::Refused) {
        throw Stop{"row " + row + ": " + Named(source) + ": " + source.output->refusal};
    }
}

// The order of steps matters: usability comes before the outputs are compared with each other, and
// the form must be known before CheckOrder, which counts df or free parameters depending on it.
// Refusals leave by throwing Stop, so this is to be called through CompareSources.
ComparisonOutcome CompareChecked(const ModelSource& more, const ModelSource& less,
                                 const std::string& row, const std::string& label, TestForm form) {
    CheckUsable(more, row);
    const bool outputs = more.output && less.output;
    // Taken only when both models are outputs, because CheckSameRun reads both.
    if (outputs && more.output->differenceTest) {
        // The less constrained model's own test is not used: only its run.
        if (!less.output->endedNormally) {
            // A refusal of the less constrained output matters here only when its run did not end
            // normally. A finished run whose own test cannot be used for scaling still serves as
            // the other half of the program's test.
            CheckUsable(less, row);
        }
        CheckSameRun(more, less, row);
        ComparisonOutcome out = ProgramDifference(more, row, label);
        AddDataFileNote(out, more, less);
        return out;
    }
    CheckUsable(less, row);
    // Typed models carry no program, estimator or data to compare, so a pair with a typed model
    // goes on to Compare without these checks.
    if (outputs) {
        CheckSameRun(more, less, row);
    }
    const bool logLikelihood = UsesLogLikelihood(more, less, row, form);
    if (outputs) {
        // Done before Compare so that a wrong order is reported with the names of the outputs and
        // their counts.
        CheckOrder(more, less, logLikelihood, row);
    }
    ComparisonInput input{
        row,         label, "", FieldsFor(more, logLikelihood), FieldsFor(less, logLikelihood),
        std::nullopt};
    ComparisonOutcome out = Compare(input);
    const std::string moreRead = ReadFrom(more, logLikelihood);
    const std::string lessRead = ReadFrom(less, logLikelihood);
    // The separator appears only when both models are outputs; with one typed model the text of
    // the other stands alone.
    out.read = moreRead + (moreRead.empty() || lessRead.empty() ? "" : "; ") + lessRead;
    // A failed comparison keeps the numbers that were read, which help to find the cause, but gets
    // no notes.
    if (out.status == ComparisonStatus::Error) {
        return out;
    }
    if (outputs) {
        AddDataFileNote(out, more, less);
        // The cross-check runs only from the chi-square form; when the log-likelihood form was
        // used, there is no second result to set against it.
        if (!logLikelihood) {
            CheckBothForms(out, more, less, row);
        }
    }
    // One ordinary output is enough, and the note is added once even when both are.
    if ((more.output && TestOf(*more.output) == OutputTest::Ordinary) ||
        (less.output && TestOf(*less.output) == OutputTest::Ordinary)) {
        AddNote(out, "ML: the ordinary chi-square difference test (no scaling)");
    }
    AddOutputNotes(out, more);
    AddOutputNotes(out, less);
    return out;
}

// A chain model's place: by its df in the chi-square form, else by its free
// parameters; typed models by the form their fields give.
std::pair<bool, double> PlaceInChain(const ModelSource& model, TestForm form) {
    std::string problem;
    const auto count = [&](std::optional<std::string_view> text) {
        return text ? ReadNumber(*text, problem).value_or(0.0) : 0.0;
    };
    if (!model.output) {
        // The same rule as in Gives, so a typed model is sorted by the form it will be compared
        // in.
        const bool ll = model.fields.ll.has_value();
        return {ll, count(ll ? model.fields.p : model.fields.df)};
    }
    const ModelOutput& o = *model.output;
    // An output without a usable chi-square form is placed by its free parameters, and so is one
    // with the program's own difference test. When the log-likelihood form is asked for, outputs
    // are placed by free parameters even if they print a chi-square.
    const bool chi = form == TestForm::Chosen && ChiSquareFields(o).has_value();
    return {!chi, CountOf(chi ? o.df : o.freeParameters)};
}

} // namespace

// The order of the questions is the rule: a refusal outweighs everything else the output holds,
// and the program's own difference test outweighs the estimator.
OutputTest TestOf(const ModelOutput& output) {
    if (!output.refusal.empty()) {
        return OutputTest::Refused;
    }
    if (output.differenceTest) {
        return OutputTest::ProgramDifference;
    }
    // lavaan shows scaling by a named correction or a scaled chi-square, other programs by an
    // estimator other than "ML". With no estimator given, the test counts as ordinary.
    const bool scaled = output.program == "lavaan"
                            ? output.correction.has_value() || output.scaledChiSquare.has_value()
                            : output.estimator && output.estimator->text != "ML";
    return scaled ? OutputTest::Scaled : OutputTest::Ordinary;
}

std::string TestDescription(const ModelOutput& output) {
    switch (TestOf(output)) {
    case OutputTest::Scaled:
        return "the scaled difference test (Satorra-Bentler 2001)";
    case OutputTest::Ordinary:
        return "the ordinary chi-square difference test (ML: no scaling)";
    case OutputTest::ProgramDifference:
        return "the program's own difference test (DIFFTEST), as it computed it";
    case OutputTest::Refused:
        break;
    }
    // Reached for refused outputs, whose reason then stands in place of a test.
    return "none: " + output.refusal;
}

// Only Stop is caught, so other exceptions pass through to the caller.
ComparisonOutcome CompareSources(const ModelSource& more, const ModelSource& less,
                                 const std::string& row, TestForm form) {
    const std::string label = more.name + " vs " + less.name;
    try {
        return CompareChecked(more, less, row, label, form);
    } catch (const Stop& stop) {
        return FailedOutcome(row, label, stop.message);
    }
}

std::vector<ComparisonOutcome> ChainSources(const std::vector<ModelSource>& models, TestForm form) {
    std::vector<ComparisonOutcome> outcomes;
    // The error still yields one outcome, so a chain that is too short does not look like an empty
    // result.
    if (models.size() < 2) {
        outcomes.push_back(FailedOutcome("1", models.empty() ? "" : models.front().name,
                                         "a chain needs two models or more; there is nothing to "
                                         "compare"));
        return outcomes;
    }
    // Each model's place: chi-square forms by df, smallest first, then
    // log-likelihood forms by free parameters, most first.
    struct Place {
        std::size_t index;
        bool logLikelihood;
        double count;
    };
    std::vector<Place> places;
    for (std::size_t i = 0; i < models.size(); ++i) {
        const auto [logLikelihood, count] = PlaceInChain(models[i], form);
        places.push_back({i, logLikelihood, count});
    }
    // Models with equal counts keep the order in which they were given, so the result can be
    // repeated; two outputs with equal counts are then refused as a pair by CheckOrder.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return LessConstrainedFirst(a.logLikelihood, a.count, b.logLikelihood, b.count);
    });
    // Models without a row of their own are numbered from 1 by their place in the input, not in
    // the sorted chain.
    const auto rowOf = [&](std::size_t index) {
        return models[index].row.empty() ? std::to_string(index + 1) : models[index].row;
    };
    // The model later in the order is the more constrained one and goes first. Typed models in
    // rows 1, 2 and 3 with df 48, 60 and 54 are sorted as 1, 3, 2 and give the rows "3>1" and
    // "2>3". A failed pair does not end the chain: an unusable model in the middle shows up as an
    // error in both of its comparisons.
    for (std::size_t i = 1; i < places.size(); ++i) {
        const std::string row = rowOf(places[i].index) + ">" + rowOf(places[i - 1].index);
        outcomes.push_back(
            CompareSources(models[places[i].index], models[places[i - 1].index], row, form));
    }
    return outcomes;
}

} // namespace torquel
