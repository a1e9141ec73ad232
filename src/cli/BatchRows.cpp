#include "cli/BatchRows.h"

#include "research/ChainSorter.h"
#include "research/OutputComparison.h"
#include "research/ShownText.h"

#include <algorithm>

namespace torquel {

namespace {

// Where each model's columns begin in kPairColumns and kChainColumns; a
// model's columns run sb, chi, c, df, ll, p.
constexpr std::size_t kLabelColumn = 0;
constexpr std::size_t kMoreModelColumn = 1;
constexpr std::size_t kLessModelColumn = 7;
constexpr std::size_t kC10Column = 13;
constexpr std::size_t kMoreOutputColumn = 14;
constexpr std::size_t kLessOutputColumn = 15;
constexpr std::size_t kChainModelColumn = 1;
constexpr std::size_t kChainOutputColumn = 7;

ModelFields FieldsOf(const CsvRow& row, std::size_t first) {
    ModelFields f;
    f.sb = row.Field(first);
    f.chi = row.Field(first + 1);
    f.c = row.Field(first + 2);
    f.df = row.Field(first + 3);
    f.ll = row.Field(first + 4);
    f.p = row.Field(first + 5);
    return f;
}

bool HasNumbers(const ModelFields& f) {
    return f.sb || f.chi || f.c || f.df || f.ll || f.p;
}

// A model of a row: its output when the row names one, else its numbers.
// Returns why it cannot be had.
std::optional<std::string> SourceOf(std::optional<std::string_view> out, const ModelFields& fields,
                                    const std::string& column, OutputFiles& files,
                                    ModelSource& source) {
    source.fields = fields;
    if (!out) {
        return std::nullopt;
    }
    if (HasNumbers(fields)) {
        return column + " names an output: give the output or the model's numbers, not both";
    }
    const OutputName name = ParseOutputName(*out);
    if (name.path == "-") {
        return column + ": standard input cannot be named in a batch file";
    }
    if (source.name.empty()) {
        source.name = name.shown;
    }
    std::string problem;
    const std::optional<FoundOutput> found = files.Find(name, problem);
    if (!found) {
        return column + ": " + problem;
    }
    source.output = found->output;
    return std::nullopt;
}

// A row's failure, named by its row and column.
ComparisonOutcome RowFailed(const std::string& row, std::string_view label,
                            const std::string& message) {
    return FailedOutcome(row, label, "row " + row + ", " + message);
}

} // namespace

const std::vector<std::string> kPairColumns = {"label", "sb0", "chi0", "c0",  "df0", "ll0",
                                               "p0",    "sb1", "chi1", "c1",  "df1", "ll1",
                                               "p1",    "c10", "out0", "out1"};
const std::vector<std::string> kChainColumns = {"label", "sb", "chi", "c", "df", "ll", "p", "out"};

ComparisonInput PairFromRow(const CsvRow& row) {
    ComparisonInput pair;
    pair.row = std::to_string(row.line);
    pair.label = row.Field(kLabelColumn).value_or(std::string_view());
    pair.unreadable = row.problem;
    pair.more = FieldsOf(row, kMoreModelColumn);
    pair.less = FieldsOf(row, kLessModelColumn);
    pair.c10 = row.Field(kC10Column);
    return pair;
}

ChainModel ModelFromRow(const CsvRow& row) {
    ChainModel model;
    model.row = std::to_string(row.line);
    model.label = std::string(row.Field(kLabelColumn).value_or(std::string_view()));
    model.unreadable = row.problem;
    for (std::size_t i = 0; i < model.cells.size(); ++i) {
        if (const auto cell = row.Field(kChainModelColumn + i)) {
            model.cells[i] = std::string(*cell);
        }
    }
    if (const auto out = row.Field(kChainOutputColumn)) {
        model.out = std::string(*out);
    }
    return model;
}

ComparisonOutcome ComparePairRow(const CsvRow& row, OutputFiles& files) {
    const ComparisonInput pair = PairFromRow(row);
    const auto moreOut = row.Field(kMoreOutputColumn);
    const auto lessOut = row.Field(kLessOutputColumn);
    if ((!moreOut && !lessOut) || !row.problem.empty()) {
        return Compare(pair);
    }
    if (pair.c10) {
        return RowFailed(pair.row, pair.label,
                         "c10: goes with typed models only, not with out0 "
                         "or out1");
    }
    ModelSource more{"", nullptr, {}, {}};
    ModelSource less{"", nullptr, {}, {}};
    for (auto [out, fields, column, source] : {std::tuple{moreOut, pair.more, "out0", &more},
                                               std::tuple{lessOut, pair.less, "out1", &less}}) {
        if (auto problem = SourceOf(out, fields, column, files, *source)) {
            return RowFailed(pair.row, pair.label, *problem);
        }
    }
    more.name = more.name.empty() ? "model 0" : more.name;
    less.name = less.name.empty() ? "model 1" : less.name;
    ComparisonOutcome outcome = CompareSources(more, less, pair.row);
    if (!pair.label.empty()) {
        outcome.label = pair.label;
    }
    return outcome;
}

namespace {

// A chain of typed models, in chain order through the sorter.
void CompareTypedChain(CsvTable& table, const std::function<bool(const ComparisonOutcome&)>& take) {
    ChainSorter sorter;
    std::optional<ChainModel> first;
    CsvRow row;
    while (table.Next(row)) {
        ChainModel model = ModelFromRow(row);
        if (!first) {
            first = model;
        }
        sorter.Add(std::move(model));
    }
    if (sorter.Count() < 2) {
        take(TooShortChain(first ? &*first : nullptr));
        return;
    }
    ChainComparer comparer;
    sorter.Drain([&](const ChainModel& model) {
        const std::optional<ComparisonOutcome> outcome = comparer.Next(model);
        return !outcome || take(*outcome);
    });
}

// A chain whose rows may name outputs: each stretch between rows that cannot
// be read compared through ChainSources.
std::vector<ComparisonOutcome> CompareOutputChain(const std::vector<ChainModel>& models,
                                                  OutputFiles& files) {
    std::vector<ComparisonOutcome> outcomes;
    std::vector<ModelSource> run;
    const auto compareRun = [&] {
        if (run.size() >= 2) {
            for (ComparisonOutcome& outcome : ChainSources(run)) {
                outcomes.push_back(std::move(outcome));
            }
        }
        run.clear();
    };
    for (const ChainModel& m : models) {
        ModelSource source{m.label, nullptr, {}, m.row};
        std::optional<std::string> problem;
        if (!m.unreadable.empty()) {
            problem = m.unreadable;
        } else {
            const auto out = m.out ? std::optional<std::string_view>(*m.out) : std::nullopt;
            problem = SourceOf(out, m.Fields(), "out", files, source);
        }
        if (source.name.empty()) {
            source.name = "row " + m.row;
        }
        if (problem) {
            compareRun();
            outcomes.push_back(RowFailed(m.row, m.label,
                                         *problem + " (the chain breaks here: no comparison "
                                                    "across this row)"));
            continue;
        }
        run.push_back(source);
    }
    compareRun();
    if (models.size() < 2) {
        outcomes.insert(outcomes.begin(), TooShortChain(models.empty() ? nullptr : &models[0]));
    }
    return outcomes;
}

} // namespace

void CompareChainRows(CsvTable& table, OutputFiles& files,
                      const std::function<bool(const ComparisonOutcome&)>& take) {
    if (!table.HasColumn(kChainOutputColumn)) {
        CompareTypedChain(table, take);
        return;
    }
    std::vector<ChainModel> models;
    CsvRow row;
    while (table.Next(row)) {
        models.push_back(ModelFromRow(row));
    }
    for (const ComparisonOutcome& outcome : CompareOutputChain(models, files)) {
        if (!take(outcome)) {
            return;
        }
    }
}

} // namespace torquel
