// The rows of torquel-cli batch files: pairs of models, or the models of a
// chain, each model typed or named by its SEM output (out0, out1, out).
#pragma once

#include "cli/OutputFiles.h"
#include "research/Comparison.h"
#include "research/CsvTable.h"

#include <functional>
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

// The models of a chain file compared, each outcome given to `take` until it
// returns false: typed rows stream through a ChainSorter (flat memory for a
// chain of any length); a file with an out column is read whole, each model
// typed or read through `files`. A row that cannot be read breaks the chain.
void CompareChainRows(CsvTable& table, OutputFiles& files,
                      const std::function<bool(const ComparisonOutcome&)>& take);

} // namespace torquel
