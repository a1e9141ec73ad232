#include "outputs/OutputShow.h"

#include "text/Numbers.h"
#include "text/ShownText.h"

#include <array>
#include <optional>

namespace torquel {

namespace {

// The numbers of an output in the order show lists them, with their names
// in text and in JSON.
struct NumberField {
    const char* words;
    const char* json;
    std::optional<PrintedNumber> ModelOutput::*number;
};

constexpr std::array<NumberField, 12> kNumbers = {{
    {"observations", "observations", &ModelOutput::observations},
    {"groups", "groups", &ModelOutput::groupCount},
    {"missing-data patterns", "missing_patterns", &ModelOutput::missingPatterns},
    {"chi square", "chi_square", &ModelOutput::chiSquare},
    {"scaled chi square", "scaled_chi_square", &ModelOutput::scaledChiSquare},
    {"scaling correction factor", "scaling_factor", &ModelOutput::scalingFactor},
    {"df", "df", &ModelOutput::df},
    {"log-likelihood (H0)", "log_likelihood", &ModelOutput::logLikelihood},
    {"its scaling correction factor", "log_likelihood_factor", &ModelOutput::logLikelihoodFactor},
    {"free parameters", "free_parameters", &ModelOutput::freeParameters},
    {"model parameters", "model_parameters", &ModelOutput::modelParameters},
    {"equality constraints", "equality_constraints", &ModelOutput::equalityConstraints},
}};

std::string At(std::size_t line) {
    return " (line " + std::to_string(line) + ")";
}

void AppendTextLine(std::string& text, const char* words, std::string_view value,
                    std::size_t line) {
    text += "  ";
    text += words;
    text += ": ";
    text += ShownText(value, kWholeText);
    text += At(line) + "\n";
}

// A number as JSON: its value, and its digits as printed with their line,
// or how the reader computed it and from which lines.
void AppendJsonNumber(std::string& json, const PrintedNumber& number) {
    const std::optional<double> value = ReadNumber(number.text);
    json += "{\"value\": ";
    json += value ? WriteNumber(*value) : "null";
    if (number.computed) {
        json += ", \"computed\": ";
        AppendJsonString(json, number.computed->how);
        json += ", \"lines\": [";
        for (std::size_t i = 0; i < number.computed->lines.size(); ++i) {
            json += i ? ", " : "";
            json += std::to_string(number.computed->lines[i]);
        }
        json += "]}";
        return;
    }
    json += ", \"printed\": ";
    AppendJsonString(json, number.text);
    json += ", \"line\": " + std::to_string(number.line) + "}";
}

void AppendJsonText(std::string& json, const char* name, const std::optional<PrintedText>& text) {
    json += ", \"";
    json += name;
    json += "\": ";
    if (!text) {
        json += "null";
        return;
    }
    json += "{\"text\": ";
    AppendJsonString(json, text->text);
    json += ", \"line\": " + std::to_string(text->line) + "}";
}

const char* TestName(OutputTest test) {
    switch (test) {
    case OutputTest::Scaled:
        return "scaled";
    case OutputTest::Ordinary:
        return "ordinary";
    case OutputTest::ProgramDifference:
        return "program";
    case OutputTest::Refused:
        break;
    }
    return "refused";
}

} // namespace

std::string OutputText(const std::string& name, std::size_t index, std::size_t count,
                       const ModelOutput& output) {
    std::string text = ShownText(name, kWholeText) + ": " + ProgramAndVersion(output) +
                       ", output " + std::to_string(index) + " of " + std::to_string(count) +
                       At(output.firstLine) + "\n";
    if (output.runModel) {
        AppendTextLine(text, "model of the run", output.runModel->text, output.runModel->line);
    }
    if (output.estimator) {
        AppendTextLine(text, "estimator", output.estimator->text, output.estimator->line);
    }
    if (output.correction) {
        AppendTextLine(text, "robust test", output.correction->text, output.correction->line);
    }
    if (output.dataFile) {
        AppendTextLine(text, "data file", output.dataFile->text, output.dataFile->line);
    }
    if (output.standardErrors) {
        AppendTextLine(text, "standard errors", output.standardErrors->text,
                       output.standardErrors->line);
    }
    for (const GroupSize& group : output.groups) {
        AppendTextLine(text, ("group " + ShownText(group.name)).c_str(), group.size.text,
                       group.size.line);
    }
    for (const NumberField& field : kNumbers) {
        const auto& number = output.*field.number;
        if (!number) {
            continue;
        }
        if (number->computed) {
            text += std::string("  ") + field.words + ": " + ShownText(number->text) +
                    " (computed: " + ShownText(number->computed->how, kWholeText) + ")\n";
        } else {
            AppendTextLine(text, field.words, number->text, number->line);
        }
    }
    for (const std::string_view index : kFitIndices) {
        for (const FitIndex& fit : output.fit) {
            if (fit.index == index) {
                AppendTextLine(
                    text, (std::string(index) + " (" + FitVariantName(fit.variant) + ")").c_str(),
                    fit.number.text, fit.number.line);
            }
        }
    }
    if (const auto& test = output.differenceTest) {
        AppendTextLine(text, "the program's difference test", test->value.text, test->value.line);
        AppendTextLine(text, "its df", test->df.text, test->df.line);
    }
    for (const RunComparison& run : output.runComparisons) {
        AppendTextLine(text, ("the run's test against " + ShownText(run.against)).c_str(),
                       run.value.text + " on " + run.df.text + " df", run.value.line);
    }
    for (const std::string& warning : output.warnings) {
        text += "  warning: " + warning + "\n";
    }
    text += "  test: " + TestDescription(output) + "\n";
    return text;
}

namespace {

// The output's numbers as fields, null where the output prints none.
void AppendJsonNumbers(std::string& json, const ModelOutput& output) {
    for (const NumberField& field : kNumbers) {
        json += ", \"";
        json += field.json;
        json += "\": ";
        if (const auto& number = output.*field.number) {
            AppendJsonNumber(json, *number);
        } else {
            json += "null";
        }
    }
    json += ", \"group_sizes\": [";
    for (std::size_t i = 0; i < output.groups.size(); ++i) {
        json += i ? ", {\"name\": " : "{\"name\": ";
        AppendJsonString(json, output.groups[i].name);
        json += ", \"size\": ";
        AppendJsonNumber(json, output.groups[i].size);
        json += "}";
    }
    json += "], \"program_difference_test\": ";
    if (const auto& test = output.differenceTest) {
        json += "{\"value\": ";
        AppendJsonNumber(json, test->value);
        json += ", \"df\": ";
        AppendJsonNumber(json, test->df);
        json += "}";
    } else {
        json += "null";
    }
}

// The run's own comparisons of the model: [{"against", "value", "df", "p"}].
void AppendJsonRunComparisons(std::string& json, const ModelOutput& output) {
    json += ", \"run_comparisons\": [";
    for (std::size_t i = 0; i < output.runComparisons.size(); ++i) {
        const RunComparison& run = output.runComparisons[i];
        json += i ? ", {\"against\": " : "{\"against\": ";
        AppendJsonString(json, run.against);
        json += ", \"value\": ";
        AppendJsonNumber(json, run.value);
        json += ", \"df\": ";
        AppendJsonNumber(json, run.df);
        json += ", \"p\": ";
        AppendJsonNumber(json, run.p);
        json += run.fromLikelihoods ? ", \"from_loglikelihoods\": true}" : "}";
    }
    json += "]";
}

// The fit indices: by index, then by variant, only those printed.
void AppendJsonFit(std::string& json, const ModelOutput& output) {
    json += ", \"fit\": {";
    bool firstIndex = true;
    for (const std::string_view index : kFitIndices) {
        bool firstVariant = true;
        for (const FitIndex& fit : output.fit) {
            if (fit.index != index) {
                continue;
            }
            if (firstVariant) {
                json += firstIndex ? "\"" : ", \"";
                json += index;
                json += "\": {";
                firstIndex = false;
            }
            json += firstVariant ? "\"" : ", \"";
            json += FitVariantName(fit.variant);
            json += "\": ";
            AppendJsonNumber(json, fit.number);
            firstVariant = false;
        }
        if (!firstVariant) {
            json += "}";
        }
    }
    json += "}";
}

// The warnings, the test the output can take and why none, when none.
void AppendJsonVerdict(std::string& json, const ModelOutput& output) {
    json += ", \"warnings\": [";
    for (std::size_t i = 0; i < output.warnings.size(); ++i) {
        json += i ? ", " : "";
        AppendJsonString(json, output.warnings[i]);
    }
    json += "], \"test\": \"";
    json += TestName(TestOf(output));
    json += "\", \"refusal\": ";
    AppendJsonString(json, output.refusal ? output.refusal->Why() : std::string());
}

} // namespace

std::string OutputJson(const std::string& name, std::size_t index, std::size_t count,
                       const ModelOutput& output) {
    std::string json = "{\"name\": ";
    AppendJsonString(json, name);
    json += ", \"output\": " + std::to_string(index) + ", \"outputs\": " + std::to_string(count);
    json += ", \"program\": ";
    AppendJsonString(json, output.program);
    json += ", \"version\": ";
    AppendJsonString(json, output.version);
    json += ", \"first_line\": " + std::to_string(output.firstLine);
    AppendJsonText(json, "estimator", output.estimator);
    AppendJsonText(json, "correction", output.correction);
    AppendJsonText(json, "data_file", output.dataFile);
    AppendJsonText(json, "standard_errors", output.standardErrors);
    AppendJsonText(json, "run_model", output.runModel);
    AppendJsonNumbers(json, output);
    AppendJsonRunComparisons(json, output);
    AppendJsonFit(json, output);
    AppendJsonVerdict(json, output);
    return json + "}";
}

} // namespace torquel
