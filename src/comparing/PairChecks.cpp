#include "comparing/PairChecks.h"

#include "comparing/Naming.h"
#include "comparing/OutputForms.h"
#include "runtime/Characters.h"
#include "text/Numbers.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <algorithm>

namespace torquel::comparison {

namespace {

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

// Where both models are named, what each has: "('a.out' has 20, 'b.out' 24: give
// the more constrained model first)".
std::string CountsOfNamed(const Model& more, const Model& less, double a, double b) {
    if (more.name.empty() || less.name.empty()) {
        return {};
    }
    return " (" + Named(more) + " has " + WriteNumber(a) + ", " + Named(less) + " " +
           WriteNumber(b) + ": give the more constrained model first)";
}

} // namespace

// Refusals of single outputs come first: they name the output.
void CheckUsable(const Model& model, const std::string& row) {
    if (model.output && model.output->refusal) {
        throw Refusal("row " + row + ": " + Named(model) + ": " + model.output->refusal->Why());
    }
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
        throw Refusal(
            where + "the outputs use different estimators: " + ShownText(a.family.Text()) + " in " +
            Named(more) + ", " + ShownText(b.family.Text()) + " in " + Named(less) +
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
        throw Refusal(where + "the outputs name different data files: " +
                      Quoted(a.dataFile->text, kWholeText) + " in " + Named(more) + ", " +
                      Quoted(b.dataFile->text, kWholeText) + " in " + Named(less) +
                      "; both models must be fitted to one data set (when the two files hold "
                      "the same data, ask for the comparison with " +
                      options.sameDataAsked + ")");
    }
}

void CheckNotItself(const Model& more, const Model& less, const std::string& row) {
    if (more.output == nullptr || more.output != less.output) {
        return;
    }
    throw Refusal("row " + row + ": " + Named(more) + " and " + Named(less) +
                  " are the same output (its line " + std::to_string(more.output->firstLine) +
                  "): a model is not compared with itself");
}

void CheckSaturatedOrder(const ModelNumbers& a, const ModelNumbers& b, const Model& more,
                         const Model& less, const std::string& row) {
    if (a.ll || b.ll || !a.df || !b.df) {
        return;
    }
    const std::optional<double> df0 = ReadNumber(*a.df);
    const std::optional<double> df1 = ReadNumber(*b.df);
    if (df0 && df1 && *df0 == 0.0 && *df1 > 0.0) {
        throw Refusal("row " + row + ": df0 must be greater than df1" +
                      CountsOfNamed(more, less, *df0 + 0.0, *df1));
    }
}

void CheckTypedAgainstOutput(const CheckedNumbers& a, const CheckedNumbers& b, const Model& more,
                             const Model& less, const std::string& row) {
    if ((more.output == nullptr) == (less.output == nullptr)) {
        return;
    }
    const Model& output = more.output ? more : less;
    const CheckedNumbers& typed = more.output ? b : a;
    if (TestOf(*output.output) != OutputTest::Ordinary || typed.c == 1.0) {
        return;
    }
    const Model& other = more.output ? less : more;
    throw Refusal("row " + row + ": the estimator of " + Named(output) + " is " +
                  ShownText(output.output->family.Text()) + ", tested without scaling, but " +
                  Named(other) + " has a scaling correction factor of " + WriteNumber(typed.c) +
                  ": both models need the same estimator and the same robust test");
}

// The models' order: more df (fewer free parameters) in the more constrained
// model, then a worse fit.
RefusalIfAny OrderRefusal(const CheckedNumbers& a, const CheckedNumbers& b, const Model& more,
                          const Model& less, const std::string& row) {
    const auto where = [&] { return "row " + row + ": "; }; // made only for a refusal
    if (a.logLikelihood != b.logLikelihood) {
        return Refusal(where() + "both models need chi-square forms, or both log-likelihoods");
    }
    const char* counts = a.logLikelihood ? " free parameters" : " df";
    if (a.df == b.df) {
        return Refusal(where() + "both models have " + WriteNumber(a.df) + counts +
                       ": they are not nested, so there is no difference to test");
    }
    if (a.logLikelihood) {
        if (!(a.df < b.df)) {
            return Refusal(where() +
                           "p0 must be smaller than p1 (the more constrained model has fewer "
                           "free parameters)" +
                           CountsOfNamed(more, less, a.df, b.df));
        }
        if (!(b.ll > a.ll)) {
            return Refusal(where() + "ll1 must be greater than ll0 (the less constrained model "
                                     "fits better)");
        }
        return std::nullopt;
    }
    if (!(a.df > b.df)) {
        return Refusal(where() + "df0 must be greater than df1" +
                       CountsOfNamed(more, less, a.df, b.df));
    }
    if (!(a.normal > b.normal)) {
        return Refusal(where() + "chi0 must be greater than chi1 (the more constrained model fits "
                                 "worse)");
    }
    return std::nullopt;
}

// The form both models give: chi square where both can, else log-likelihood;
// the log-likelihood form alone when asked for.
bool UsesLogLikelihood(const Model& more, const Model& less, const std::string& row,
                       TestForm form) {
    if (form == TestForm::LogLikelihood) {
        for (const Model* m : {&more, &less}) {
            if (m->output && !Gives(*m, true)) {
                const std::string& unusable = m->output->logLikelihoodUnusable;
                throw Refusal(
                    "row " + row + ": the log-likelihood form is asked for, but " +
                    (unusable.empty()
                         ? Named(*m) + " gives no log-likelihood with its scaling "
                                       "factor and free parameters"
                         : "the log-likelihood of " + Named(*m) + " cannot serve: " + unusable));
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

// Data files whose names differ, taken as one data set as asked.
void AddDataFileNote(ComparisonOutcome& out, const Model& more, const Model& less,
                     const std::string& asked) {
    const auto& a = more.output->dataFile;
    const auto& b = less.output->dataFile;
    if (a && b && FileName(a->text) != FileName(b->text)) {
        AddNote(out, "the outputs name different data files, " + Quoted(a->text, kWholeText) +
                         " in " + Named(more) + " and " + Quoted(b->text, kWholeText) + " in " +
                         Named(less) + ": compared as one data set, as asked (" + asked + ")");
    }
}

} // namespace torquel::comparison
