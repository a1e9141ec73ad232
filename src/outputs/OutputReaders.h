// The readers of each program's output, over the lines of one output (from
// its first line, the program's header, to the line before the next output).
#pragma once

#include "outputs/ModelOutput.h"
#include "outputs/OutputLines.h"

#include <span>

namespace torquel {

// "Mplus VERSION 8.2" and the like.
bool IsMplusHeader(std::string_view line);
// Where each program's header begins after the start of a line (another
// output's text before it: two files joined without a line end), or npos.
std::size_t MplusHeaderWithin(std::string_view line);
std::size_t LavaanHeaderWithin(std::string_view line);
std::size_t StataResultsWithin(std::string_view line);
ModelOutput ReadMplusOutput(std::span<const OutputLine> lines);

// A heading at the line's start in capitals ("MODEL RESULTS"): an Mplus
// section ends at the next one.
bool IsMplusSectionHeading(std::string_view line);

// Mplus's invariance runs (MODEL = CONFIGURAL METRIC SCALAR): the heading of
// each model's fit, "MODEL FIT INFORMATION FOR THE CONFIGURAL MODEL" (a line
// as printed), and the model it names ("CONFIGURAL"); nothing for another line.
std::optional<std::string_view> RunModelOfHeading(std::string_view line);

// Every model of an Mplus output: one, or for an invariance run one for each
// model it fitted, in the run's order.
std::vector<ModelOutput> ReadMplusOutputs(std::span<const OutputLine> lines);

// One model of an invariance run: the lines before the first model's fit
// (the header, the input, the summary, the run's own tests), that model's
// section, and the lines after the last model's fit; named and compared as
// the run says.
struct MplusRunModel {
    PrintedText name; // "configural"
    std::vector<RunComparison> comparisons;
    std::uint64_t run = 0; // tells the run's models from another run's
};
ModelOutput ReadMplusRunModel(std::span<const OutputLine> common,
                              std::span<const OutputLine> section, std::span<const OutputLine> tail,
                              const MplusRunModel& model);

// "lavaan 0.6.14 ended normally after 35 iterations", "lavaan (0.5-23.1097)
// converged normally after 35 iterations", and their "did NOT" forms.
bool IsLavaanHeader(std::string_view line);
ModelOutput ReadLavaanOutput(std::span<const OutputLine> lines);

// R's warnings about a lavaan fit as a transcript or a knitted document
// prints them ("Warning message:" and its lines up to a blank line or the
// next prompt), each quoted whole from its first line, and lone lines that
// say a matrix is not positive definite; `index`, its place in `lines`. A
// fit's warnings stand before its summary, where the fitting call printed
// them.
struct LavaanWarning {
    std::size_t index = 0;
    std::string quoted;
};
std::vector<LavaanWarning> LavaanWarnings(std::span<const OutputLine> lines);

// Stata's sem: its command as the log echoes it (". sem ..."), and the
// heading of its results ("Structural equation model"), which starts an
// output where no command is echoed.
bool IsStataCommand(std::string_view line);
bool IsStataResults(std::string_view line);
ModelOutput ReadStataOutput(std::span<const OutputLine> lines);

// The first and the last word of a line that read as numbers, as printed
// (a trailing '*' dropped), with the line's number.
std::optional<PrintedNumber> FirstNumber(const OutputLine& line, std::size_t skipWords = 0);
std::optional<PrintedNumber> LastNumber(const OutputLine& line);

// Keeps the larger count of missing-data patterns (a group's, or the
// output's): the output's ModelOutput::missingPatterns.
void TakeMissingPatterns(ModelOutput& output, const std::optional<PrintedNumber>& patterns);

// The program's words as a message quotes them.
std::string QuotedWords(std::string_view words);

} // namespace torquel
