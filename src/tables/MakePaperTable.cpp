#include "tables/MakePaperTable.h"

#include "runtime/Characters.h"
#include "tables/JournalNumbers.h"
#include "tables/ReadableReport.h"
#include "tables/StepDecision.h"
#include "tables/StepSentences.h"
#include "text/Numbers.h"

#include <algorithm>
#include <unordered_map>

namespace torquel {

namespace {

constexpr int kStatisticDecimals = 2;
constexpr int kIndexDecimals = 3;
constexpr std::string_view kNoEntry = "\u2014";  // em dash
constexpr std::string_view kUnbroken = "\u00A0"; // a blank no line breaks at
constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz";

// The table's models by name, found once: each one's number (1 for the
// first row, which its step's reference names) and the step that tests it
// (the one it is the more constrained model of); and whether some step tests
// its model against another than the row above it (the table then names
// each step's reference).
class ModelIndex {
public:
    explicit ModelIndex(const InvarianceTable& table) {
        for (std::size_t i = 0; i < table.models.size(); ++i) {
            numbers_.emplace(table.models[i].name, i + 1);
        }
        for (const ComparisonOutcome& step : table.steps) {
            if (step.more && step.less) {
                steps_.emplace(step.more->name, &step);
            }
        }
        for (std::size_t i = 1; i < table.models.size(); ++i) {
            const ComparisonOutcome* step = StepOf(table.models[i].name);
            namesReferences_ =
                namesReferences_ || (step && step->less->name != table.models[i - 1].name);
        }
    }

    std::string Number(const std::string& name) const {
        const auto found = numbers_.find(name);
        return found == numbers_.end() ? std::string() : std::to_string(found->second);
    }

    const ComparisonOutcome* StepOf(const std::string& name) const {
        const auto found = steps_.find(name);
        return found == steps_.end() ? nullptr : found->second;
    }

    bool NamesReferences() const { return namesReferences_; }

private:
    std::unordered_map<std::string, std::size_t> numbers_;
    std::unordered_map<std::string, const ComparisonOutcome*> steps_;
    bool namesReferences_ = false;
};

bool AllScaled(const InvarianceTable& table) {
    return !table.steps.empty() &&
           std::all_of(table.steps.begin(), table.steps.end(),
                       [&](const auto& s) { return DifferenceSymbol(table, s) == "Δχ²SB"; });
}

class Builder {
public:
    explicit Builder(const InvarianceTable& table) : table_(table), index_(table) {}

    PaperTable Build();

private:
    const InvarianceTable& table_;
    const ModelIndex index_;
    PaperTable paper_;

    void AddColumns();
    PaperRow RowOf(const TableModel& model);
    void AddStepCells(PaperRow& row, const ComparisonOutcome* step);
    PaperCell Decision(const ComparisonOutcome& step);
    PaperCell Marked(std::string text, std::string note);
    PaperCell Number(const JournalNumber& n, std::string suffix, const std::string& what);
    std::string IndexText(const TableModel& model, std::string_view index,
                          std::optional<std::pair<std::string, std::string>>& allowed);
    void AddTitle();
    void AddNote();
};

PaperCell Builder::Marked(std::string text, std::string note) {
    const std::size_t n = paper_.marks.size();
    std::string mark(1, kAlphabet[n % kAlphabet.size()]);
    mark.append(n / kAlphabet.size(), mark[0]); // aa, bb, ... after z
    paper_.marks.push_back({mark, std::move(note)});
    return {std::move(text), mark};
}

PaperCell Builder::Number(const JournalNumber& n, std::string suffix, const std::string& what) {
    if (!n.allowed) {
        return {n.text + suffix, {}};
    }
    return Marked(n.text + suffix, "The printed digits allow " + n.allowed->first + " to " +
                                       n.allowed->second + " (" + what + ").");
}

PaperColumn Column(RichText heading, CellAlign align, bool step) {
    PaperColumn column;
    column.heading = std::move(heading);
    column.align = align;
    column.step = step;
    return column;
}

void Builder::AddColumns() {
    using S = TextStyle;
    auto& c = paper_.columns;
    c.push_back(Column({{"Model"}}, CellAlign::Left, false));
    c.back().names = true;
    c.push_back(Column({{"χ² ("}, {"df", S::Italic}, {")"}}, CellAlign::Right, false));
    for (const std::string_view index : {"cfi", "tli", "rmsea", "srmr"}) {
        if (ColumnFor(table_, index)) {
            const std::string name = AsciiUpper(index) + (index == "rmsea" ? "\n[90% CI]" : "");
            c.push_back(Column({{name}}, CellAlign::Right, false));
        }
    }
    if (index_.NamesReferences()) {
        c.push_back(Column({{"Ref."}}, CellAlign::Center, true));
    }
    RichText test{{"Δχ²"}};
    if (AllScaled(table_)) {
        test.push_back({"SB", S::Subscript});
    }
    test.insert(test.end(), {{"\n(Δ"}, {"df", S::Italic}, {")"}});
    c.push_back(Column(test, CellAlign::Right, true));
    c.push_back(Column({{"p", S::Italic}}, CellAlign::Right, true));
    for (const std::string_view index : kSentenceIndices) {
        if (ColumnFor(table_, index)) {
            PaperColumn change = Column({{"Δ" + AsciiUpper(index)}}, CellAlign::Right, true);
            change.spanner = "Change in fit";
            change.under = {{AsciiUpper(index)}};
            c.push_back(std::move(change));
        }
    }
    if (ColumnFor(table_, "cfi")) {
        c.push_back(Column({{"Decision"}}, CellAlign::Center, true));
    }
}

// An index of the model in the table's variant at three decimals, its
// interval with it for RMSEA; the range its digits allow where they leave
// a shown digit open.
std::string Builder::IndexText(const TableModel& model, std::string_view index,
                               std::optional<std::pair<std::string, std::string>>& allowed) {
    const TableColumn* column = ColumnFor(table_, index);
    const FitIndex* fit = column ? model.output->Fit(index, column->variant) : nullptr;
    const std::optional<JournalNumber> shown =
        fit ? PrintedAtDecimals(fit->number.text, kIndexDecimals, true) : std::nullopt;
    if (!shown) {
        return std::string(kNoEntry);
    }
    std::string text = shown->text;
    if (shown->allowed) {
        allowed = shown->allowed;
    }
    if (index == "rmsea") {
        const FitIndex* low = model.output->Fit("rmsea_ci_low", column->variant);
        const FitIndex* high = model.output->Fit("rmsea_ci_high", column->variant);
        const auto lo =
            low ? PrintedAtDecimals(low->number.text, kIndexDecimals, true) : std::nullopt;
        const auto hi =
            high ? PrintedAtDecimals(high->number.text, kIndexDecimals, true) : std::nullopt;
        if (lo && hi) {
            text += std::string(kUnbroken) + "[" + lo->text + "," + std::string(kUnbroken) +
                    hi->text + "]";
            if (!allowed && (lo->allowed || hi->allowed)) {
                allowed = lo->allowed ? lo->allowed : hi->allowed;
            }
        }
    }
    return text;
}

PaperRow Builder::RowOf(const TableModel& model) {
    PaperRow row;
    row.cells.push_back({index_.Number(model.name) + ". " + model.name, {}});
    const ModelOutput& o = *model.output;
    if (o.damaged) {
        // A damaged file's numbers are none of the model's: its row shows
        // none, and says why, as its refused step does.
        row.cells.push_back(
            Marked(std::string(kNoEntry), "Refused: " + (o.refusal ? o.refusal->Why() : "") + "."));
        row.cells.resize(paper_.columns.size(), {std::string(kNoEntry), {}});
        return row;
    }
    const std::optional<PrintedNumber>& statistic =
        o.scaledChiSquare ? o.scaledChiSquare : o.chiSquare;
    const std::optional<JournalNumber> chi =
        statistic ? PrintedAtDecimals(statistic->text, kStatisticDecimals, false) : std::nullopt;
    if (chi && o.df) {
        row.cells.push_back(
            Number(*chi, std::string(kUnbroken) + "(" + o.df->text + ")", model.name + ", χ²"));
    } else {
        row.cells.push_back({std::string(kNoEntry), {}});
    }
    for (const std::string_view index : {"cfi", "tli", "rmsea", "srmr"}) {
        if (ColumnFor(table_, index)) {
            std::optional<std::pair<std::string, std::string>> allowed;
            std::string text = IndexText(model, index, allowed);
            row.cells.push_back(
                allowed ? Number({text, allowed}, "", model.name + ", " + AsciiUpper(index))
                        : PaperCell{text, {}});
        }
    }
    AddStepCells(row, index_.StepOf(model.name));
    return row;
}

void Builder::AddStepCells(PaperRow& row, const ComparisonOutcome* step) {
    const std::size_t wanted = paper_.columns.size();
    if (!step) {
        row.cells.resize(wanted, {std::string(kNoEntry), {}});
        return;
    }
    if (index_.NamesReferences()) {
        row.cells.push_back({index_.Number(step->less->name), {}});
    }
    const std::string name = step->more->name;
    if (step->status == ComparisonStatus::Error || !step->scaledDifference || !step->df) {
        row.cells.push_back(Marked(std::string(kNoEntry), "No test: " + Reason(*step) + "."));
        row.cells.resize(wanted, {std::string(kNoEntry), {}});
        return;
    }
    const JournalNumber test = ComputedAtDecimals(
        *step->scaledDifference, step->scaledDifferenceLow.value_or(*step->scaledDifference),
        step->scaledDifferenceHigh.value_or(*step->scaledDifference), kStatisticDecimals, false);
    row.cells.push_back(Number(test, std::string(kUnbroken) + "(" + WriteNumber(*step->df) + ")",
                               name + ", " + DifferenceSymbol(table_, *step)));
    row.cells.push_back(step->p ? Number(JournalProbability(*step->p, step->pLow.value_or(*step->p),
                                                            step->pHigh.value_or(*step->p)),
                                         "", name + ", p")
                                : PaperCell{std::string(kNoEntry), {}});
    for (const std::string_view index : kSentenceIndices) {
        if (const TableColumn* column = ColumnFor(table_, index)) {
            const FitChange* change = ChangeIn(*step, column->index, column->variant);
            row.cells.push_back(
                {change ? JournalForm(change->value, true) : std::string(kNoEntry), {}});
        }
    }
    if (ColumnFor(table_, "cfi")) {
        row.cells.push_back(Decision(*step));
    }
}

PaperCell Builder::Decision(const ComparisonOutcome& step) {
    const StepJudgement judgement = JudgementOf(table_, step);
    std::string open;
    for (const JudgedLimit& judged : judgement.judged) {
        if (judged.verdict == FitVerdict::Open) {
            open += (open.empty() ? "" : "; ") + std::string("Δ") + AsciiUpper(judged.limit.index) +
                    " " + JournalForm(judged.low, true) + " to " + JournalForm(judged.high, true) +
                    " against " + JournalForm(judged.limit.limit, true);
        }
    }
    switch (judgement.decision) {
    case StepDecision::Supported:
        return {"Accept", {}};
    case StepDecision::NotSupported:
        return {"Reject", {}};
    case StepDecision::Open:
        return Marked("Open", "The printed digits leave the decision open (" + step.more->name +
                                  ": " + open + ").");
    case StepDecision::None:
        break;
    }
    return {std::string(kNoEntry), {}};
}

// "A", "A and B", "A, B, and C".
std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += i == 0 ? "" : i + 1 < names.size() ? ", " : names.size() > 2 ? ", and " : " and ";
        text += names[i];
    }
    return text;
}

const ModelOutput* FirstOutput(const InvarianceTable& table) {
    return table.models.empty() ? nullptr : table.models.front().output;
}

void Builder::AddTitle() {
    std::string title = "Measurement Invariance of [Measure]";
    if (const ModelOutput* o = FirstOutput(table_); o && o->groups.size() > 1) {
        std::vector<std::string> names;
        for (const GroupSize& group : o->groups) {
            names.push_back(group.name);
        }
        title += " Across " + Listed(names);
    }
    paper_.title = {{title}};
}

// "N = 301 (Pasteur: 156, Grant-White: 145). "
RichText SampleNote(const ModelOutput* o) {
    if (!o || !o->observations) {
        return {};
    }
    std::string text = " = " + o->observations->text;
    if (o->groups.size() > 1) {
        std::vector<std::string> sizes;
        for (const GroupSize& group : o->groups) {
            sizes.push_back(group.name + ": " + group.size.text);
        }
        std::string joined;
        for (const std::string& size : sizes) {
            joined += (joined.empty() ? "" : ", ") + size;
        }
        text += " (" + joined + ")";
    }
    return {{"N", TextStyle::Italic}, {text + ". "}};
}

// "χ² = scaled chi-square (Yuan-Bentler (Mplus variant)); CFI, TLI and RMSEA: robust variants;
// SRMR: standard. "
std::string StatisticNote(const InvarianceTable& table) {
    std::vector<std::string> labels;
    bool scaled = false;
    for (const TableModel& model : table.models) {
        const ModelOutput& o = *model.output;
        scaled = scaled || o.scaledChiSquare.has_value();
        const std::string label = o.correction && !o.correction->text.empty() ? o.correction->text
                                  : o.estimator                               ? o.estimator->text
                                                                              : "";
        if (!label.empty() && std::find(labels.begin(), labels.end(), label) == labels.end()) {
            labels.push_back(label);
        }
    }
    std::string text = scaled ? "χ² = scaled chi-square" : "χ² = chi-square";
    text += labels.empty() ? "" : " (" + Listed(labels) + ")";
    for (const FitVariant variant : kVariantsShownFirst) {
        std::vector<std::string> names;
        for (const std::string_view index : {"cfi", "tli", "rmsea", "srmr"}) {
            const TableColumn* column = ColumnFor(table, index);
            if (column && column->variant == variant) {
                names.push_back(AsciiUpper(index));
            }
        }
        if (!names.empty()) {
            text += "; " + Listed(names) + ": " + std::string(FitVariantName(variant));
        }
    }
    return text + ". ";
}

RichText TestNote(const InvarianceTable& table, bool namesReferences) {
    const bool scaled = AllScaled(table);
    RichText text{{namesReferences ? "Ref. = the number of the model a step is tested against; Δχ²"
                                   : "Each model is tested against the one above it; Δχ²"}};
    if (scaled) {
        text.push_back({"SB", TextStyle::Subscript});
    }
    std::string rest = scaled ? " = scaled chi-square difference test (Satorra & Bentler, 2001)"
                              : " = chi-square difference test";
    for (const ComparisonOutcome& step : table.steps) {
        if (!scaled && DifferenceSymbol(table, step) == "Δχ²SB") {
            rest += ", scaled (Satorra & Bentler, 2001) where the models' test is scaled";
            break;
        }
    }
    const bool changes =
        std::any_of(kSentenceIndices.begin(), kSentenceIndices.end(),
                    [&](std::string_view index) { return ColumnFor(table, index); });
    text.push_back({rest + (changes ? ". Each change (Δ) is the more constrained model's printed "
                                      "value minus the less constrained one's. "
                                    : ". ")});
    return text;
}

// "ΔCFI ≤ −.010", with its source where `cited`.
std::string Limit(const FitLimit& limit, bool cited = true) {
    return "Δ" + AsciiUpper(limit.index) + (limit.side == LimitSide::AtMost ? " ≤ " : " ≥ ") +
           JournalForm(limit.limit, true) + (cited ? " (" + limit.source + ")" : "");
}

std::string DecisionNote(const FitLimits& set) {
    const std::vector<FitLimit> loadings = LimitsOf(StepKind::Loadings, set);
    const std::vector<FitLimit> intercepts = LimitsOf(StepKind::Intercepts, set);
    const bool oneSource = loadings.size() > 2 && loadings[1].source == loadings[2].source;
    std::string text = "Decision: invariance is not supported where " + Limit(loadings[0]) +
                       " is supplemented by " + Limit(loadings[1], !oneSource);
    if (loadings.size() > 2) {
        text += " or " + Limit(loadings[2], false);
        if (intercepts[2].limit != loadings[2].limit) {
            text += " for loadings and ≥ " + JournalForm(intercepts[2].limit, true) +
                    " for intercepts and residuals";
        }
        text += " (" + loadings[2].source + ")";
    }
    return text + "; else accepted, and open where the printed digits do not decide it.";
}

void Builder::AddNote() {
    paper_.note = SampleNote(FirstOutput(table_));
    paper_.note.push_back({StatisticNote(table_)});
    const RichText test = TestNote(table_, index_.NamesReferences());
    paper_.note.insert(paper_.note.end(), test.begin(), test.end());
    if (ColumnFor(table_, "cfi")) {
        paper_.note.push_back({DecisionNote(table_.limits)});
    }
    std::string& last = paper_.note.back().text;
    last.erase(last.find_last_not_of(' ') + 1);
}

PaperTable Builder::Build() {
    AddColumns();
    AddTitle();
    for (const TableModel& model : table_.models) {
        paper_.rows.push_back(RowOf(model));
    }
    AddNote();
    return std::move(paper_);
}

} // namespace

PaperTable PaperTableOf(const InvarianceTable& table) {
    return Builder(table).Build();
}

} // namespace torquel
