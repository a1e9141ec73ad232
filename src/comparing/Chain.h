// A chain of models compared as an invariance table reads: each model with
// the one before it, least constrained first (metric vs configural, scalar
// vs metric, ...). One engine for typed models and models read from outputs.
#pragma once

#include "comparing/Comparison.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torquel {

// One entry of a chain: a model (its row and name always set), or the
// refusal that kept its row from giving one, whose message names the row.
struct ChainEntry {
    Model model;
    std::optional<Refusal> unreadable;
    // The texts of a typed model's numbers where the entry keeps them itself
    // (HoldTexts): a batch row's cells go with the next row.
    std::shared_ptr<const std::string> texts = nullptr;
    // The name of the model it is tested against, where not the one before
    // it (a partial scalar model against metric).
    std::string against = {};
};

// The most models a chain may hold: its models are sorted in memory.
inline constexpr std::size_t kLargestChain = 100000;

// Sorts the models from the least to the most constrained (PlaceOf) and
// compares each with the one before it, row "more>less", label "more vs
// less" (a model without a name is named by its row). A model that names the
// model it is tested against (ChainEntry::against) is compared with that one
// and stands outside the line: the next model is compared with the one
// before it. An entry that cannot be read or placed is reported in its place
// and breaks the line there: the models before it and those after it are
// chains of their own. Fewer than two entries is an error.
std::vector<ComparisonOutcome> CompareChain(const std::vector<ChainEntry>& entries,
                                            const ComparisonOptions& options = {});

// The same, each outcome given to `take` as it is made (a batch's chains are
// written as they go, not held); `take` returns false to stop, and so does
// this.
using ChainOutcomeTaker = std::function<bool(ComparisonOutcome&)>;
bool CompareChain(const std::vector<ChainEntry>& entries, const ComparisonOptions& options,
                  const ChainOutcomeTaker& take);

// Each entry whose name another shares takes its name from `apart` (one for
// each entry: the output's file as given, where the file's name alone is
// shared), so that a table's rows and a reference say which model they mean.
void NameApart(std::vector<ChainEntry>& entries, const std::vector<std::string>& apart);

// The entries that can be placed, least constrained first (as the chain
// compares them, the breaks aside): their indices into `entries`.
std::vector<std::size_t> ModelsInOrder(const std::vector<ChainEntry>& entries, TestForm form);

// Each model's row renumbered as a table of the chain lists it (1 for the
// least constrained, as ModelsInOrder), so that a step's "3>2" and its
// messages name the table's rows; the entries that cannot be placed follow,
// in the order given.
void NumberAsTableRows(std::vector<ChainEntry>& entries, TestForm form);

// The Error outcome of a chain past kLargestChain, named by its first row.
ComparisonOutcome TooLongChain(const std::string& firstRow, std::size_t models);

} // namespace torquel
