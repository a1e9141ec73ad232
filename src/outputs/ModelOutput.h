// What an SEM program's output says about one fitted model: the numbers a
// difference test takes, each with the line it stands on, and what may make
// the output unusable. Mplus (.out, versions 6 to 9), lavaan (summary() and
// print() text since 0.5, also as documents hold it: knitted, each line after
// "## " or "#> ", in a Markdown code block, or in an R console's transcript)
// and Stata (sem's results and estat gof in a log, text or SMCL) are read.
#pragma once

#include "text/Refusal.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torquel {

// A number the reader worked out from printed ones (lavaan's free
// parameters: its model parameters less its equality constraints): how, and
// from which lines; it was printed nowhere.
struct ComputedFrom {
    std::string how;
    std::vector<std::size_t> lines;
};

// A number as the program printed it (its digits are its precision), and the
// line of the file it stands on (1 for the first).
struct PrintedNumber {
    std::string text;
    std::size_t line = 0;
    // Where the reader computed the number: none of its digits was printed.
    std::optional<ComputedFrom> computed = {};
};

// A text the program printed (a name, an estimator), with its line.
struct PrintedText {
    std::string text;
    std::size_t line = 0;
};

struct GroupSize {
    std::string name;
    PrintedNumber size;
};

// The test an output can take.
enum class OutputTest {
    Scaled,            // a robust (scaled) chi square: this scaled difference test
    Ordinary,          // ML: the chi-square difference itself, no scaling
    ProgramDifference, // the program's own difference test is printed (Mplus DIFFTEST)
    Refused            // no test can use the output (ModelOutput::refusal says why)
};

// The estimator as a family, as its reader names it from what the output
// says of the estimator: the program's name for it and the name of its
// robust test, where it has one. A saturated model (0 df) prints no robust
// test; where the reader knows its robust test only from the standard
// errors, `inferred` says so, and its name counts up to its first word.
struct EstimatorFamily {
    std::string estimator;
    std::string robust;
    bool inferred = false;

    // "ML (Satorra-Bentler)", "MLR".
    std::string Text() const;
};

// Two outputs' estimators belong together: the same estimator and robust
// test (an inferred one agreeing in its first word).
bool SameFamily(const EstimatorFamily& a, const EstimatorFamily& b);

// A fit index as the output prints it: which index, the statistic it was
// computed from (standard: the ML chi square; scaled: the same formula on
// the scaled chi square, as lavaan's Scaled column, Mplus under MLR or MLM
// and Stata's _SB rows print it; robust: lavaan's "Robust" rows), and its
// number with its line.
enum class FitVariant { Standard, Scaled, Robust };
struct FitIndex {
    std::string_view index; // one of kFitIndices
    FitVariant variant = FitVariant::Standard;
    PrintedNumber number;
};

// The indices read, in the order show lists them.
inline constexpr std::array<std::string_view, 9> kFitIndices = {
    "cfi", "tli", "rmsea", "rmsea_ci_low", "rmsea_ci_high", "rmsea_pclose", "srmr", "aic", "bic"};

// The variants in the order show lists them.
inline constexpr std::array<FitVariant, 3> kFitVariants = {FitVariant::Standard, FitVariant::Scaled,
                                                           FitVariant::Robust};

// "standard", "scaled", "robust".
const char* FitVariantName(FitVariant variant);

// Mplus's own difference test (DIFFTEST), printed in the more constrained
// model's output.
struct ProgramDifferenceTest {
    PrintedNumber value, df, p;
    std::string name; // as the program names it ("DIFFTEST")
};

// The program's own comparison of two models that one run fitted (Mplus's
// invariance testing: "Metric against Configural"): the model it is
// against, as the run names it, and its statistic, df and p; `fromLikelihoods`
// where the run compares the models' log-likelihoods (its table lists them),
// not their chi squares.
struct RunComparison {
    std::string against;
    PrintedNumber value, df, p;
    bool fromLikelihoods = false;
};

struct ModelOutput {
    std::string program; // "Mplus", "lavaan" or "Stata"
    std::string version; // as printed: "8.2", "8.11 (Mac)", "0.6.14", "0.5-23.1097"; Stata: none
    std::size_t firstLine = 0;
    std::optional<PrintedText> estimator; // MLR, MLM, ML, WLSMV, ... (lavaan: ML, DWLS, ...)
    // lavaan's robust test as its label names it ("Satorra-Bentler",
    // "Yuan-Bentler (Mplus variant)"); empty for Mplus and for a standard test.
    std::optional<PrintedText> correction;
    std::optional<PrintedNumber> observations; // in all groups together
    std::vector<GroupSize> groups;             // each group's size, when there are several
    std::optional<PrintedNumber> groupCount;
    // The most missing-data patterns of any group, where the output prints
    // them (lavaan's missing = "ml", Mplus's full-information ML): more
    // than 1, and the data were incomplete.
    std::optional<PrintedNumber> missingPatterns;
    std::optional<PrintedText> dataFile;
    // How the standard errors were computed, as printed (lavaan's
    // "Robust.sem", "Sandwich").
    std::optional<PrintedText> standardErrors;

    // The model's chi-square test: the normal (standard) statistic, the
    // scaled one and its scaling correction factor, as printed (Mplus prints
    // the scaled value and the factor; lavaan both statistics and the factor).
    std::optional<PrintedNumber> chiSquare, scaledChiSquare, scalingFactor, df;
    // The log-likelihood form: H0's value and scaling correction factor and
    // the number of free parameters (lavaan: model parameters less equality
    // constraints, both kept).
    std::optional<PrintedNumber> logLikelihood, logLikelihoodFactor, freeParameters,
        modelParameters, equalityConstraints;
    std::optional<ProgramDifferenceTest> differenceTest;

    // One model of several that one run fitted (Mplus's MODEL = CONFIGURAL
    // METRIC SCALAR): its name in the run ("configural"), and the run's own
    // comparisons of it with the others.
    std::optional<PrintedText> runModel;
    std::vector<RunComparison> runComparisons;
    std::uint64_t runKey = 0; // the same for the models of one run (its common lines)

    // The fit indices the output prints, each index and variant once (the
    // first printing counts).
    std::vector<FitIndex> fit;
    void AddFit(std::string_view index, FitVariant variant,
                const std::optional<PrintedNumber>& number);
    // The index in that variant as printed; none where it is not.
    const FitIndex* Fit(std::string_view index, FitVariant variant) const;

    // Why the log-likelihood form cannot serve a difference test, where
    // the reader knows that it cannot (the numbers stay for show).
    std::string logLikelihoodUnusable;

    // A mixture model's latent classes as its input names them ("c(3)"),
    // and the program's own tests of a number of classes, in words.
    std::optional<PrintedText> latentClasses;
    std::string classTests;

    // What the reader found the output to be: its estimator family and the
    // test it can take (Refused where `refusal` says why none).
    EstimatorFamily family;
    OutputTest test = OutputTest::Refused;

    bool endedNormally = false;
    std::optional<Refusal> refusal; // why no difference test can use it, when none can
    bool damaged = false; // the refusal is of a damaged file: none of its numbers is to be shown
    std::vector<std::string> warnings; // the program's words, quoted
};

// The test the output can take: its reader's word, Refused where the output
// holds a refusal.
OutputTest TestOf(const ModelOutput& output);

// The lines of the file that the output's numbers and texts were read from,
// in order, each once (a computed number's lines among them).
std::vector<std::size_t> LinesRead(const ModelOutput& output);

// The test in words, for show.
std::string TestDescription(const ModelOutput& output);

// The largest file read as an output (outputs are text; a bigger file is
// refused before it is read).
inline constexpr std::uintmax_t kLargestOutputFile = std::uintmax_t{512} << 20;

// Why a file larger than kLargestOutputFile is not read.
std::string TooLargeForAnOutput();

// Why a file gives no model: `shown` (the file as a message names it) holds
// no output that the readers know; what may be wrong with its bytes, where
// something is.
std::string HoldsNoOutput(const std::string& shown, std::string_view bytes);

// "Mplus 8.2", "lavaan 0.6.14", "Stata" (whose logs print no version).
std::string ProgramAndVersion(const ModelOutput& output);

// Every output in a text, in order: a file may hold several (a knitted
// report, outputs pasted one after another). Never throws on any bytes; a
// text with no output gives none.
std::vector<ModelOutput> ReadOutputs(std::string_view text);

// One line naming an output for a list: "line 90: lavaan 0.5-23.1097, ML".
std::string OutputSummary(const ModelOutput& output);

} // namespace torquel
