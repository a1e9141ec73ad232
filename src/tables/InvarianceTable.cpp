#include "tables/InvarianceTable.h"

#include "comparing/DigitRange.h"
#include "runtime/Characters.h"
#include "stats/UpperTail.h"
#include "tables/GridText.h"
#include "text/DisplayWidth.h"
#include "text/Numbers.h"

#include <algorithm>
#include <array>

namespace torquel {

namespace {

// The indices of a model's row, in order; the interval goes with RMSEA.
constexpr std::array<std::string_view, 6> kTableIndices = {"cfi",  "tli", "rmsea",
                                                           "srmr", "aic", "bic"};

bool PrintsIndex(const ModelOutput& output, std::string_view index) {
    return std::any_of(output.fit.begin(), output.fit.end(),
                       [&](const FitIndex& f) { return f.index == index; });
}

// The indices that are not computed from the chi square (a program that
// prints them in its scaled column repeats the standard ones).
constexpr std::array<std::string_view, 3> kStandardOnly = {"srmr", "aic", "bic"};
constexpr std::array<FitVariant, 3> kStandardFirst = {FitVariant::Standard, FitVariant::Robust,
                                                      FitVariant::Scaled};

std::optional<TableColumn> ColumnOf(const std::vector<TableModel>& models, std::string_view index) {
    const bool standard =
        std::find(kStandardOnly.begin(), kStandardOnly.end(), index) != kStandardOnly.end();
    for (const FitVariant variant : standard ? kStandardFirst : kVariantsShownFirst) {
        bool any = false;
        bool all = true;
        for (const TableModel& model : models) {
            if (!model.output->damaged && PrintsIndex(*model.output, index)) {
                any = true;
                all = all && model.output->Fit(index, variant);
            }
        }
        if (!any) {
            return std::nullopt;
        }
        if (all) {
            return TableColumn{index, variant};
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<ModelReference> ReferencesOf(const InvarianceTable& table) {
    std::vector<ModelReference> references;
    for (const TableModel& model : table.models) {
        references.push_back({model.name, {}});
    }
    for (const ComparisonOutcome& step : table.steps) {
        if (!step.more || !step.less) {
            continue;
        }
        const auto found =
            std::find_if(references.begin(), references.end(),
                         [&](const ModelReference& r) { return r.model == step.more->name; });
        if (found != references.end()) {
            found->against = step.less->name;
        }
    }
    return references;
}

std::string StepName(const ComparisonOutcome& step) {
    return step.more && step.less ? step.more->name + " vs " + step.less->name : step.label;
}

InvarianceTable TableOf(const std::vector<ChainEntry>& entries,
                        std::vector<ComparisonOutcome> steps, TestForm form,
                        const FitLimits& limits) {
    InvarianceTable table;
    for (const std::size_t i : ModelsInOrder(entries, form)) {
        if (entries[i].model.output) {
            table.models.push_back({entries[i].model.name, entries[i].model.output});
        }
    }
    table.steps = std::move(steps);
    for (const std::string_view index : kTableIndices) {
        if (const std::optional<TableColumn> column = ColumnOf(table.models, index)) {
            table.columns.push_back(*column);
        }
    }
    table.limits = limits;
    return table;
}

std::string PrintedDigits(const std::optional<PrintedNumber>& number) {
    return number && !number->computed ? number->text : "";
}

ModelTest ModelTestOf(const ModelOutput& o) {
    const std::optional<PrintedNumber>& statistic =
        o.scaledChiSquare ? o.scaledChiSquare : o.chiSquare;
    if (!statistic || !o.df) {
        return {};
    }
    const double df = ReadNumber(o.df->text).value_or(0.0);
    const std::optional<double> value = ReadNumber(statistic->text);
    if (!value || !(df > 0.0)) {
        return {};
    }
    const Given given = GivenNumber(statistic->text);
    const std::optional<TailRange> range =
        UpperTailOver(std::max(LowestPrinted(given), 0.0), HighestPrinted(given), df);
    const std::optional<double> p = ChiSquareUpperTail(*value, df);
    if (!p || !range) {
        return {};
    }
    return {p, range->low, range->high};
}

const TableColumn* ColumnFor(const InvarianceTable& table, std::string_view index) {
    const auto found = std::find_if(table.columns.begin(), table.columns.end(),
                                    [&](const TableColumn& c) { return c.index == index; });
    return found == table.columns.end() ? nullptr : &*found;
}

const FitChange* ChangeIn(const ComparisonOutcome& step, std::string_view index,
                          FitVariant variant) {
    const auto found =
        std::find_if(step.fitChanges.begin(), step.fitChanges.end(),
                     [&](const FitChange& c) { return c.index == index && c.variant == variant; });
    return found == step.fitChanges.end() ? nullptr : &*found;
}

std::string ColumnHeading(const TableColumn& column) {
    std::string heading = AsciiUpper(column.index);
    return column.variant == FitVariant::Standard
               ? heading
               : heading + " (" + FitVariantName(column.variant) + ")";
}

} // namespace torquel
