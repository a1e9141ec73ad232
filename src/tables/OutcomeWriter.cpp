#include "tables/OutcomeWriter.h"

#include "runtime/Characters.h"
#include "stats/UpperTail.h"
#include "tables/ReadableReport.h"
#include "text/Numbers.h"
#include "text/ShownText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <type_traits>
#include <utility>

namespace torquel {

namespace {

// A row's text as it is written: appended in place in storage that only
// grows, so that each number is written where it stands in the row; the
// storage and its size are kept here, apart from the string, between one
// number's writing and the next.
class RowText {
public:
    explicit RowText(std::string& storage)
        : storage_(storage), data_(storage.data()), room_(storage.size()) {}

    // Room for `size` more bytes at the end; Advance keeps what was written.
    char* Room(std::size_t size) {
        if (room_ - used_ < size) [[unlikely]] {
            Grow(size);
        }
        return data_ + used_;
    }
    void Advance(std::size_t size) { used_ += size; }

    void Append(std::string_view text) {
        std::memcpy(Room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    void Append(char c) {
        *Room(1) = c;
        ++used_;
    }

    std::size_t Size() const { return used_; }
    void Cut(std::size_t size) { used_ = size; }

private:
    void Grow(std::size_t size);

    std::string& storage_;
    char* data_;
    std::size_t room_;
    std::size_t used_ = 0;
};

void RowText::Grow(std::size_t size) {
    storage_.resize(std::max(used_ + size, 2 * room_));
    data_ = storage_.data();
    room_ = storage_.size();
}

// A text needs quotes in CSV: it holds a comma, a quote or a line break.
bool NeedsQuotes(std::string_view text) {
    // A loop of its own: find_first_of looks up each character in the set.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

// Writes a CSV field at `out`, quoted where it needs quotes (CsvFieldRoom
// bytes of room); returns the end.
char* PutCsvField(char* out, std::string_view text) {
    if (!NeedsQuotes(text)) {
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }
    *out++ = '"';
    for (const char c : text) {
        *out++ = c;
        if (c == '"') {
            *out++ = '"';
        }
    }
    *out++ = '"';
    return out;
}

// The most a text takes as a CSV field: quoted, every character a quote.
std::size_t CsvFieldRoom(std::string_view text) {
    return 2 * text.size() + 2;
}

// Appends a JSON string, escaped.
void AppendJsonText(RowText& line, std::string_view text) {
    std::string escaped;
    AppendJsonString(escaped, text);
    line.Append(escaped);
}

enum class Kind { Row, Label, Status, Number, Message, Note, Read, Chain };

// How a number is rounded to the digits written: a range's bounds outward.
enum class Rounding { Nearest, Down, Up };

struct Column {
    const char* name;
    Kind kind;
    std::optional<double> ComparisonOutcome::*number = nullptr;
    Rounding rounding = Rounding::Nearest;
    int mostDigits = kShortestDigits; // a probability: no more than its accuracy
};

constexpr std::array<Column, 22> kColumns = {{
    {"row", Kind::Row},
    {"label", Kind::Label},
    {"status", Kind::Status},
    {"c0", Kind::Number, &ComparisonOutcome::c0},
    {"c1", Kind::Number, &ComparisonOutcome::c1},
    {"cd", Kind::Number, &ComparisonOutcome::cd},
    {"cd10", Kind::Number, &ComparisonOutcome::cd10},
    {"chi_difference", Kind::Number, &ComparisonOutcome::chiDifference},
    {"scaled_difference", Kind::Number, &ComparisonOutcome::scaledDifference},
    {"df", Kind::Number, &ComparisonOutcome::df},
    {"p", Kind::Number, &ComparisonOutcome::p, Rounding::Nearest, kProbabilityDigits},
    {"p_unscaled", Kind::Number, &ComparisonOutcome::pUnscaled, Rounding::Nearest,
     kProbabilityDigits},
    {"scaled_difference_10", Kind::Number, &ComparisonOutcome::scaledDifference10},
    {"p_10", Kind::Number, &ComparisonOutcome::p10, Rounding::Nearest, kProbabilityDigits},
    {"message", Kind::Message},
    {"scaled_difference_low", Kind::Number, &ComparisonOutcome::scaledDifferenceLow,
     Rounding::Down},
    {"scaled_difference_high", Kind::Number, &ComparisonOutcome::scaledDifferenceHigh,
     Rounding::Up},
    {"p_low", Kind::Number, &ComparisonOutcome::pLow, Rounding::Down, kProbabilityDigits},
    {"p_high", Kind::Number, &ComparisonOutcome::pHigh, Rounding::Up, kProbabilityDigits},
    {"note", Kind::Note},
    {"read", Kind::Read},
    {"chain", Kind::Chain},
}};

// The column's text: the outcome's own, or made in `scratch` (the notes and
// the reads, joined).
std::string_view TextOf(const Column& column, const ComparisonOutcome& o, std::string& scratch) {
    switch (column.kind) {
    case Kind::Row:
        return o.row;
    case Kind::Label:
        return o.label;
    case Kind::Status:
        return StatusName(o.status);
    case Kind::Message:
        return o.message;
    case Kind::Note:
        return scratch = o.Note();
    case Kind::Read:
        return scratch = o.Read();
    case Kind::Chain:
        return o.chain;
    case Kind::Number:
        break;
    }
    return {};
}

// Room for any number's text (WriteNumber, WriteBound).
constexpr std::size_t kNumberRoom = 64;

// Writes the column's number at `out` (kNumberRoom bytes of room), or
// nothing when there is none; returns the end.
char* PutNumber(char* out, const Column& column, const ComparisonOutcome& outcome, int digits) {
    const std::optional<double>& value = outcome.*column.number;
    if (!value) {
        return out;
    }
    digits = std::min(digits, column.mostDigits);
    char* const last = out + kNumberRoom;
    return out + (column.rounding == Rounding::Nearest
                      ? WriteNumber(out, last, *value, digits)
                      : WriteBound(out, last, *value, digits,
                                   column.rounding == Rounding::Down ? BoundSide::Lower
                                                                     : BoundSide::Upper));
}

// Appends the column's number, or nothing when there is none; false for none.
bool AppendNumber(RowText& line, const Column& column, const ComparisonOutcome& outcome,
                  int digits) {
    char* const first = line.Room(kNumberRoom);
    char* const end = PutNumber(first, column, outcome, digits);
    line.Advance(static_cast<std::size_t>(end - first));
    return (outcome.*column.number).has_value();
}

// Calls `take` with each column's place, as a constant: a row's columns are
// written one after the other, each in the code its kind asks for.
template <class Take> void ForEachColumn(Take&& take) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (take(std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::make_index_sequence<kColumns.size()>{});
}

// One CSV row: every column, numbers bare, texts quoted where they must be.
// The room for the longest the row can be is taken once, and the columns
// written one after the other into it.
void AppendCsvRow(RowText& line, const ComparisonOutcome& outcome, int digits) {
    std::array<std::string, 2> scratch; // the notes and the reads, joined
    std::array<std::string_view, kColumns.size()> texts{};
    std::size_t room = kColumns.size() + 1; // the commas and the line's end
    ForEachColumn([&](auto i) {
        constexpr Column column = kColumns[i];
        if constexpr (column.kind == Kind::Number) {
            room += kNumberRoom;
        } else {
            texts[i] = TextOf(column, outcome, scratch[column.kind == Kind::Note ? 0 : 1]);
            room += CsvFieldRoom(texts[i]);
        }
    });
    char* const first = line.Room(room);
    char* out = first;
    ForEachColumn([&](auto i) {
        constexpr Column column = kColumns[i];
        if constexpr (i > 0) {
            *out++ = ',';
        }
        if constexpr (column.kind == Kind::Number) {
            out = PutNumber(out, column, outcome, digits);
        } else {
            out = PutCsvField(out, texts[i]);
        }
    });
    *out++ = '\n';
    line.Advance(static_cast<std::size_t>(out - first));
}

// A model's name as JSON: a string, or null for a model not read.
void AppendJsonName(RowText& line, const std::optional<TestedModel>& model) {
    if (model) {
        AppendJsonText(line, model->name);
    } else {
        line.Append("null");
    }
}

// The changes in the fit indices: by index, then by variant, each
// {"value", "low", "high"} as exact decimals.
void AppendJsonFitChanges(RowText& line, const std::vector<FitChange>& changes) {
    line.Append('{');
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const FitChange& change = changes[i];
        const bool sameIndex = i > 0 && changes[i - 1].index == change.index;
        if (i > 0) {
            line.Append(sameIndex ? ", " : "}, ");
        }
        if (!sameIndex) {
            AppendJsonText(line, change.index);
            line.Append(": {");
        }
        AppendJsonText(line, FitVariantName(change.variant));
        line.Append(": {\"value\": ");
        line.Append(change.value);
        line.Append(", \"low\": ");
        line.Append(change.low);
        line.Append(", \"high\": ");
        line.Append(change.high);
        line.Append('}');
    }
    line.Append(changes.empty() ? "}" : "}}");
}

// The RMSEA of the difference test: {"value", "low", "high", "ci_low",
// "ci_high"} (the value, the range its printed digits allow, the 90 %
// interval), or null.
void AppendJsonRmseaD(RowText& line, const std::optional<RmseaInterval>& rmsea, int digits) {
    if (!rmsea) {
        line.Append("null");
        return;
    }
    line.Append("{\"value\": ");
    line.Append(WriteNumber(rmsea->value, digits));
    line.Append(", \"low\": ");
    line.Append(rmsea->valueLow ? WriteBound(*rmsea->valueLow, digits, BoundSide::Lower) : "null");
    line.Append(", \"high\": ");
    line.Append(rmsea->valueHigh ? WriteBound(*rmsea->valueHigh, digits, BoundSide::Upper)
                                 : "null");
    line.Append(", \"ci_low\": ");
    line.Append(WriteNumber(rmsea->low, digits));
    line.Append(", \"ci_high\": ");
    line.Append(WriteNumber(rmsea->high, digits));
    line.Append('}');
}

std::string_view DecisionWord(StepDecision decision) {
    switch (decision) {
    case StepDecision::Supported:
        return "accept";
    case StepDecision::NotSupported:
        return "reject";
    case StepDecision::Open:
        return "open";
    case StepDecision::None:
        break;
    }
    return "none";
}

std::string_view VerdictWord(FitVerdict verdict) {
    switch (verdict) {
    case FitVerdict::Within:
        return "within";
    case FitVerdict::Beyond:
        return "beyond";
    case FitVerdict::Open:
        break;
    }
    return "open";
}

// {"value": "accept", "limits": [{"index": "cfi", "variant": "robust",
// "limit": -0.010, "side": "at_most", "source": "...", "verdict": "within"}]}
void AppendJsonDecision(RowText& line, StepDecision decision,
                        const std::vector<JudgedLimit>& judged) {
    line.Append("{\"value\": \"");
    line.Append(DecisionWord(decision));
    line.Append("\", \"limits\": [");
    for (std::size_t i = 0; i < judged.size(); ++i) {
        const JudgedLimit& j = judged[i];
        line.Append(i ? ", {\"index\": \"" : "{\"index\": \"");
        line.Append(j.limit.index);
        line.Append("\", \"variant\": \"");
        line.Append(FitVariantName(j.variant));
        line.Append("\", \"limit\": ");
        // As JSON writes a number ("-.02" as set is -0.02).
        line.Append(WriteNumber(ReadNumber(j.limit.limit).value_or(0.0)));
        line.Append(j.limit.side == LimitSide::AtMost ? ", \"side\": \"at_most\", \"source\": "
                                                      : ", \"side\": \"at_least\", \"source\": ");
        AppendJsonText(line, j.limit.source);
        line.Append(", \"verdict\": \"");
        line.Append(VerdictWord(j.verdict));
        line.Append("\"}");
    }
    line.Append("]}");
}

// One JSON object: every column, an absent number as null; then the two
// models' names, the changes in their fit indices and the difference's RMSEA.
void AppendJsonObject(RowText& line, const ComparisonOutcome& outcome, int digits) {
    std::string scratch;
    line.Append('{');
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        line.Append(i ? ", \"" : "\"");
        line.Append(kColumns[i].name);
        line.Append("\": ");
        if (kColumns[i].kind != Kind::Number) {
            AppendJsonText(line, TextOf(kColumns[i], outcome, scratch));
        } else if (!AppendNumber(line, kColumns[i], outcome, digits)) {
            line.Append("null");
        }
    }
    line.Append(", \"more_name\": ");
    AppendJsonName(line, outcome.more);
    line.Append(", \"less_name\": ");
    AppendJsonName(line, outcome.less);
    line.Append(", \"fit_changes\": ");
    AppendJsonFitChanges(line, outcome.fitChanges);
    line.Append(", \"rmsea_d\": ");
    AppendJsonRmseaD(line, outcome.rmseaD, digits);
    if (outcome.decision) {
        line.Append(", \"decision\": ");
        AppendJsonDecision(line, *outcome.decision, outcome.judged);
    }
    line.Append('}');
}

// Text: the comparison's name where it has one (two outputs, a chain's pair),
// then "name: value" lines for the columns that hold something, from the
// status on.
void AppendTextLines(RowText& line, const ComparisonOutcome& outcome, int digits) {
    if (!outcome.label.empty()) {
        line.Append("comparison: ");
        line.Append(outcome.label);
        line.Append('\n');
    }
    std::string scratch;
    for (std::size_t i = 2; i < kColumns.size(); ++i) {
        const std::size_t start = line.Size();
        line.Append(kColumns[i].name);
        line.Append(": ");
        const bool number = kColumns[i].kind == Kind::Number;
        const std::string_view text = number ? "" : TextOf(kColumns[i], outcome, scratch);
        const bool given =
            number ? AppendNumber(line, kColumns[i], outcome, digits) : !text.empty();
        if (!given) {
            line.Cut(start);
            continue;
        }
        line.Append(text);
        line.Append('\n');
    }
    for (const FitChange& change : outcome.fitChanges) {
        line.Append("fit change ");
        line.Append(change.index);
        line.Append(" (");
        line.Append(FitVariantName(change.variant));
        line.Append("): ");
        line.Append(change.value);
        line.Append(" (");
        line.Append(change.low);
        line.Append(" to ");
        line.Append(change.high);
        line.Append(")\n");
    }
    if (outcome.rmseaD) {
        line.Append("rmsea_d: ");
        line.Append(WriteNumber(outcome.rmseaD->value, digits));
        line.Append(" (90% interval ");
        line.Append(WriteNumber(outcome.rmseaD->low, digits));
        line.Append(" to ");
        line.Append(WriteNumber(outcome.rmseaD->high, digits));
        line.Append(")\n");
    }
}

} // namespace

OutcomeWriter::OutcomeWriter(OutputFormat format, std::ostream& out, int digits)
    : format_(format), out_(out), digits_(digits) {
    if (format_ == OutputFormat::Csv) {
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            out_ << (i ? "," : "") << kColumns[i].name;
        }
        out_ << '\n';
    } else if (format_ == OutputFormat::Json) {
        out_ << "[";
    }
}

void OutcomeWriter::Write(const ComparisonOutcome& outcome) {
    RowText line(line_);
    switch (format_) {
    case OutputFormat::Csv:
        AppendCsvRow(line, outcome, digits_);
        break;
    case OutputFormat::Json:
        line.Append(written_ ? ",\n " : "\n ");
        AppendJsonObject(line, outcome, digits_);
        break;
    case OutputFormat::Text:
        line.Append(written_ ? "\n" : ""); // a blank line between comparisons
        AppendTextLines(line, outcome, digits_);
        break;
    case OutputFormat::Report:
    case OutputFormat::Markdown:
    case OutputFormat::Html:
    case OutputFormat::Latex:
        // The heading, once the first comparison says which test it is.
        line.Append(written_ ? "" : ReadableHeading({outcome}));
        line.Append(ReadableOutcome(outcome));
        break;
    }
    out_.write(line_.data(), static_cast<std::streamsize>(line.Size()));
    ++written_;
}

bool OutcomeWriter::Good() const {
    return static_cast<bool>(out_);
}

void OutcomeWriter::Finish() {
    if (format_ == OutputFormat::Json) {
        out_ << (written_ ? "\n]\n" : "]\n");
    } else if (format_ != OutputFormat::Text && format_ != OutputFormat::Csv && written_ == 0) {
        out_ << ReadableHeading({});
    }
}

} // namespace torquel
