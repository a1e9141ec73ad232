// Difference tests of models read from SEM programs' outputs: which test an
// output can take, the checks across two outputs, and the comparison itself
// through the same computation as typed numbers.
#pragma once

#include "research/Comparison.h"
#include "research/ModelOutput.h"

#include <string>
#include <vector>

namespace torquel {

enum class OutputTest {
    Scaled,            // MLR, MLM, WLSM (lavaan: a Satorra-Bentler or Yuan-Bentler test)
    Ordinary,          // ML: the chi-square difference itself, no scaling
    ProgramDifference, // the program's own difference test is printed (Mplus DIFFTEST)
    Refused            // no test can use the output (ModelOutput::refusal says why)
};

OutputTest TestOf(const ModelOutput& output);

// The test in words, for show.
std::string TestDescription(const ModelOutput& output);

// One model of a comparison: read from an output, or typed.
struct ModelSource {
    std::string name;                    // the file (with #N), or the typed argument
    const ModelOutput* output = nullptr; // the output read, or nothing for typed numbers
    ModelFields fields;                  // the typed numbers, when there is no output
    std::string row;                     // where it came from, for a chain's rows (else its place)
};

// Compares the more constrained model with the less constrained one. With
// two outputs, first checks that they can be compared (the same program and
// estimator, the same observations and groups, more df in the more
// constrained model; a warning for different data files); uses the
// chi-square form where both outputs give it, else the log-likelihood form,
// and where both forms can be read, warns when they differ by more than the
// printed digits allow. `row` names the comparison in messages.
// The form of the test: the one the outputs give (chi square first), or the
// log-likelihood form when asked for.
enum class TestForm { Chosen, LogLikelihood };

ComparisonOutcome CompareSources(const ModelSource& more, const ModelSource& less,
                                 const std::string& row, TestForm form = TestForm::Chosen);

// Sorts the models from the least to the most constrained (as CompareChain)
// and compares each with the one before it.
std::vector<ComparisonOutcome> ChainSources(const std::vector<ModelSource>& models,
                                            TestForm form = TestForm::Chosen);

} // namespace torquel
