#include "tables/BatchRows.h"

#include "text/Refusal.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace torquel {

namespace {

// The columns of each file, and where each is: found by name, never counted.
constexpr std::array<std::string_view, 17> kPairNames = {
    "label", "sb0", "chi0", "c0", "df0", "ll0",  "p0",   "sb1",   "chi1",
    "c1",    "df1", "ll1",  "p1", "c10", "out0", "out1", "c10out"};
constexpr std::array<std::string_view, 9> kChainNames = {"label", "sb", "chi", "c",    "df",
                                                         "ll",    "p",  "out", "chain"};

// Evaluated when compiled: a name that is not a column does not compile.
template <std::size_t N>
consteval std::size_t ColumnOf(const std::array<std::string_view, N>& names,
                               std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    throw "no such column";
}

// A model's six number columns, in this order, from its first.
constexpr std::size_t kNumberColumns = 6;
static_assert(ColumnOf(kPairNames, "p0") - ColumnOf(kPairNames, "sb0") + 1 == kNumberColumns);
static_assert(ColumnOf(kPairNames, "p1") - ColumnOf(kPairNames, "sb1") + 1 == kNumberColumns);
static_assert(ColumnOf(kChainNames, "p") - ColumnOf(kChainNames, "sb") + 1 == kNumberColumns);

template <std::size_t N>
std::vector<std::string> Names(const std::array<std::string_view, N>& names) {
    return {names.begin(), names.end()};
}

std::optional<std::string> Cell(const CsvRow& row, std::size_t column) {
    const auto field = row.Field(column);
    return field ? std::optional<std::string>(std::string(*field)) : std::nullopt;
}

// A model's numbers as views into the row's cells, each set in its place in
// the model (not made apart and copied in, once a row).
void SetNumbers(ModelNumbers& n, const CsvRow& row, std::size_t first) {
    const auto set = [&](std::optional<std::string_view>& number, std::size_t column) {
        if (row.Holds(column)) {
            number.emplace(row.cells[column]);
        } else {
            number.reset();
        }
    };
    set(n.sb, first);
    set(n.chi, first + 1);
    set(n.c, first + 2);
    set(n.df, first + 3);
    set(n.ll, first + 4);
    set(n.p, first + 5);
}

// A row's model: its output when the row names one (`out`), else its numbers
// (views into the row's cells). A Refusal names the row and the column.
Model ModelOf(const CsvRow& row, const std::string& rowName, std::size_t firstNumber,
              std::size_t outColumn, std::string_view outName, std::string name,
              OutputFiles& files) {
    Model model; // member by member: an aggregate of this size is zeroed first
    model.name = std::move(name);
    model.row = rowName;
    SetNumbers(model.numbers, row, firstNumber);
    const auto out = row.Field(outColumn);
    if (!out) {
        return model;
    }
    const std::string column = "row " + model.row + ", " + std::string(outName);
    const std::string where = column + ": ";
    if (model.numbers.Any()) {
        throw Refusal(column +
                      " names an output: give the output or the model's numbers, not both");
    }
    const OutputName output = ParseOutputName(*out);
    if (output.path == "-") {
        throw Refusal(where + "standard input cannot be named in a batch file");
    }
    try {
        model.output = files.Find(output).output;
    } catch (const Refusal& unread) {
        throw Refusal(where + unread.Why());
    }
    model.numbers = {};
    if (model.name.empty()) {
        model.name = output.shown;
    }
    return model;
}

std::string RowOf(const CsvRow& row) {
    return std::to_string(row.line);
}

// The row's own problem (a bad quote, a line too long) as a Refusal naming it.
void CheckReadable(const CsvRow& row) {
    if (row.problem) {
        throw Refusal("row " + RowOf(row) + ": " + row.problem->Why());
    }
}

// The M10 run's output that the row's c10out names, as a model.
std::optional<Model> M10Of(const CsvRow& row, const std::string& rowName, OutputFiles& files) {
    const auto out = row.Field(ColumnOf(kPairNames, "c10out"));
    if (!out) {
        return std::nullopt;
    }
    const std::string where = "row " + rowName + ", c10out: ";
    if (row.Field(ColumnOf(kPairNames, "c10"))) {
        throw Refusal(where + "give c10 or the output of its run, not both");
    }
    const OutputName name = ParseOutputName(*out);
    try {
        return Model{name.shown, rowName, {}, files.Find(name).output};
    } catch (const Refusal& unread) {
        throw Refusal(where + unread.Why());
    }
}

// The row's two models compared with `options`.
ComparisonOutcome ComparedModels(const CsvRow& row, const std::string& rowName, OutputFiles& files,
                                 const ComparisonOptions& options) {
    const std::string label(row.Field(ColumnOf(kPairNames, "label")).value_or(""));
    const bool outputs =
        row.Field(ColumnOf(kPairNames, "out0")) || row.Field(ColumnOf(kPairNames, "out1"));
    Model more = ModelOf(row, rowName, ColumnOf(kPairNames, "sb0"), ColumnOf(kPairNames, "out0"),
                         "out0", "", files);
    Model less = ModelOf(row, rowName, ColumnOf(kPairNames, "sb1"), ColumnOf(kPairNames, "out1"),
                         "out1", "", files);
    if (outputs) { // a typed model beside an output is named by its place
        more.name = more.name.empty() ? "model 0" : more.name;
        less.name = less.name.empty() ? "model 1" : less.name;
    }
    const std::string named = label.empty() && outputs ? more.name + " vs " + less.name : label;
    return Compare(more, less, more.row, named, options);
}

ComparisonOutcome ComparedPair(const CsvRow& row, OutputFiles& files,
                               const ComparisonOptions& fileOptions) {
    CheckReadable(row);
    const std::string rowName = RowOf(row);
    // c10 is the row's own: the file's options are copied only to set it.
    if (row.Field(ColumnOf(kPairNames, "c10")) || row.Field(ColumnOf(kPairNames, "c10out")) ||
        fileOptions.c10 || fileOptions.m10) {
        ComparisonOptions options = fileOptions;
        options.c10 = Cell(row, ColumnOf(kPairNames, "c10"));
        options.m10 = M10Of(row, rowName, files);
        return ComparedModels(row, rowName, files, options);
    }
    return ComparedModels(row, rowName, files, fileOptions);
}

} // namespace

const std::vector<std::string>& PairColumns() {
    static const std::vector<std::string> columns = Names(kPairNames);
    return columns;
}

const std::vector<std::string>& ChainColumns() {
    static const std::vector<std::string> columns = Names(kChainNames);
    return columns;
}

ComparisonOutcome ComparePairRow(const CsvRow& row, OutputFiles& files,
                                 const ComparisonOptions& options) {
    try {
        return ComparedPair(row, files, options);
    } catch (const Refusal& refusal) {
        return FailedOutcome(RowOf(row), row.Field(ColumnOf(kPairNames, "label")).value_or(""),
                             refusal.Why());
    }
}

ChainEntry ChainEntryOf(const CsvRow& row, OutputFiles& files) {
    std::string label(row.Field(ColumnOf(kChainNames, "label")).value_or(""));
    ChainEntry entry{Model{label, RowOf(row), {}, nullptr}, std::nullopt};
    try {
        CheckReadable(row);
        entry.model = ModelOf(row, entry.model.row, ColumnOf(kChainNames, "sb"),
                              ColumnOf(kChainNames, "out"), "out", label, files);
        if (entry.model.numbers.Any()) {
            entry.texts = HoldTexts(entry.model.numbers);
        }
    } catch (const Refusal& refusal) {
        entry.unreadable = refusal;
    }
    return entry;
}

void ComparePairRows(CsvTable& table, OutputFiles& files, const ComparisonOptions& options,
                     const OutcomeTaker& take) {
    // Row by row, so that a file of any length runs in constant memory.
    CsvRow row;
    while (table.Next(row) && take(ComparePairRow(row, files, options))) {
    }
}

namespace {

// One chain of a chain file as it is read: its entries, held up to the limit.
class HeldChain {
public:
    void Add(ChainEntry entry) {
        if (count_++ == 0) {
            firstRow_ = entry.model.row;
        }
        if (entries_.size() < kLargestChain) {
            entries_.push_back(std::move(entry));
        } else {
            entries_.clear(); // past the limit: nothing of it is compared
            entries_.shrink_to_fit();
        }
    }

    // Compares the chain, then forgets it and the outputs its rows named.
    bool Finish(const std::string& name, OutputFiles& files, const ComparisonOptions& options,
                const OutcomeTaker& take) {
        if (count_ == 0) {
            return true;
        }
        const auto taken = [&](ComparisonOutcome& outcome) {
            outcome.chain = name;
            return take(outcome);
        };
        bool going = true;
        if (count_ > kLargestChain) {
            ComparisonOutcome tooLong = TooLongChain(firstRow_, count_);
            going = taken(tooLong);
        } else {
            going = CompareChain(entries_, options, taken);
        }
        entries_.clear();
        count_ = 0;
        files.Forget();
        return going;
    }

private:
    std::vector<ChainEntry> entries_;
    std::size_t count_ = 0;
    std::string firstRow_;
};

} // namespace

void CompareChainRows(CsvTable& table, OutputFiles& files, const ComparisonOptions& options,
                      const OutcomeTaker& take) {
    const std::size_t chainColumn = ColumnOf(kChainNames, "chain");
    HeldChain chain;
    std::string name;
    CsvRow row;
    bool any = false;
    while (table.Next(row)) {
        const std::string next(row.Field(chainColumn).value_or(""));
        if (any && next != name && !chain.Finish(name, files, options, take)) {
            return;
        }
        name = next;
        any = true;
        chain.Add(ChainEntryOf(row, files));
    }
    if (!any) {
        take(CompareChain({}).front());
        return;
    }
    chain.Finish(name, files, options, take);
}

} // namespace torquel
