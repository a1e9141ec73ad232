#include "tables/OutcomeWriter.h"

#include "runtime/Characters.h"
#include "stats/UpperTail.h"
#include "tables/ReadableReport.h"
#include "text/Numbers.h"
#include "text/ShownText.h"

#include <algorithm>
#include <array>
#include <ostream>

namespace torquel {

void AppendCsvField(std::string& line, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        line += text;
        return;
    }
    line += '"';
    for (const char c : text) {
        line += c;
        if (c == '"') {
            line += '"';
        }
    }
    line += '"';
}

namespace {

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

// Appends the column's number, or nothing when there is none; false for none.
bool AppendNumber(std::string& line, const Column& column, const ComparisonOutcome& outcome,
                  int digits) {
    const std::optional<double>& value = outcome.*column.number;
    if (!value) {
        return false;
    }
    digits = std::min(digits, column.mostDigits);
    std::array<char, kNumberRoom> text; // written here, then appended
    char* const first = text.data();
    char* const last = first + text.size();
    const std::size_t length =
        column.rounding == Rounding::Nearest
            ? WriteNumber(first, last, *value, digits)
            : WriteBound(first, last, *value, digits,
                         column.rounding == Rounding::Down ? BoundSide::Lower : BoundSide::Upper);
    line.append(first, length);
    return true;
}

// One CSV row: every column, numbers bare, texts quoted where they must be.
void AppendCsvRow(std::string& line, const ComparisonOutcome& outcome, int digits) {
    std::string scratch;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        if (kColumns[i].kind == Kind::Number) {
            AppendNumber(line, kColumns[i], outcome, digits);
        } else {
            AppendCsvField(line, TextOf(kColumns[i], outcome, scratch));
        }
    }
    line += '\n';
}

// One JSON object: every column, an absent number as null.
void AppendJsonObject(std::string& line, const ComparisonOutcome& outcome, int digits) {
    std::string scratch;
    line += '{';
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        line += i ? ", \"" : "\"";
        line += kColumns[i].name;
        line += "\": ";
        if (kColumns[i].kind != Kind::Number) {
            AppendJsonString(line, TextOf(kColumns[i], outcome, scratch));
        } else if (!AppendNumber(line, kColumns[i], outcome, digits)) {
            line += "null";
        }
    }
    line += '}';
}

// Text: the comparison's name where it has one (two outputs, a chain's pair),
// then "name: value" lines for the columns that hold something, from the
// status on.
void AppendTextLines(std::string& line, const ComparisonOutcome& outcome, int digits) {
    if (!outcome.label.empty()) {
        line += "comparison: ";
        line += outcome.label;
        line += '\n';
    }
    std::string scratch;
    for (std::size_t i = 2; i < kColumns.size(); ++i) {
        const std::size_t start = line.size();
        line += kColumns[i].name;
        line += ": ";
        const bool number = kColumns[i].kind == Kind::Number;
        const std::string_view text = number ? "" : TextOf(kColumns[i], outcome, scratch);
        const bool given =
            number ? AppendNumber(line, kColumns[i], outcome, digits) : !text.empty();
        if (!given) {
            line.resize(start);
            continue;
        }
        line += text;
        line += '\n';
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
    } else if (format_ == OutputFormat::Report) {
        out_ << ReadableHeading();
    }
}

void OutcomeWriter::Write(const ComparisonOutcome& outcome) {
    line_.clear();
    switch (format_) {
    case OutputFormat::Csv:
        AppendCsvRow(line_, outcome, digits_);
        break;
    case OutputFormat::Json:
        line_ += written_ ? ",\n " : "\n ";
        AppendJsonObject(line_, outcome, digits_);
        break;
    case OutputFormat::Text:
        line_ += written_ ? "\n" : ""; // a blank line between comparisons
        AppendTextLines(line_, outcome, digits_);
        break;
    case OutputFormat::Report:
        line_ = ReadableOutcome(outcome);
        break;
    }
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    ++written_;
}

bool OutcomeWriter::Good() const {
    return static_cast<bool>(out_);
}

void OutcomeWriter::Finish() {
    if (format_ == OutputFormat::Json) {
        out_ << (written_ ? "\n]\n" : "]\n");
    }
}

} // namespace torquel
