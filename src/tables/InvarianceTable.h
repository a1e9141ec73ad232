// The table a measurement-invariance paper prints, from a chain of outputs:
// one row per model (its chi squares with df and p, its scaling factor, its
// fit indices) and one row per step (the scaled difference with its df and
// p, the changes in the indices), as a pipe table for documents, as columns
// of a fixed-width font for the report, and as HTML for a word processor.
#pragma once

#include "comparing/Chain.h"
#include "comparing/FitChanges.h"
#include "tables/GridText.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace torquel {

struct TableModel {
    std::string name;
    const ModelOutput* output = nullptr; // its holder keeps it
};

// The indices a table shows, each in one variant for every model: robust
// where every model that prints the index prints its robust variant, else
// scaled, else standard.
struct TableColumn {
    std::string_view index;
    FitVariant variant = FitVariant::Standard;
};

struct InvarianceTable {
    std::vector<TableModel> models; // least constrained first
    std::vector<ComparisonOutcome> steps;
    std::vector<TableColumn> columns;
    FitLimits limits;
};

// The table of a chain's entries (those read from outputs) and of the
// outcomes CompareChain gave for them.
InvarianceTable TableOf(const std::vector<ChainEntry>& entries,
                        std::vector<ComparisonOutcome> steps, TestForm form,
                        const FitLimits& limits = {});

// A model's own test (its scaled chi square where printed, else its chi
// square) on its df: p, and p's range over the statistic's printed digits;
// nothing where the output prints no such test.
struct ModelTest {
    std::optional<double> p, low, high;
};
ModelTest ModelTestOf(const ModelOutput& output);

// The indices whose changes a paper's sentence gives.
inline constexpr std::array<std::string_view, 3> kSentenceIndices = {"cfi", "rmsea", "srmr"};

// A number's digits as the output printed them; nothing for one the reader
// computed or one not printed.
std::string PrintedDigits(const std::optional<PrintedNumber>& number);

// The table's column of an index, and a step's change in that column's
// variant; none where there is none.
const TableColumn* ColumnFor(const InvarianceTable& table, std::string_view index);
const FitChange* ChangeIn(const ComparisonOutcome& step, std::string_view index,
                          FitVariant variant);

// Each model's name in the table's order and the name of the model it is
// tested against (empty for one no step tests): what a front end offers to
// choose from.
struct ModelReference {
    std::string model, against;
};
std::vector<ModelReference> ReferencesOf(const InvarianceTable& table);

// A step as a table's row names it: "metric vs configural", or its label.
std::string StepName(const ComparisonOutcome& step);

// The variants of an index in the order a table takes the first printed.
inline constexpr std::array<FitVariant, 3> kVariantsShownFirst = {
    FitVariant::Robust, FitVariant::Scaled, FitVariant::Standard};

// "CFI (robust)", "SRMR": an index as a header names it.
std::string ColumnHeading(const TableColumn& column);

} // namespace torquel
