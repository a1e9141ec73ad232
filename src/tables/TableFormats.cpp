#include "tables/TableFormats.h"

#include "runtime/Characters.h"
#include "tables/GridText.h"
#include "tables/InvarianceCsv.h"
#include "tables/MakePaperTable.h"
#include "tables/PaperFormats.h"
#include "tables/ReadableReport.h"
#include "tables/StepSentences.h"
#include "text/DisplayWidth.h"
#include "text/Numbers.h"

#include <algorithm>
#include <optional>

namespace torquel {

namespace {

std::string IndexText(const ModelOutput& output, std::string_view index, FitVariant variant) {
    const FitIndex* f = output.Fit(index, variant);
    return f ? f->number.text : "";
}

// A model's p as a table shows it.
std::string ModelProbability(const ModelOutput& output) {
    const ModelTest test = ModelTestOf(output);
    return test.p ? ApaProbability(*test.p, test.low, test.high) : "";
}

std::string IntervalText(const ModelOutput& output, FitVariant variant) {
    const std::string low = IndexText(output, "rmsea_ci_low", variant);
    const std::string high = IndexText(output, "rmsea_ci_high", variant);
    return low.empty() || high.empty() ? "" : "[" + low + ", " + high + "]";
}

// The grid without the columns that hold nothing below their header (the
// first column, the names, stays).
Grid WithoutEmptyColumns(Grid grid) {
    for (std::size_t c = grid.front().size(); c-- > 1;) {
        const bool empty =
            std::all_of(grid.begin() + 1, grid.end(),
                        [&](const std::vector<std::string>& row) { return row[c].empty(); });
        if (empty) {
            for (std::vector<std::string>& row : grid) {
                row.erase(row.begin() + static_cast<std::ptrdiff_t>(c));
            }
        }
    }
    return grid;
}

// The report's columns fit a window of about 100 characters: names at most
// this wide (told apart), the variants said once below the indices.
constexpr std::size_t kTextName = 24;
constexpr std::size_t kTextStep = 2 * kTextName + 4;

Grid Shortened(Grid grid, std::size_t width) {
    std::vector<std::string> names;
    for (std::size_t r = 1; r < grid.size(); ++r) {
        names.push_back(grid[r][0]);
    }
    const std::vector<std::string> shown = DistinctShortNames(names, width);
    for (std::size_t r = 1; r < grid.size(); ++r) {
        grid[r][0] = shown[r - 1];
    }
    return grid;
}

// Each step's row named by its two models' names as the models' rows
// shorten them ("…MLR-metric vs …MLR-configural"); a step without both
// models (a refused row) by its label, shortened.
Grid StepsShortened(const InvarianceTable& table, Grid grid) {
    std::vector<std::string> names;
    for (const TableModel& model : table.models) {
        names.push_back(model.name);
    }
    const std::vector<std::string> shown = DistinctShortNames(names, kTextName);
    const auto shortName = [&](const std::string& name) -> std::optional<std::string> {
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end()
                   ? std::nullopt
                   : std::optional(shown[static_cast<std::size_t>(found - names.begin())]);
    };
    for (std::size_t r = 1; r < grid.size(); ++r) {
        const ComparisonOutcome& step = table.steps[r - 1];
        const auto more = step.more ? shortName(step.more->name) : std::nullopt;
        const auto less = step.less ? shortName(step.less->name) : std::nullopt;
        grid[r][0] = more && less ? *more + " vs " + *less
                                  : DistinctShortNames({grid[r][0]}, kTextStep).front();
    }
    return grid;
}

// "  CFI, TLI and RMSEA: robust; SRMR, AIC and BIC: standard."
std::string VariantsSaid(const InvarianceTable& table) {
    std::string said;
    for (const FitVariant variant : kVariantsShownFirst) {
        std::vector<std::string> names;
        for (const TableColumn& column : table.columns) {
            if (column.variant == variant) {
                names.push_back(AsciiUpper(column.index));
            }
        }
        if (names.empty()) {
            continue;
        }
        std::string list = names.front();
        for (std::size_t i = 1; i < names.size(); ++i) {
            list += (i + 1 == names.size() ? " and " : ", ") + names[i];
        }
        said += (said.empty() ? "  " : "; ") + list + ": " + FitVariantName(variant);
    }
    return said + ".\n";
}

} // namespace

Grid ModelGrid(const InvarianceTable& table, ModelColumns columns, bool variantsInHeadings) {
    const bool tests = columns != ModelColumns::Indices;
    const bool indices = columns != ModelColumns::Tests;
    Grid grid{{"Model"}};
    if (tests) {
        grid[0].insert(grid[0].end(), {"χ²", "df", "scaled χ²", "p", "c"});
    }
    for (const TableColumn& column : indices ? table.columns : std::vector<TableColumn>{}) {
        grid[0].push_back(variantsInHeadings ? ColumnHeading(column) : AsciiUpper(column.index));
        if (column.index == "rmsea") {
            grid[0].push_back("90% CI");
        }
    }
    for (const TableModel& model : table.models) {
        const ModelOutput& o = *model.output;
        std::vector<std::string> row{model.name};
        if (o.damaged) {
            // A damaged file's numbers are none of the model's: its row says
            // so, as a refused step does.
            row.resize(grid[0].size());
            row[1] = "refused";
            grid.push_back(std::move(row));
            continue;
        }
        if (tests) {
            row.insert(row.end(), {PrintedDigits(o.chiSquare), PrintedDigits(o.df),
                                   PrintedDigits(o.scaledChiSquare), ModelProbability(o),
                                   PrintedDigits(o.scalingFactor)});
        }
        for (const TableColumn& column : indices ? table.columns : std::vector<TableColumn>{}) {
            row.push_back(IndexText(o, column.index, column.variant));
            if (column.index == "rmsea") {
                row.push_back(IntervalText(o, column.variant));
            }
        }
        grid.push_back(std::move(row));
    }
    return WithoutEmptyColumns(std::move(grid));
}

Grid StepGrid(const InvarianceTable& table, bool everyChange, bool variantsInHeadings) {
    const auto scaled = std::find_if(table.steps.begin(), table.steps.end(),
                                     [](const ComparisonOutcome& s) { return s.cd.has_value(); });
    Grid grid{{"Step", scaled != table.steps.end() ? DifferenceSymbol(table, *scaled) : "Δχ²",
               "Δdf", "p"}};
    std::vector<TableColumn> shown;
    for (const TableColumn& column : table.columns) {
        if (everyChange || std::find(kSentenceIndices.begin(), kSentenceIndices.end(),
                                     column.index) != kSentenceIndices.end()) {
            shown.push_back(column);
            grid[0].push_back(
                "Δ" + (variantsInHeadings ? ColumnHeading(column) : AsciiUpper(column.index)));
        }
    }
    for (const ComparisonOutcome& step : table.steps) {
        std::vector<std::string> row{StepName(step), "", "", ""};
        if (step.status == ComparisonStatus::Error) {
            row[1] = "refused";
        } else {
            row[1] = ShownOf(step).statistic;
            row[2] = step.df ? WriteNumber(*step.df) : "";
            row[3] = step.p ? ApaProbability(*step.p, step.pLow, step.pHigh) : "none";
        }
        for (const TableColumn& column : shown) {
            const FitChange* change = ChangeIn(step, column.index, column.variant);
            row.push_back(change && step.status != ComparisonStatus::Error ? change->value : "");
        }
        grid.push_back(std::move(row));
    }
    return grid;
}

std::string TextTable(const InvarianceTable& table) {
    std::string text = ColumnsGrid(Shortened(ModelGrid(table, ModelColumns::Tests), kTextName));
    if (!table.columns.empty()) {
        text += "\n" +
                ColumnsGrid(Shortened(ModelGrid(table, ModelColumns::Indices, false), kTextName)) +
                VariantsSaid(table);
    }
    if (!table.steps.empty()) {
        text += "\n" + ColumnsGrid(StepsShortened(table, StepGrid(table, false, false)));
        for (const ComparisonOutcome& step : table.steps) {
            text += "\n  " + StepName(step) + ": " + StepSentence(table, step) + "\n";
            for (const std::string& sentence : LimitSentences(table, step)) {
                text += "    " + sentence + "\n";
            }
        }
    }
    return text;
}

TableForms TableFormsOf(const InvarianceTable& table) {
    if (!HasTable(table)) {
        return {};
    }
    const PaperTable paper = PaperTableOf(table);
    return {PaperText(paper),  PaperHtml(paper),     PaperMarkdown(paper),
            PaperLatex(paper), InvarianceCsv(table), FitsPortrait(paper)};
}

const std::string* TableFormFor(const TableForms& forms, std::string_view path) {
    const std::size_t dot = path.find_last_of("./\\");
    if (dot == std::string_view::npos || path[dot] != '.') {
        return nullptr;
    }
    const std::string extension = AsciiLower(path.substr(dot + 1));
    const std::array<std::pair<std::string_view, const std::string*>, 5> kForms = {
        {{"html", &forms.html},
         {"htm", &forms.html},
         {"md", &forms.markdown},
         {"tex", &forms.latex},
         {"csv", &forms.csv}}};
    for (const auto& [name, form] : kForms) {
        if (extension == name) {
            return form;
        }
    }
    return nullptr;
}

bool HasTable(const InvarianceTable& table) {
    return table.models.size() >= 2 && !table.steps.empty();
}

std::string ChainReport(const InvarianceTable& table, const std::vector<std::string>& unread) {
    const std::string overview = HasTable(table)
                                     ? "\n" + PaperText(PaperTableOf(table)) +
                                           "\nEach model and step in full\n\n" + TextTable(table)
                                     : std::string();
    return ReadableReport(table.steps, unread, overview);
}

} // namespace torquel
