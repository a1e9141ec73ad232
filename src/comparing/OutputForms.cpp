#include "comparing/OutputForms.h"

#include "comparing/Naming.h"
#include "text/ShownText.h"

namespace torquel::comparison {

namespace {

// The factor of a test without scaling: known, not printed.
constexpr std::string_view kNoScaling = "1";

} // namespace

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

} // namespace torquel::comparison
