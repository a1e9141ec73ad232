#include "tables/InvarianceCsv.h"

#include "stats/UpperTail.h"
#include "text/ShownText.h"

#include <algorithm>

namespace torquel {

namespace {

struct FitColumn {
    std::string_view index;
    FitVariant variant;
};

// Every index and variant that some model of the table prints.
std::vector<FitColumn> FitColumns(const InvarianceTable& table) {
    std::vector<FitColumn> columns;
    for (const std::string_view index : kFitIndices) {
        for (const FitVariant variant : kFitVariants) {
            const bool printed =
                std::any_of(table.models.begin(), table.models.end(), [&](const TableModel& m) {
                    return m.output->Fit(index, variant) != nullptr;
                });
            if (printed) {
                columns.push_back({index, variant});
            }
        }
    }
    return columns;
}

std::string ColumnName(const FitColumn& column) {
    return std::string(column.index) + "_" + FitVariantName(column.variant);
}

std::string Field(std::string_view text) {
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos;
    if (!quote) {
        return std::string(text);
    }
    std::string field = "\"";
    for (const char c : text) {
        field += c == '"' ? "\"\"" : std::string(1, c);
    }
    return field + "\"";
}

std::string Number(const std::optional<double>& value, int digits) {
    return value ? WriteNumber(*value, digits) : "";
}

std::string Bound(const std::optional<double>& value, int digits, BoundSide side) {
    return value ? WriteBound(*value, digits, side) : "";
}

// A row without a difference RMSEA: its five cells empty.
constexpr const char* kNoDifferenceRmsea = ",,,,,";

std::string ModelRow(const TableModel& model, std::size_t row,
                     const std::vector<FitColumn>& columns, int digits) {
    const ModelOutput& o = *model.output;
    if (o.damaged) {
        // None of a damaged file's numbers: the row says why instead.
        std::string line = "model," + std::to_string(row) + "," + Field(model.name) +
                           ",,refused,,,,,,,,,,," + Field(o.refusal->Why());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            line += ",,,";
        }
        return line + kNoDifferenceRmsea + "\n";
    }
    const ModelTest test = ModelTestOf(o);
    const int pDigits = std::min(digits, kProbabilityDigits);
    std::string line = "model," + std::to_string(row) + "," + Field(model.name) + ",,model," +
                       PrintedDigits(o.df) + "," + PrintedDigits(o.chiSquare) + "," +
                       PrintedDigits(o.scaledChiSquare) + "," + PrintedDigits(o.scalingFactor) +
                       "," + Number(test.p, pDigits) + "," +
                       Bound(test.low, pDigits, BoundSide::Lower) + "," +
                       Bound(test.high, pDigits, BoundSide::Upper) + ",,,,";
    for (const FitColumn& column : columns) {
        const FitIndex* found = o.Fit(column.index, column.variant);
        line += "," + (found ? found->number.text : "") + ",,";
    }
    return line + kNoDifferenceRmsea + "\n";
}

// A step's difference RMSEA: its value, the range its printed digits allow
// and its 90 % interval, or empty cells.
std::string DifferenceRmseaCells(const std::optional<RmseaInterval>& rmsea, int digits) {
    if (!rmsea) {
        return kNoDifferenceRmsea;
    }
    return "," + Number(rmsea->value, digits) + "," +
           Bound(rmsea->valueLow, digits, BoundSide::Lower) + "," +
           Bound(rmsea->valueHigh, digits, BoundSide::Upper) + "," + Number(rmsea->low, digits) +
           "," + Number(rmsea->high, digits);
}

std::string StepRow(const ComparisonOutcome& step, const std::vector<FitColumn>& columns,
                    int digits) {
    const int pDigits = std::min(digits, kProbabilityDigits);
    std::string line =
        "step," + Field(step.row) + "," + Field(step.more ? step.more->name : step.label) + "," +
        Field(step.less ? step.less->name : "") + "," + StatusName(step.status) + "," +
        Number(step.df, digits) + ",,,," + Number(step.p, pDigits) + "," +
        Bound(step.pLow, pDigits, BoundSide::Lower) + "," +
        Bound(step.pHigh, pDigits, BoundSide::Upper) + "," + Number(step.scaledDifference, digits) +
        "," + Bound(step.scaledDifferenceLow, digits, BoundSide::Lower) + "," +
        Bound(step.scaledDifferenceHigh, digits, BoundSide::Upper) + "," + Field(step.message);
    for (const FitColumn& column : columns) {
        const FitChange* found = ChangeIn(step, column.index, column.variant);
        line += !found ? ",,," : "," + found->value + "," + found->low + "," + found->high;
    }
    return line + DifferenceRmseaCells(step.rmseaD, digits) + "\n";
}

} // namespace

std::string InvarianceCsv(const InvarianceTable& table, int digits) {
    const std::vector<FitColumn> columns = FitColumns(table);
    std::string text = "kind,row,name,against,status,df,chisq,chisq_scaled,scaling_factor,p,"
                       "p_low,p_high,scaled_difference,scaled_difference_low,"
                       "scaled_difference_high,message";
    for (const FitColumn& column : columns) {
        const std::string name = ColumnName(column);
        text += "," + name + "," + name + "_low," + name + "_high";
    }
    text += ",rmsea_d,rmsea_d_low,rmsea_d_high,rmsea_d_ci_low,rmsea_d_ci_high\n";
    for (std::size_t i = 0; i < table.models.size(); ++i) {
        text += ModelRow(table.models[i], i + 1, columns, digits);
    }
    for (const ComparisonOutcome& step : table.steps) {
        text += StepRow(step, columns, digits);
    }
    return text;
}

} // namespace torquel
