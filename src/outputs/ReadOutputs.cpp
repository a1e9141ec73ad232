#include "outputs/OutputReaders.h"

#include "outputs/FileKind.h"
#include "outputs/FileText.h"
#include "outputs/OutputChecks.h"

#include "runtime/Characters.h"
#include "text/Blanks.h"
#include "text/Numbers.h"
#include "text/ShownText.h"

#include <algorithm>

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

void TakeMissingPatterns(ModelOutput& output, const std::optional<PrintedNumber>& patterns) {
    if (!patterns) {
        return;
    }
    const std::optional<double> count = ReadNumber(patterns->text);
    const std::optional<double> kept =
        output.missingPatterns ? ReadNumber(output.missingPatterns->text) : std::nullopt;
    if (count && (!kept || *count > *kept)) {
        output.missingPatterns = patterns;
    }
}

std::string QuotedWords(std::string_view words) {
    return Quoted(TrimBlanks(words), kWholeText);
}

namespace {

enum class Program { None, Mplus, Lavaan, Stata };

// Where each output of the lines begins, and its program. A Stata output
// begins at its echoed command, or at its results' heading where no command
// is echoed before it.
std::vector<std::pair<std::size_t, Program>> Starts(const std::vector<OutputLine>& lines) {
    std::vector<std::pair<std::size_t, Program>> starts;
    bool commandWithoutResults = false; // a Stata command whose results are still to come
    for (std::size_t i = 0; i < lines.size() && starts.size() < kMostOutputs; ++i) {
        const std::string_view line = lines[i].text;
        Program program = Program::None;
        if (IsMplusHeader(line)) {
            program = Program::Mplus;
        } else if (IsLavaanHeader(line)) {
            program = Program::Lavaan;
        } else if (IsStataCommand(line)) {
            program = Program::Stata;
        } else if (IsStataResults(line) && !commandWithoutResults) {
            program = Program::Stata;
        }
        if (IsStataResults(line)) {
            commandWithoutResults = false;
        }
        if (program != Program::None) {
            starts.emplace_back(i, program);
            commandWithoutResults = IsStataCommand(line);
        }
    }
    return starts;
}

// The lines with each program header that stands after another output's
// text on one line (two files joined without a line end) split from that
// text: the line before it is cut there.
// Where in the line another output's header starts, past its first byte
// (npos where none does).
std::size_t JoinedHeaderAt(std::string_view line) {
    std::size_t at = std::string_view::npos;
    for (const std::size_t within :
         {MplusHeaderWithin(line), LavaanHeaderWithin(line), StataResultsWithin(line)}) {
        at = std::min(at, within);
    }
    return at != std::string_view::npos && at > 0 ? at : std::string_view::npos;
}

std::vector<OutputLine> SplitAtJoinedHeaders(std::vector<OutputLine> lines) {
    if (std::none_of(lines.begin(), lines.end(), [](const OutputLine& line) {
            return JoinedHeaderAt(line.text) != std::string_view::npos;
        })) {
        return lines; // as files are: no copy of the index
    }
    std::vector<OutputLine> split;
    split.reserve(lines.size() + 1);
    for (OutputLine& line : lines) {
        if (const std::size_t at = JoinedHeaderAt(line.text); at != std::string_view::npos) {
            split.push_back({line.text.substr(0, at), line.number, LineEnd::OutputFollows});
            line.text.remove_prefix(at);
        }
        split.push_back(line);
    }
    return split;
}

// An output whose last line is cut (the text ends inside it, or another
// output follows on it) and that read from that line is refused as cut off,
// whatever else its reader found (what it found may come of the cut).
void RefuseCutOff(ModelOutput& output, const OutputLine& last) {
    if (last.end == LineEnd::Whole) {
        return;
    }
    const std::vector<std::size_t> read = LinesRead(output);
    if (!std::binary_search(read.begin(), read.end(), last.number)) {
        return;
    }
    const std::string line = "line " + std::to_string(last.number);
    output.damaged = true;
    output.refusal = Refusal(
        last.end == LineEnd::TextEnds
            ? "the output is cut off: the file ends inside " + line +
                  " (it has no line end), and a number this output gives is read from it"
            : "the output is cut off at " + line +
                  ", where another output's header follows on the same line (two outputs "
                  "joined without a line end), and a number this output gives is read from it");
}

// A control character that no program prints in its output (a NUL, say)
// stands where a file was damaged: tabs, form feeds and the escapes of a
// console's colours are printed.
bool IsDamagingControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\f' && c != '\x1B') || byte == 0x7F;
}

// An output with such a character among the lines its numbers are read
// from (from the first to the last of them, where every row a reader knows
// lies) is refused, naming the first.
void RefuseControlCharacters(ModelOutput& output, std::span<const OutputLine> part) {
    const std::vector<std::size_t> read = LinesRead(output);
    if (output.refusal || read.empty()) {
        return;
    }
    for (const OutputLine& line : part) {
        if (line.number < read.front() || line.number > read.back()) {
            continue;
        }
        const auto bad = std::find_if(line.text.begin(), line.text.end(), IsDamagingControl);
        if (bad != line.text.end()) {
            const auto byte = static_cast<unsigned char>(*bad);
            const std::string hex =
                AsciiUpper(std::string{kHexDigits[byte >> 4], kHexDigits[byte & 0xF]});
            output.damaged = true;
            output.refusal = Refusal("line " + std::to_string(line.number) +
                                     " holds a control character (byte 0x" + hex +
                                     ") that no SEM program prints: the file is damaged");
            return;
        }
    }
}

// R's warnings given to the lavaan outputs: each to the first lavaan output
// after it (the fitting call prints them before the summary), one after the
// last to that last one.
void GiveLavaanWarnings(const std::vector<OutputLine>& lines,
                        const std::vector<std::pair<std::size_t, Program>>& starts,
                        std::vector<ModelOutput>& outputs) {
    std::vector<std::size_t> lavaan; // the outputs' places in `starts`
    for (std::size_t k = 0; k < starts.size(); ++k) {
        if (starts[k].second == Program::Lavaan) {
            lavaan.push_back(k);
        }
    }
    if (lavaan.empty()) {
        return;
    }
    for (LavaanWarning& warning : LavaanWarnings(lines)) {
        const auto after = std::find_if(lavaan.begin(), lavaan.end(), [&](std::size_t k) {
            return starts[k].first > warning.index;
        });
        const std::size_t k = after == lavaan.end() ? lavaan.back() : *after;
        outputs[k].warnings.push_back(std::move(warning.quoted));
    }
}

} // namespace

std::vector<ModelOutput> ReadOutputs(std::string_view bytes) {
    std::string made; // the text where the bytes are not read as they are
    const std::string_view text = ReadableView(bytes, made);
    const std::vector<OutputLine> lines = SplitAtJoinedHeaders(SplitOutputLines(text));
    const std::vector<std::pair<std::size_t, Program>> starts = Starts(lines);
    std::vector<ModelOutput> outputs;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t begin = starts[k].first;
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1].first : lines.size();
        const std::span<const OutputLine> part(lines.data() + begin, end - begin);
        const std::size_t first = outputs.size();
        switch (starts[k].second) {
        case Program::Mplus:
            for (ModelOutput& model : ReadMplusOutputs(part)) {
                outputs.push_back(std::move(model));
            }
            break;
        case Program::Lavaan:
            outputs.push_back(ReadLavaanOutput(part));
            break;
        default:
            outputs.push_back(ReadStataOutput(part));
            break;
        }
        for (std::size_t o = first; o < outputs.size(); ++o) {
            RefuseCutOff(outputs[o], part.back());
            RefuseControlCharacters(outputs[o], part);
            RefuseContradictions(outputs[o]);
        }
    }
    GiveLavaanWarnings(lines, starts, outputs);
    return outputs;
}

std::string TooLargeForAnOutput() {
    return "it is larger than " + std::to_string(kLargestOutputFile >> 20) +
           " MiB; an output is text";
}

std::string HoldsNoOutput(const std::string& shown, std::string_view bytes) {
    const std::string hint = KindOfBytes(bytes);
    return shown +
           " holds no Mplus, lavaan or Stata output (no 'Mplus VERSION' line, no "
           "lavaan header such as 'lavaan 0.6.14 ended normally', no Stata sem "
           "results)" +
           (hint.empty() ? "" : ": " + hint);
}

std::string ProgramAndVersion(const ModelOutput& output) {
    return output.version.empty() ? output.program
                                  : output.program + " " + ShownText(output.version);
}

std::vector<std::size_t> LinesRead(const ModelOutput& o) {
    std::vector<std::size_t> lines;
    const auto printed = [&](const PrintedNumber& n) {
        if (n.line != 0) {
            lines.push_back(n.line);
        }
        if (n.computed) {
            lines.insert(lines.end(), n.computed->lines.begin(), n.computed->lines.end());
        }
    };
    const auto number = [&](const std::optional<PrintedNumber>& n) {
        if (n) {
            printed(*n);
        }
    };
    const auto text = [&](const std::optional<PrintedText>& t) {
        if (t && t->line != 0) {
            lines.push_back(t->line);
        }
    };
    for (const auto* t : {&o.estimator, &o.correction, &o.dataFile, &o.standardErrors, &o.runModel,
                          &o.latentClasses}) {
        text(*t);
    }
    for (const auto* n : {&o.observations, &o.groupCount, &o.chiSquare, &o.scaledChiSquare,
                          &o.scalingFactor, &o.df, &o.logLikelihood, &o.logLikelihoodFactor,
                          &o.freeParameters, &o.modelParameters, &o.equalityConstraints}) {
        number(*n);
    }
    for (const GroupSize& group : o.groups) {
        printed(group.size);
    }
    for (const FitIndex& fit : o.fit) {
        printed(fit.number);
    }
    if (o.differenceTest) {
        for (const auto* n :
             {&o.differenceTest->value, &o.differenceTest->df, &o.differenceTest->p}) {
            printed(*n);
        }
    }
    for (const RunComparison& comparison : o.runComparisons) {
        for (const auto* n : {&comparison.value, &comparison.df, &comparison.p}) {
            printed(*n);
        }
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

OutputTest TestOf(const ModelOutput& output) {
    return output.refusal ? OutputTest::Refused : output.test;
}

const char* FitVariantName(FitVariant variant) {
    switch (variant) {
    case FitVariant::Scaled:
        return "scaled";
    case FitVariant::Robust:
        return "robust";
    case FitVariant::Standard:
        break;
    }
    return "standard";
}

const FitIndex* ModelOutput::Fit(std::string_view index, FitVariant variant) const {
    for (const FitIndex& known : fit) {
        if (known.index == index && known.variant == variant) {
            return &known;
        }
    }
    return nullptr;
}

void ModelOutput::AddFit(std::string_view index, FitVariant variant,
                         const std::optional<PrintedNumber>& number) {
    if (!number || Fit(index, variant)) {
        return;
    }
    for (const std::string_view name : kFitIndices) {
        if (name == index) {
            fit.push_back({name, variant, *number});
            return;
        }
    }
}

std::string EstimatorFamily::Text() const {
    if (robust.empty()) {
        return inferred ? estimator + " (a robust test it does not name)" : estimator;
    }
    return estimator + " (" + robust + ")";
}

bool SameFamily(const EstimatorFamily& a, const EstimatorFamily& b) {
    if (a.estimator != b.estimator) {
        return false;
    }
    if (a.robust == b.robust && a.inferred == b.inferred) {
        return true;
    }
    const bool noRobustTest =
        (a.robust.empty() && !a.inferred) || (b.robust.empty() && !b.inferred);
    if (!(a.inferred || b.inferred) || noRobustTest) {
        return false;
    }
    // An inferred name counts to its first word; an unnamed one, not at all.
    const auto first = [](const std::string& name) { return name.substr(0, name.find(' ')); };
    return a.robust.empty() || b.robust.empty() || first(a.robust) == first(b.robust);
}

std::string TestDescription(const ModelOutput& output) {
    switch (TestOf(output)) {
    case OutputTest::Scaled:
        return "the scaled difference test (Satorra-Bentler 2001)";
    case OutputTest::Ordinary:
        return "the ordinary chi-square difference test (ML: no scaling)";
    case OutputTest::ProgramDifference:
        if (!output.differenceTest) {
            return "the run's own tests of its models (invariance testing), as the program "
                   "computed them";
        }
        return "the program's own difference test (" + output.differenceTest->name +
               "), as it computed it";
    case OutputTest::Refused:
        break;
    }
    return "none: " + output.refusal->Why();
}

std::string OutputSummary(const ModelOutput& output) {
    std::string summary = "line " + std::to_string(output.firstLine) + ": ";
    summary += ProgramAndVersion(output);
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
