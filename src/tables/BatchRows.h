// The rows of batch files: pairs of models, or the models of chains, each
// model typed in its cells or named by its SEM output (out0, out1, out).
#pragma once

#include "comparing/Chain.h"
#include "outputs/OutputFiles.h"
#include "tables/CsvTable.h"

#include <functional>
#include <string>
#include <vector>

namespace torquel {

// The columns of a pairs file and of a chain file.
const std::vector<std::string>& PairColumns();
const std::vector<std::string>& ChainColumns();

// A row of a pairs file (read with PairColumns) compared: typed models as
// they stand, a model that names its output read through `files` (c10 too:
// typed, or read from the M10 run's output that c10out names). A row that
// cannot be read is an Error outcome that says why. `options` give what
// holds for every row (the same data).
ComparisonOutcome ComparePairRow(const CsvRow& row, OutputFiles& files,
                                 const ComparisonOptions& options = {});

// A row of a chain file (read with ChainColumns) as an entry of its chain.
ChainEntry ChainEntryOf(const CsvRow& row, OutputFiles& files);

// Every comparison of a file, each outcome given to `take` until it returns
// false: a pairs file row by row; a chain file chain by chain (the rows of
// one value of its chain column stand together; a file without the column
// is one chain), each held in memory up to kLargestChain models, so that
// memory stays flat over a file of many chains.
using OutcomeTaker = std::function<bool(const ComparisonOutcome&)>;
void ComparePairRows(CsvTable& table, OutputFiles& files, const ComparisonOptions& options,
                     const OutcomeTaker& take);
void CompareChainRows(CsvTable& table, OutputFiles& files, const ComparisonOptions& options,
                      const OutcomeTaker& take);

} // namespace torquel
