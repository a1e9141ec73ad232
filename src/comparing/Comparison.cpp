#include "comparing/Comparison.h"

#include "comparing/DigitRange.h"
#include "entry/Checks.h"
#include "runtime/Characters.h"
#include "runtime/Extended.h"
#include "runtime/RunTimeError.h"
#include "stats/ScaledDifference.h"
#include "stats/UpperTail.h"
#include "text/Numbers.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace torquel {

namespace {

// Significant digits of the numbers a note names (the fields hold them whole).
constexpr int kNoteDigits = 6;

// The factor of a test without scaling: known, not printed.
constexpr std::string_view kNoScaling = "1";

// ---------------------------------------------------------------------------
// A model's numbers read and checked.

struct Values {
    bool logLikelihood = false;
    double scaled = 0.0;
    double normal = 0.0;
    double c = 0.0;
    double df = 0.0; // the df, or the number of free parameters
    double ll = 0.0;
    GivenModel given; // the two numbers given, with the precision of their digits
};

// A field as messages name it: its name and the model's suffix ("sb0").
struct Field {
    const char* name;
    std::string_view suffix = {};
};

std::string Where(const std::string& row, const Field& field) {
    return "row " + row + ", " + field.name + std::string(field.suffix) + ": ";
}

std::string ModelWhere(const std::string& row, const std::string& suffix) {
    return "row " + row + (suffix.empty() ? "" : ", model " + suffix) + ": ";
}

// The number a field holds and, into `given` where one is asked for, the
// number as given for its digits' range (`exact`: a count or a known
// constant), from one reading; a Refusal says where and why it holds none
// (the message is made only then).
double Number(std::string_view text, const std::string& row, const Field& field,
              Given* given = nullptr, bool exact = false) {
    if (NumberAndDigits read; ReadNumberAndDigits(text, read)) {
        if (given != nullptr) {
            SetGivenNumber(*given, read.decimal, text, exact);
        }
        return read.value;
    }
    return NumberIn(text, Where(row, field)); // NumberIn refuses the text
}

double Positive(std::string_view text, const std::string& row, const Field& field,
                Given* given = nullptr, bool exact = false) {
    const double value = Number(text, row, field, given, exact);
    if (!(value > 0.0)) {
        throw Refusal(Where(row, field) + "must be positive");
    }
    return value;
}

double WholeNumber(double value, const std::string& row, const Field& field) {
    if (!(value >= 1.0 && value < kWholeNumberLimit && std::trunc(value) == value)) {
        throw Refusal(Where(row, field) + "must be a whole number from 1 to below 2^63");
    }
    return value;
}

// A floating-point fault in words, as a refusal says it of a step.
std::string FaultWords(FloatFault fault) {
    switch (fault) {
    case FloatFault::Overflow:
        return "leaves the range of a double (whose largest is about 1.8e308)";
    case FloatFault::DivisionByZero:
        return "divides by zero";
    case FloatFault::Invalid:
        break;
    }
    return "is no number";
}

// A step of the arithmetic; its fault is a refusal that says where (`where`,
// naming the row and model) and which step (`step`, naming its fields and
// their numbers).
template <class Step>
auto Guarded(const Step& compute, const std::string& where, const std::string& step) {
    try {
        return compute();
    } catch (const FloatError& fault) {
        throw Refusal(where + step + " " + FaultWords(fault.Fault()));
    }
}

// "sb0 x c0 (1e+308 x 10)": a step of two fields and their numbers.
std::string StepOf(const char* a, const char* op, const char* b, const std::string& suffix,
                   double x, double y) {
    return std::string(a) + suffix + " " + op + " " + b + suffix + " (" + WriteNumber(x) + " " +
           op + " " + WriteNumber(y) + ")";
}

// The numbers are read into the model's values in place: they are large to
// copy.
void ReadLogLikelihood(Values& v, const ModelNumbers& n, const std::string& row,
                       const std::string& suffix) {
    const auto name = [&](const char* field) { return std::string(field) + suffix; };
    if (n.sb || n.chi || n.df || !n.c || !n.p) {
        throw Refusal(ModelWhere(row, suffix) + "a log-likelihood " + name("ll") + " goes with " +
                      name("c") + " and " + name("p") + " only");
    }
    v.logLikelihood = true;
    v.given.form = GivenForm::LogLikelihood;
    v.ll = Number(*n.ll, row, {"ll", suffix}, &v.given.first);
    v.c = Positive(*n.c, row, {"c", suffix}, &v.given.second, n.factorIsExact);
    v.df = WholeNumber(Number(*n.p, row, {"p", suffix}), row, {"p", suffix});
    v.given.weight = v.df;
}

// A saturated model (0 df): its chi squares are 0 exactly (as printed,
// 0.000), and its factor has no weight (any will do).
void Saturated(Values& v, const ModelNumbers& n, const std::string& row,
               const std::string& suffix) {
    for (const auto& [text, name] : {std::pair{n.sb, "sb"}, std::pair{n.chi, "chi"}}) {
        const Field field{name, suffix};
        if (text && Number(*text, row, field) != 0.0) {
            throw Refusal(Where(row, field) + "must be 0 in a saturated model (0 df)");
        }
    }
    v.c = 1.0;
    v.given = {GivenForm::NormalFactor, GivenNumber("0", true), GivenNumber("1", true), 0.0};
}

// The model's two numbers in the form they give, read and checked one by one.
void ReadForm(Values& v, const ModelNumbers& n, const std::string& row, const std::string& suffix) {
    GivenModel& given = v.given;
    given.weight = v.df;
    const std::string where = ModelWhere(row, suffix);
    if (n.sb && n.chi) {
        given.form = GivenForm::ScaledNormal;
        v.scaled = Positive(*n.sb, row, {"sb", suffix}, &given.first);
        v.normal = Positive(*n.chi, row, {"chi", suffix}, &given.second);
        v.c = Guarded([&] { return Store(Divide(v.normal, v.scaled)); }, where,
                      "the scaling factor " + StepOf("chi", "/", "sb", suffix, v.normal, v.scaled));
    } else if (n.sb) {
        given.form = GivenForm::ScaledFactor;
        v.scaled = Positive(*n.sb, row, {"sb", suffix}, &given.first);
        v.c = Positive(*n.c, row, {"c", suffix}, &given.second, n.factorIsExact);
        v.normal = Guarded([&] { return Store(static_cast<Extended>(v.scaled) * v.c); }, where,
                           "the normal chi square " + StepOf("sb", "x", "c", suffix, v.scaled, v.c));
    } else {
        given.form = GivenForm::NormalFactor;
        v.normal = Positive(*n.chi, row, {"chi", suffix}, &given.first);
        v.c = Positive(*n.c, row, {"c", suffix}, &given.second, n.factorIsExact);
        v.scaled = Guarded([&] { return Store(Divide(v.normal, v.c)); }, where,
                           "the scaled chi square " + StepOf("chi", "/", "c", suffix, v.normal, v.c));
    }
}

// The model's numbers in the form they give, read and checked one by one.
void FillValues(Values& v, const ModelNumbers& n, const std::string& row,
                const std::string& suffix) {
    if (n.ll) {
        ReadLogLikelihood(v, n, row, suffix);
        return;
    }
    const auto name = [&](const char* field) { return std::string(field) + suffix; };
    const int given = (n.sb ? 1 : 0) + (n.chi ? 1 : 0) + (n.c ? 1 : 0);
    if (given != 2 || !n.df || n.p) {
        throw Refusal(ModelWhere(row, suffix) + "give two of " + name("sb") + ", " + name("chi") +
                      " and " + name("c") + " with " + name("df") + ", or " + name("ll") + ", " +
                      name("c") + " and " + name("p"));
    }
    const double df = Number(*n.df, row, {"df", suffix});
    if (df == 0.0) {
        Saturated(v, n, row, suffix);
        return;
    }
    v.df = WholeNumber(df, row, {"df", suffix});
    ReadForm(v, n, row, suffix);
}

Values ReadValues(const ModelNumbers& n, const std::string& row, const std::string& suffix) {
    Values v;
    FillValues(v, n, row, suffix);
    return v;
}

// ---------------------------------------------------------------------------
// The numbers an output gives for each form.

// The chi-square form of an output's model, when it gives one (a saturated
// model's too: 0 df).
std::optional<ModelNumbers> ChiSquareNumbers(const ModelOutput& output) {
    if (!output.df) {
        return std::nullopt;
    }
    ModelNumbers n;
    n.df = output.df->text;
    const OutputTest test = TestOf(output);
    if (test == OutputTest::Ordinary && output.chiSquare) {
        n.chi = output.chiSquare->text, n.c = kNoScaling, n.factorIsExact = true;
    } else if (test != OutputTest::Scaled || !output.scaledChiSquare) {
        return std::nullopt;
    } else if (output.chiSquare) { // both statistics printed: c = chi / sb is the most precise
        n.sb = output.scaledChiSquare->text, n.chi = output.chiSquare->text;
    } else if (output.scalingFactor) {
        n.sb = output.scaledChiSquare->text, n.c = output.scalingFactor->text;
    } else {
        return std::nullopt;
    }
    return n;
}

// The log-likelihood form of an output's model, when it gives one (its
// reader may know that it cannot serve).
std::optional<ModelNumbers> LogLikelihoodNumbers(const ModelOutput& output) {
    if (!output.logLikelihood || !output.freeParameters || !output.logLikelihoodUnusable.empty()) {
        return std::nullopt;
    }
    ModelNumbers n;
    n.ll = output.logLikelihood->text;
    n.p = output.freeParameters->text;
    if (TestOf(output) == OutputTest::Ordinary) {
        n.c = kNoScaling, n.factorIsExact = true;
    } else if (output.logLikelihoodFactor) {
        n.c = output.logLikelihoodFactor->text;
    } else {
        return std::nullopt;
    }
    return n;
}

// A model's numbers in the form chosen: typed, or from its output (none
// where the output gives no such form).
ModelNumbers NumbersFor(const Model& model, bool logLikelihood) {
    if (!model.output) {
        return model.numbers;
    }
    const auto numbers =
        logLikelihood ? LogLikelihoodNumbers(*model.output) : ChiSquareNumbers(*model.output);
    return numbers.value_or(ModelNumbers{});
}

// A model gives the chi-square form, or the log-likelihood form.
bool Gives(const Model& m, bool logLikelihood) {
    if (!m.output) {
        return m.numbers.ll.has_value() == logLikelihood;
    }
    return logLikelihood ? LogLikelihoodNumbers(*m.output).has_value()
                         : ChiSquareNumbers(*m.output).has_value();
}

// ---------------------------------------------------------------------------
// The checks.

std::string Named(const Model& model) {
    return Quoted(model.name, kWholeText);
}

// Refusals of single outputs come first: they name the output.
void CheckUsable(const Model& model, const std::string& row) {
    if (model.output && model.output->refusal) {
        throw Refusal("row " + row + ": " + Named(model) + ": " + model.output->refusal->Why());
    }
}

// A data file's name without its folders, as the two outputs are compared.
std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return AsciiLower(slash == std::string::npos ? path : path.substr(slash + 1));
}

// The number of groups an output states, else the groups it lists; none
// where the stated number is no count of at least one.
std::optional<long long> GroupCountOf(const ModelOutput& output) {
    if (!output.groupCount) {
        return std::max<long long>(static_cast<long long>(output.groups.size()), 1);
    }
    const std::optional<long long> count = ReadCount(output.groupCount->text);
    return count && *count >= 1 ? count : std::nullopt;
}

// Mixtures with different numbers of latent classes: their likelihood ratio
// is not chi-square distributed (a class less is a parameter on the edge of
// its space), so no difference test applies; the program's own tests of the
// number of classes, where its reader names them, do.
void CheckSameClasses(const Model& more, const Model& less, const std::string& where) {
    const auto& a = more.output->latentClasses;
    const auto& b = less.output->latentClasses;
    if (!a && !b) {
        return;
    }
    if (a && b && a->text == b->text) {
        return;
    }
    const auto classes = [](const std::optional<PrintedText>& c) {
        return c ? "latent classes " + Quoted(c->text, kWholeText) + " (line " +
                       std::to_string(c->line) + ")"
                 : std::string("no latent classes");
    };
    const std::string& tests = (a ? more : less).output->classTests;
    throw Refusal(where + "the models differ in their latent classes: " + classes(a) + " in " +
                  Named(more) + ", " + classes(b) + " in " + Named(less) +
                  "; the likelihood ratio of a model with fewer classes against one with more is "
                  "not chi-square distributed, so no difference test applies" +
                  (tests.empty() ? "" : ": compare the numbers of classes with " + tests));
}

// The two outputs come from one program and estimator and the same data:
// their observations, groups and data files.
void CheckSameRun(const Model& more, const Model& less, const std::string& row,
                  const ComparisonOptions& options) {
    const ModelOutput& a = *more.output;
    const ModelOutput& b = *less.output;
    const std::string where = "row " + row + ": ";
    if (a.program != b.program) {
        throw Refusal(where + Named(more) + " is " + a.program + " output and " + Named(less) +
                      " is " + b.program + " output: compare outputs of one program");
    }
    if (!SameFamily(a.family, b.family)) {
        throw Refusal(where + "the outputs use different estimators: " +
                      ShownText(a.family.Text()) + " in " + Named(more) + ", " +
                      ShownText(b.family.Text()) + " in " + Named(less) +
                      "; both models need the same estimator and the same robust test");
    }
    CheckSameClasses(more, less, where);
    for (const Model* model : {&more, &less}) {
        const char* unread = !model->output->observations    ? "observations"
                             : !GroupCountOf(*model->output) ? "groups"
                                                             : nullptr;
        if (unread) {
            throw Refusal(where + "the number of " + unread + " in " + Named(*model) +
                          " cannot be read, so the pair cannot be checked for one data set");
        }
    }
    if (a.observations->text != b.observations->text) {
        throw Refusal(where + "the outputs were not fitted to the same data: " + Named(more) +
                      " has " + ShownText(a.observations->text) + " observations, " + Named(less) +
                      " " + ShownText(b.observations->text));
    }
    if (*GroupCountOf(a) != *GroupCountOf(b)) {
        throw Refusal(where + "the outputs have different numbers of groups: " +
                      std::to_string(*GroupCountOf(a)) + " in " + Named(more) + ", " +
                      std::to_string(*GroupCountOf(b)) + " in " + Named(less));
    }
    for (std::size_t g = 0; g < a.groups.size() && g < b.groups.size(); ++g) {
        if (a.groups[g].size.text != b.groups[g].size.text) {
            throw Refusal(where + "the outputs' groups differ in size: group " +
                          std::to_string(g + 1) + " has " + ShownText(a.groups[g].size.text) +
                          " observations in " + Named(more) + ", " +
                          ShownText(b.groups[g].size.text) + " in " + Named(less));
        }
    }
    if (a.dataFile && b.dataFile && FileName(a.dataFile->text) != FileName(b.dataFile->text) &&
        !options.sameData) {
        throw Refusal(where + "the outputs name different data files: " + Quoted(a.dataFile->text) +
                      " in " + Named(more) + ", " + Quoted(b.dataFile->text) + " in " +
                      Named(less) +
                      "; both models must be fitted to one data set (when the two files hold "
                      "the same data, ask for the comparison with " +
                      options.sameDataAsked + ")");
    }
}

// Where both models are named, what each has: "('a.out' has 20, 'b.out' 24: give
// the more constrained model first)".
std::string CountsOfNamed(const Model& more, const Model& less, double a, double b) {
    if (more.name.empty() || less.name.empty()) {
        return {};
    }
    return " (" + Named(more) + " has " + WriteNumber(a) + ", " + Named(less) + " " +
           WriteNumber(b) + ": give the more constrained model first)";
}

// The models' order: more df (fewer free parameters) in the more constrained
// model, then a worse fit.
void CheckOrder(const Values& a, const Values& b, const Model& more, const Model& less,
                const std::string& row) {
    const auto where = [&] { return "row " + row + ": "; }; // made only for a refusal
    if (a.logLikelihood != b.logLikelihood) {
        throw Refusal(where() + "both models need chi-square forms, or both log-likelihoods");
    }
    const char* counts = a.logLikelihood ? " free parameters" : " df";
    if (a.df == b.df) {
        throw Refusal(where() + "both models have " + WriteNumber(a.df) + counts +
                      ": they are not nested, so there is no difference to test");
    }
    if (a.logLikelihood) {
        if (!(a.df < b.df)) {
            throw Refusal(where() +
                          "p0 must be smaller than p1 (the more constrained model has fewer "
                          "free parameters)" +
                          CountsOfNamed(more, less, a.df, b.df));
        }
        if (!(b.ll > a.ll)) {
            throw Refusal(where() + "ll1 must be greater than ll0 (the less constrained model "
                                    "fits better)");
        }
        return;
    }
    if (!(a.df > b.df)) {
        throw Refusal(where() + "df0 must be greater than df1" +
                      CountsOfNamed(more, less, a.df, b.df));
    }
    if (!(a.normal > b.normal)) {
        throw Refusal(where() + "chi0 must be greater than chi1 (the more constrained model fits "
                                "worse)");
    }
}

// The form both models give: chi square where both can, else log-likelihood;
// the log-likelihood form alone when asked for.
bool UsesLogLikelihood(const Model& more, const Model& less, const std::string& row,
                       TestForm form) {
    if (form == TestForm::LogLikelihood) {
        for (const Model* m : {&more, &less}) {
            if (m->output && !Gives(*m, true)) {
                const std::string& unusable = m->output->logLikelihoodUnusable;
                throw Refusal("row " + row + ": the log-likelihood form is asked for, but " +
                              Named(*m) +
                              (unusable.empty() ? " gives no log-likelihood with its scaling "
                                                  "factor and free parameters"
                                                : "'s cannot serve: " + unusable));
            }
        }
        return true;
    }
    if (Gives(more, false) && Gives(less, false)) {
        return false;
    }
    if (Gives(more, true) && Gives(less, true)) {
        return true;
    }
    if (!more.output && !less.output) {
        return more.numbers.ll.has_value(); // typed: the check of the order says what differs
    }
    const Model& lacking = Gives(more, false) || Gives(more, true) ? less : more;
    throw Refusal("row " + row + ": " + Named(lacking) +
                  " gives neither a chi-square test nor a log-likelihood with its scaling factor "
                  "and free parameters that the other model also gives");
}

// ---------------------------------------------------------------------------
// The test and the range its digits allow.

DifferenceParts PartsOf(const Values& more, const Values& less) {
    return more.logLikelihood
               ? LogLikelihoodDifferenceParts(more.c, less.c, more.ll, less.ll, more.df, less.df)
               : ChiSquareDifferenceParts(more.c, less.c, more.normal, less.normal, more.df,
                                          less.df);
}

constexpr const char* kNegative =
    "negative scaled difference: the scaling correction factors make cd negative (the less "
    "constrained model's, weighted by its df, outweighs the more constrained model's), so no "
    "significance test is possible";
constexpr const char* kZeroScaling =
    "cd is zero: the models' scaling does not differ, no test is possible";
// How many units in the last place of the larger weighted factor the
// numerator of cd may stand from 0 and still be 0 up to the rounding of its
// terms (each factor is rounded once, as typed or as a quotient).
constexpr double kZeroScalingUlps = 8.0;

// cd's numerator w0 c0 - w1 c1 is zero to within the rounding of its terms.
bool ScalingIsZero(const DifferenceParts& parts) {
    const WeightedFactors weighted = WeightedScalingFactors(parts);
    const Extended larger = std::max(std::fabs(weighted.more), std::fabs(weighted.less));
    return std::fabs(weighted.more - weighted.less) <= kZeroScalingUlps * DBL_EPSILON * larger;
}

// The scaled statistic and its probability, to double precision, with the
// density there where it came with p (TailPoint).
struct Scaled {
    ScaledDifferenceResult result;
    std::optional<double> p;
    double density = 0.0;
};

Scaled ScaledTest(const DifferenceParts& parts, const std::string& row, const char* which) {
    if (ScalingIsZero(parts)) {
        throw Refusal("row " + row + ": " + which + kZeroScaling);
    }
    Scaled scaled{Guarded([&] { return ScaledStatisticOfParts(parts); }, "row " + row + ": ",
                          std::string(which) + "cd or the statistic T / cd (T " +
                              WriteNumber(parts.T) + ", c0 " + WriteNumber(parts.c0) + ", c1 " +
                              WriteNumber(parts.c1) + ")"),
                  std::nullopt};
    if (scaled.result.ScaledDifference > 0.0) {
        const std::optional<TailPoint> point =
            ChiSquareTailPoint(scaled.result.ScaledDifference, parts.df);
        if (!point) {
            throw Refusal("row " + row + ": " + which +
                          "the probability could not be computed to double precision");
        }
        scaled.p = point->p;
        scaled.density = point->density;
    }
    return scaled;
}

// Where a probability's range crosses a conventional level.
constexpr std::array<double, 2> kLevels = {0.05, 0.01};

// A range in words, its ends rounded outward so that the words never narrow it.
std::string RangeText(double low, double high) {
    return "from " + WriteBound(low, kNoteDigits, BoundSide::Lower) + " to " +
           WriteBound(high, kNoteDigits, BoundSide::Upper);
}

// The range the printed digits leave to cd, the statistic and p, and words
// where they do not decide the result; `density`, the density at the
// statistic where it came with p.
void AddDigitRange(ComparisonOutcome& out, const Values& more, const Values& less, double df,
                   double density) {
    std::optional<TailPoint> atPoint;
    if (out.scaledDifference && out.p) {
        atPoint = TailPoint{*out.scaledDifference, *out.p, density};
    }
    const std::optional<DigitRange> range = RangeOverDigits(more.given, less.given, df, atPoint);
    if (!range) {
        AddNote(out, "the range the printed digits allow could not be computed");
        return;
    }
    if (!range->statisticLow) {
        AddNote(out, "the printed digits do not decide the sign of cd (" +
                         RangeText(*range->cdLow, *range->cdHigh) +
                         "): the scaled difference can take any size");
        return;
    }
    out.scaledDifferenceLow = range->statisticLow;
    out.scaledDifferenceHigh = range->statisticHigh;
    out.pLow = range->pLow;
    out.pHigh = range->pHigh;
    if (!(*range->statisticLow > 0.0)) {
        AddNote(out, "the printed digits allow a scaled difference of 0 or below (" +
                         RangeText(*range->statisticLow, *range->statisticHigh) + ")");
    }
    for (const double level : kLevels) {
        if (range->pLow && *range->pLow < level && *range->pHigh >= level) {
            AddNote(out, "the printed digits do not decide p against " + WriteNumber(level) +
                             " (p " + RangeText(*range->pLow, *range->pHigh) + ")");
            break;
        }
    }
}

// The difference's parts, a fault said with the numbers it came from.
DifferenceParts GuardedParts(const Values& more, const Values& less, const std::string& row) {
    const std::string step =
        more.logLikelihood
            ? "the difference T = -2 (ll0 - ll1) (ll0 " + WriteNumber(more.ll) + ", ll1 " +
                  WriteNumber(less.ll) + ")"
            : "the difference T = " + StepOf("chi", "-", "chi", "", more.normal, less.normal);
    return Guarded([&] { return PartsOf(more, less); }, "row " + row + ": ", step);
}

void Fill(ComparisonOutcome& out, const Values& more, const Values& less,
          const std::optional<double>& c10, const std::string& row) {
    DifferenceParts parts = GuardedParts(more, less, row);
    const Scaled scaled = ScaledTest(parts, row, "");
    const ScaledDifferenceResult& r = scaled.result;
    out.c0 = r.ScalingFactorMore;
    out.c1 = r.ScalingFactorLess;
    out.cd = r.DifferenceScaling;
    out.chiDifference = r.ChiSquareDifference;
    out.scaledDifference = r.ScaledDifference;
    out.df = r.DifferenceDf;
    out.pUnscaled = ChiSquareUpperTail(parts.T, parts.df);
    out.p = scaled.p;
    out.status = out.p ? ComparisonStatus::Ok : ComparisonStatus::NegativeStatistic;
    if (!out.p) {
        out.message = kNegative;
    }
    AddDigitRange(out, more, less, parts.df, scaled.density);
    if (c10) {
        parts.c1 = *c10;
        const Scaled strict = ScaledTest(parts, row, "strictly positive test: ");
        out.cd10 = strict.result.DifferenceScaling;
        out.scaledDifference10 = strict.result.ScaledDifference;
        out.p10 = strict.p;
        if (!strict.p) {
            out.message += std::string(out.message.empty() ? "" : "; ") +
                           "strictly positive test: negative scaled difference";
        }
    }
}

// ---------------------------------------------------------------------------
// What the outputs add: the program's own test, what was read, the notes.

std::string LineOf(std::size_t line) {
    return "line " + std::to_string(line);
}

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
    out.reads.push_back(Named(more) + " (" + ProgramAndVersion(*more.output) +
                        "): DIFFTEST value " + ShownText(test.value.text) + " (" +
                        LineOf(test.value.line) + "), df " + ShownText(test.df.text) + " (" +
                        LineOf(test.df.line) + ")");
    AddNote(out, "the program's own difference test (DIFFTEST) in " + Named(more) + ", " +
                     LineOf(test.value.line) + ", as it computed it");
    return out;
}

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

// What was read from an output for the form chosen: each number as printed
// with its line, as "'metric.out': sb 95.628 (line 12), ...".
std::string ReadFrom(const Model& model, bool logLikelihood) {
    if (!model.output) {
        return {};
    }
    const ModelOutput& o = *model.output;
    std::string read = Named(model) + " (" + ProgramAndVersion(o) + "):";
    const std::size_t start = read.size();
    const auto add = [&](const char* name, const std::optional<PrintedNumber>& number) {
        if (number) {
            read += read.size() > start ? ", " : " ";
            read += name;
            read += ' ';
            read += ShownText(number->text);
            read += " (" + (number->computed ? number->computed->how : LineOf(number->line)) + ")";
        }
    };
    if (logLikelihood) {
        add("ll", o.logLikelihood);
        add("c", o.logLikelihoodFactor);
        add("p", o.freeParameters);
    } else {
        add("sb", o.scaledChiSquare);
        add("chi", o.chiSquare);
        const bool factorUsed = TestOf(o) == OutputTest::Scaled && !o.chiSquare;
        add("c", factorUsed ? o.scalingFactor : std::nullopt);
        add("df", o.df);
    }
    return read;
}

// Data files whose names differ, taken as one data set as asked.
void AddDataFileNote(ComparisonOutcome& out, const Model& more, const Model& less,
                     const std::string& asked) {
    const auto& a = more.output->dataFile;
    const auto& b = less.output->dataFile;
    if (a && b && FileName(a->text) != FileName(b->text)) {
        AddNote(out, "the outputs name different data files, " + Quoted(a->text) + " in " +
                         Named(more) + " and " + Quoted(b->text) + " in " + Named(less) +
                         ": compared as one data set, as asked (" + asked + ")");
    }
}

// The notes the outputs bring: an ordinary test said as such, their warnings.
void AddOutputNotes(ComparisonOutcome& out, const Model& more, const Model& less) {
    if ((more.output && TestOf(*more.output) == OutputTest::Ordinary) ||
        (less.output && TestOf(*less.output) == OutputTest::Ordinary)) {
        AddNote(out, "ML: the ordinary chi-square difference test (no scaling)");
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
double C10Of(const Model& m10, const Values& less, const std::string& row) {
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

// The model as the outcome's table shows it, made in its place: a model
// made apart and moved in is read back whole from what was just stored
// field by field.
void SetTested(std::optional<TestedModel>& tested, const Model& model, const Values& values,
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
    }
}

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

// The comparison, its refusals thrown; one outcome made and returned, never
// moved.
ComparisonOutcome Compared(const Model& more, const Model& less, const std::string& row,
                           const std::string& label, const ComparisonOptions& options) {
    const bool outputs = more.output && less.output;
    CheckUsable(more, row);
    if (outputs && more.output->differenceTest) {
        return ComparedByTheProgram(more, less, row, label, options);
    }
    CheckUsable(less, row);
    if (outputs) {
        CheckSameRun(more, less, row, options);
    }
    const bool logLikelihood = UsesLogLikelihood(more, less, row, options.form);
    const Values a = ReadValues(NumbersFor(more, logLikelihood), row, "0");
    const Values b = ReadValues(NumbersFor(less, logLikelihood), row, "1");
    CheckOrder(a, b, more, less, row);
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
    Fill(out, a, b, c10, row);
    if (outputs) {
        AddDataFileNote(out, more, less, options.sameDataAsked);
        if (!logLikelihood) {
            CheckBothForms(out, more, less, row, options);
        }
    }
    AddOutputNotes(out, more, less);
    return out;
}

} // namespace

ComparisonOutcome Compare(const Model& more, const Model& less, const std::string& row,
                          const std::string& label, const ComparisonOptions& options) {
    try {
        return Compared(more, less, row, label, options);
    } catch (const Refusal& refusal) {
        return FailedOutcome(row, label, refusal.Why());
    } catch (const RunTimeError& error) {
        return FailedOutcome(row, label, "row " + row + ": " + ErrorBoxText(error.Text()));
    }
}

ChainPlace PlaceOf(const Model& model, TestForm form) {
    if (!model.output) {
        const Values values = ReadValues(model.numbers, model.row, "");
        return {values.logLikelihood, values.df};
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

ComparisonOutcome FailedOutcome(const std::string& row, std::string_view label,
                                const std::string& message) {
    ComparisonOutcome out;
    out.row = row;
    out.label = label;
    out.status = ComparisonStatus::Error;
    out.message = message;
    return out;
}

void AddNote(ComparisonOutcome& out, const std::string& sentence) {
    out.notes.push_back(sentence);
}

namespace {

std::string Joined(const std::vector<std::string>& sentences) {
    std::string text;
    for (const std::string& sentence : sentences) {
        text += (text.empty() ? "" : "; ") + sentence;
    }
    return text;
}

} // namespace

std::string ComparisonOutcome::Note() const {
    return Joined(notes);
}

std::string ComparisonOutcome::Read() const {
    return Joined(reads);
}

const char* StatusName(ComparisonStatus status) {
    switch (status) {
    case ComparisonStatus::Ok:
        return "ok";
    case ComparisonStatus::NegativeStatistic:
        return "negative statistic";
    case ComparisonStatus::Error:
        break;
    }
    return "error";
}

} // namespace torquel
