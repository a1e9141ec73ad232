#include "outputs/OutputReaders.h"

#include "text/Blanks.h"
#include "text/ShownText.h"

namespace torquel {

namespace {

// Most outputs a text may hold before the rest is left unread.
constexpr std::size_t kMostOutputs = 10000;

// A word with a '*' after it (Mplus marks a robust statistic so) as printed.
std::string_view WithoutStar(std::string_view word) {
    if (!word.empty() && word.back() == '*') {
        word.remove_suffix(1);
    }
    return word;
}

} // namespace

std::optional<PrintedNumber> FirstNumber(const OutputLine& line, std::size_t skipWords) {
    const std::vector<std::string_view> words = Words(line.text);
    for (std::size_t i = skipWords; i < words.size(); ++i) {
        if (IsPrintedNumber(WithoutStar(words[i]))) {
            return PrintedNumber{std::string(WithoutStar(words[i])), line.number};
        }
    }
    return std::nullopt;
}

std::optional<PrintedNumber> LastNumber(const OutputLine& line) {
    const std::vector<std::string_view> words = Words(line.text);
    if (words.empty() || !IsPrintedNumber(WithoutStar(words.back()))) {
        return std::nullopt;
    }
    return PrintedNumber{std::string(WithoutStar(words.back())), line.number};
}

std::string QuotedWords(std::string_view words) {
    return Quoted(TrimBlanks(words), kWholeText);
}

std::vector<ModelOutput> ReadOutputs(std::string_view text) {
    const std::vector<OutputLine> lines = SplitOutputLines(text);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < lines.size() && starts.size() < kMostOutputs; ++i) {
        if (IsMplusHeader(lines[i].text) || IsLavaanHeader(lines[i].text)) {
            starts.push_back(i);
        }
    }
    std::vector<ModelOutput> outputs;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : lines.size();
        const std::span<const OutputLine> part(lines.data() + starts[k], end - starts[k]);
        outputs.push_back(IsMplusHeader(part.front().text) ? ReadMplusOutput(part)
                                                           : ReadLavaanOutput(part));
    }
    return outputs;
}

std::string TooLargeForAnOutput() {
    return "it is larger than " + std::to_string(kLargestOutputFile >> 20) +
           " MiB; an output is text";
}

std::string HoldsNoOutput(const std::string& shown) {
    return shown + " holds no Mplus or lavaan output (no 'Mplus VERSION' line, no lavaan "
                   "header such as 'lavaan 0.6.14 ended normally')";
}

OutputTest TestOf(const ModelOutput& output) {
    if (output.refusal) {
        return OutputTest::Refused;
    }
    if (output.differenceTest) {
        return OutputTest::ProgramDifference;
    }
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
    return "none: " + output.refusal->Why();
}

std::string OutputSummary(const ModelOutput& output) {
    std::string summary = "line " + std::to_string(output.firstLine) + ": " + output.program;
    summary += ' ';
    summary += ShownText(output.version);
    if (output.estimator) {
        summary += ", ";
        summary += ShownText(output.estimator->text);
    }
    if (output.correction) {
        summary += " (";
        summary += ShownText(output.correction->text);
        summary += ')';
    }
    return summary;
}

} // namespace torquel
