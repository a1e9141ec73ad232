#include "comparing/CheckedNumbers.h"

#include "runtime/Extended.h"
#include "text/Numbers.h"
#include "text/Refusal.h"

#include <cmath>

namespace torquel::comparison {

namespace {

double WholeNumber(double value, const std::string& row, const Field& field) {
    if (!(value >= 1.0 && value < kWholeNumberLimit && std::trunc(value) == value)) {
        throw Refusal(Where(row, field) + "must be a whole number from 1 to below 2^63");
    }
    return value;
}

// The numbers are read into the model's values in place: they are large to
// copy.
void ReadLogLikelihood(CheckedNumbers& v, const ModelNumbers& n, const std::string& row,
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
void Saturated(CheckedNumbers& v, const ModelNumbers& n, const std::string& row,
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
void ReadForm(CheckedNumbers& v, const ModelNumbers& n, const std::string& row,
              const std::string& suffix) {
    GivenModel& given = v.given;
    given.weight = v.df;
    if (n.sb && n.chi) {
        given.form = GivenForm::ScaledNormal;
        v.scaled = Positive(*n.sb, row, {"sb", suffix}, &given.first);
        v.normal = Positive(*n.chi, row, {"chi", suffix}, &given.second);
        v.c = Guarded([&] { return Store(Divide(v.normal, v.scaled)); },
                      [&] {
                          return ModelWhere(row, suffix) + "the scaling factor " +
                                 StepOf("chi", "/", "sb", suffix, v.normal, v.scaled);
                      });
    } else if (n.sb) {
        given.form = GivenForm::ScaledFactor;
        v.scaled = Positive(*n.sb, row, {"sb", suffix}, &given.first);
        v.c = Positive(*n.c, row, {"c", suffix}, &given.second, n.factorIsExact);
        v.normal = Guarded([&] { return Store(static_cast<Extended>(v.scaled) * v.c); },
                           [&] {
                               return ModelWhere(row, suffix) + "the normal chi square " +
                                      StepOf("sb", "x", "c", suffix, v.scaled, v.c);
                           });
    } else {
        given.form = GivenForm::NormalFactor;
        v.normal = Positive(*n.chi, row, {"chi", suffix}, &given.first);
        v.c = Positive(*n.c, row, {"c", suffix}, &given.second, n.factorIsExact);
        v.scaled = Guarded([&] { return Store(Divide(v.normal, v.c)); },
                           [&] {
                               return ModelWhere(row, suffix) + "the scaled chi square " +
                                      StepOf("chi", "/", "c", suffix, v.normal, v.c);
                           });
    }
}

// The model's numbers in the form they give, read and checked one by one.
void FillChecked(CheckedNumbers& v, const ModelNumbers& n, const std::string& row,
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

} // namespace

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
double Number(std::string_view text, const std::string& row, const Field& field, Given* given,
              bool exact) {
    if (NumberAndDigits read; ReadNumberAndDigits(text, read)) {
        if (given != nullptr) {
            SetGivenNumber(*given, read.decimal, text, exact);
        }
        return read.value;
    }
    return NumberIn(text, Where(row, field)); // NumberIn refuses the text
}

double Positive(std::string_view text, const std::string& row, const Field& field, Given* given,
                bool exact) {
    const double value = Number(text, row, field, given, exact);
    if (!(value > 0.0)) {
        throw Refusal(Where(row, field) + "must be positive");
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

// "sb0 x c0 (1e+308 x 10)": a step of two fields and their numbers.
std::string StepOf(const char* a, const char* op, const char* b, const std::string& suffix,
                   double x, double y) {
    return std::string(a) + suffix + " " + op + " " + b + suffix + " (" + WriteNumber(x) + " " +
           op + " " + WriteNumber(y) + ")";
}

CheckedNumbers ReadChecked(const ModelNumbers& n, const std::string& row,
                           const std::string& suffix) {
    CheckedNumbers v;
    FillChecked(v, n, row, suffix);
    return v;
}

} // namespace torquel::comparison
