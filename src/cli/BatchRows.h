// The rows of torquel-cli batch files: pairs of models, or the models of a
// chain, each model typed or named by its SEM output (out0, out1, out).
#pragma once

#include "cli/OutputFiles.h"
#include "research/Comparison.h"
#include "research/CsvTable.h"

#include <string>
#include <vector>

namespace torquel {

// The columns of a pairs file and of a chain file.
extern const std::vector<std::string> kPairColumns;
extern const std::vector<std::string> kChainColumns;

// A row of a pairs file (read with kPairColumns) as a comparison of typed
// models, and a row of a chain file (kChainColumns) as a model.
ComparisonInput PairFromRow(const CsvRow& row);
ChainModel ModelFromRow(const CsvRow& row);

// One row of a pairs file compared: typed models as they stand; a row that
// names an output (out0, out1) through `files`.
ComparisonOutcome ComparePairRow(const CsvRow& row, OutputFiles& files);

// The models of a chain file compared: as typed rows alone, or, where a row
// names its output (out), each model typed or read through `files`. A row
// that cannot be read breaks the chain there.
std::vector<ComparisonOutcome> CompareChainRows(const std::vector<ChainModel>& models,
                                                OutputFiles& files);

} // namespace torquel
