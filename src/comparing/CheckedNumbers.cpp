#include "comparing/CheckedNumbers.h"

#include "runtime/Extended.h"
#include "text/Numbers.h"
#include "text/Refusal.h"

#include <cmath>

namespace torquel::comparison {

namespace {

RefusalIfAny WholeNumber(double value, const std::string& row, const Field& field) {
    if (!(value >= 1.0 && value < kWholeNumberLimit && std::trunc(value) == value)) {
        return Refusal(Where(row, field) + "must be a whole number from 1 to below 2^63");
    }
    return std::nullopt;
}

// The number a field holds, into `value`, refused where it is not above 0.
RefusalIfAny PositiveInto(double& value, std::string_view text, const std::string& row,
                          const Field& field, Given* given = nullptr, bool exact = false) {
    value = Number(text, row, field, given, exact);
    if (!(value > 0.0)) {
        return Refusal(Where(row, field) + "must be positive");
    }
    return std::nullopt;
}

// The numbers are read into the model's values in place: they are large to
// copy.
RefusalIfAny ReadLogLikelihood(CheckedNumbers& v, const ModelNumbers& n, const std::string& row,
                               const std::string& suffix) {
    const auto name = [&](const char* field) { return std::string(field) + suffix; };
    if (n.sb || n.chi || n.df || !n.c || !n.p) {
        return Refusal(ModelWhere(row, suffix) + "a log-likelihood " + name("ll") + " goes with " +
                       name("c") + " and " + name("p") + " only");
    }
    v.logLikelihood = true;
    v.given.form = GivenForm::LogLikelihood;
    v.ll = Number(*n.ll, row, {"ll", suffix}, &v.given.first);
    if (RefusalIfAny refused =
            PositiveInto(v.c, *n.c, row, {"c", suffix}, &v.given.second, n.factorIsExact)) {
        return refused;
    }
    v.df = Number(*n.p, row, {"p", suffix});
    v.given.weight = v.df;
    return WholeNumber(v.df, row, {"p", suffix});
}

// A saturated model (0 df): its chi squares are 0 exactly (as printed,
// 0.000), and its factor has no weight (any will do).
RefusalIfAny Saturated(CheckedNumbers& v, const ModelNumbers& n, const std::string& row,
                       const std::string& suffix) {
    for (const auto& [text, name] : {std::pair{n.sb, "sb"}, std::pair{n.chi, "chi"}}) {
        const Field field{name, suffix};
        if (text && Number(*text, row, field) != 0.0) {
            return Refusal(Where(row, field) + "must be 0 in a saturated model (0 df)");
        }
    }
    v.c = 1.0;
    v.given = {GivenForm::NormalFactor, GivenNumber("0", true), GivenNumber("1", true), 0.0};
    return std::nullopt;
}

// The model's two numbers in the form they give, read and checked one by one.
RefusalIfAny ReadForm(CheckedNumbers& v, const ModelNumbers& n, const std::string& row,
                      const std::string& suffix) {
    GivenModel& given = v.given;
    given.weight = v.df;
    RefusalIfAny refused;
    if (n.sb && n.chi) {
        given.form = GivenForm::ScaledNormal;
        (refused = PositiveInto(v.scaled, *n.sb, row, {"sb", suffix}, &given.first)) ||
            (refused = PositiveInto(v.normal, *n.chi, row, {"chi", suffix}, &given.second));
        if (!refused) {
            v.c = Guarded([&] { return Store(Divide(v.normal, v.scaled)); },
                          [&] {
                              return ModelWhere(row, suffix) + "the scaling factor " +
                                     StepOf("chi", "/", "sb", suffix, v.normal, v.scaled);
                          });
        }
    } else if (n.sb) {
        given.form = GivenForm::ScaledFactor;
        (refused = PositiveInto(v.scaled, *n.sb, row, {"sb", suffix}, &given.first)) ||
            (refused = PositiveInto(v.c, *n.c, row, {"c", suffix}, &given.second, n.factorIsExact));
        if (!refused) {
            v.normal = Guarded([&] { return Store(static_cast<Extended>(v.scaled) * v.c); },
                               [&] {
                                   return ModelWhere(row, suffix) + "the normal chi square " +
                                          StepOf("sb", "x", "c", suffix, v.scaled, v.c);
                               });
        }
    } else {
        given.form = GivenForm::NormalFactor;
        (refused = PositiveInto(v.normal, *n.chi, row, {"chi", suffix}, &given.first)) ||
            (refused = PositiveInto(v.c, *n.c, row, {"c", suffix}, &given.second, n.factorIsExact));
        if (!refused) {
            v.scaled = Guarded([&] { return Store(Divide(v.normal, v.c)); },
                               [&] {
                                   return ModelWhere(row, suffix) + "the scaled chi square " +
                                          StepOf("chi", "/", "c", suffix, v.normal, v.c);
                               });
        }
    }
    return refused;
}

// The model's numbers in the form they give, read and checked one by one.
RefusalIfAny FillChecked(CheckedNumbers& v, const ModelNumbers& n, const std::string& row,
                         const std::string& suffix) {
    if (n.ll) {
        return ReadLogLikelihood(v, n, row, suffix);
    }
    const auto name = [&](const char* field) { return std::string(field) + suffix; };
    const int given = (n.sb ? 1 : 0) + (n.chi ? 1 : 0) + (n.c ? 1 : 0);
    if (given != 2 || !n.df || n.p) {
        return Refusal(ModelWhere(row, suffix) + "give two of " + name("sb") + ", " + name("chi") +
                       " and " + name("c") + " with " + name("df") + ", or " + name("ll") + ", " +
                       name("c") + " and " + name("p"));
    }
    const double df = Number(*n.df, row, {"df", suffix});
    if (df == 0.0) {
        return Saturated(v, n, row, suffix);
    }
    v.df = df;
    if (RefusalIfAny refused = WholeNumber(df, row, {"df", suffix})) {
        return refused;
    }
    return ReadForm(v, n, row, suffix);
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
    double value = 0.0;
    ThrowIfAny(PositiveInto(value, text, row, field, given, exact));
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

RefusalIfAny CheckNumbers(const ModelNumbers& n, const std::string& row, const std::string& suffix,
                          CheckedNumbers& into) {
    return FillChecked(into, n, row, suffix);
}

CheckedNumbers ReadChecked(const ModelNumbers& n, const std::string& row,
                           const std::string& suffix) {
    CheckedNumbers v;
    ThrowIfAny(FillChecked(v, n, row, suffix));
    return v;
}

} // namespace torquel::comparison
