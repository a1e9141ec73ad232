#include "cli/Batch.h"

#include "cli/CliRun.h"
#include "cli/Csv.h"
#include "cli/Numbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <ostream>

namespace torquel {

namespace {

constexpr const char* kColumns[] = {"row",
                                    "label",
                                    "status",
                                    "c0",
                                    "c1",
                                    "cd",
                                    "cd10",
                                    "chi_difference",
                                    "scaled_difference",
                                    "df",
                                    "p",
                                    "p_unscaled",
                                    "scaled_difference_10",
                                    "p_10",
                                    "message"};

std::string Lower(std::string text) {
    text.erase(0, text.find_first_not_of(" \t"));
    text.erase(text.find_last_not_of(" \t") + 1);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Number(const std::optional<double>& value) {
    return value ? WriteNumber(*value) : std::string();
}

std::vector<std::string> Cells(const ComparisonOutcome& o) {
    return {o.row,
            o.label,
            StatusName(o.status),
            Number(o.c0),
            Number(o.c1),
            Number(o.cd),
            Number(o.cd10),
            Number(o.chiDifference),
            Number(o.scaledDifference),
            Number(o.df),
            Number(o.p),
            Number(o.pUnscaled),
            Number(o.scaledDifference10),
            Number(o.p10),
            o.message};
}

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                quoted += "\\u00";
                quoted += kHex[(c >> 4) & 0xF];
                quoted += kHex[c & 0xF];
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

ModelFields FieldsOf(const CsvRow& row, const std::string& suffix) {
    ModelFields f;
    f.sb = row.Field("sb" + suffix);
    f.chi = row.Field("chi" + suffix);
    f.c = row.Field("c" + suffix);
    f.df = row.Field("df" + suffix);
    f.ll = row.Field("ll" + suffix);
    f.p = row.Field("p" + suffix);
    return f;
}

bool ParseFormat(const std::string& text, OutputFormat& format);

// --format VALUE or --format=VALUE at args[i]; advances i past the value.
// Returns false with a message naming the value and the choices.
bool TakeFormat(const std::vector<std::string>& args, std::size_t& i, bool textAllowed,
                OutputFormat& format, std::string& problem) {
    std::string value;
    if (args[i].starts_with("--format=")) {
        value = args[i].substr(9);
    } else if (i + 1 < args.size()) {
        value = args[++i];
    } else {
        problem = "--format needs a value";
        return false;
    }
    const char* choices = textAllowed ? "text, csv or json" : "csv or json";
    if (!ParseFormat(value, format) || (!textAllowed && format == OutputFormat::Text)) {
        problem = "unknown format '" + value + "': choose " + choices;
        return false;
    }
    return true;
}

bool IsFormatOption(const std::string& arg) {
    return arg == "--format" || arg.starts_with("--format=");
}

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

bool ParseFormat(const std::string& text, OutputFormat& format) {
    if (text == "text") {
        format = OutputFormat::Text;
    } else if (text == "csv") {
        format = OutputFormat::Csv;
    } else if (text == "json") {
        format = OutputFormat::Json;
    } else {
        return false;
    }
    return true;
}

// FORM=a,b,c as the fields of one model.
bool ParseModelArgument(const std::string& argument, ModelFields& fields) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    const std::string form = Lower(argument.substr(0, equals));
    std::vector<std::string> values(1);
    for (char c : argument.substr(equals + 1)) {
        if (c == ',') {
            values.emplace_back();
        } else {
            values.back() += c;
        }
    }
    if (values.size() != 3) {
        return false;
    }
    if (form == "sb") {
        fields.sb = values[0], fields.chi = values[1], fields.df = values[2];
    } else if (form == "sbc") {
        fields.sb = values[0], fields.c = values[1], fields.df = values[2];
    } else if (form == "chic") {
        fields.chi = values[0], fields.c = values[1], fields.df = values[2];
    } else if (form == "ll") {
        fields.ll = values[0], fields.c = values[1], fields.p = values[2];
    } else {
        return false;
    }
    return true;
}

constexpr const char* kCompareUsage =
    "Usage: torquel-cli compare MORE LESS [--c10 X] [--format text|csv|json]\n"
    "  a model is FORM=a,b,c: sb=SB,CHI,DF  sbc=SB,C,DF  chic=CHI,C,DF  ll=LL,C,P\n";

constexpr const char* kBatchUsage =
    "Usage: torquel-cli batch FILE [--chain] [--format csv|json]   (FILE - reads standard "
    "input)\n";

// Writes each outcome, reports each failed row on standard error, and gives
// the exit status: 1 when any row failed.
class OutcomeSink {
public:
    OutcomeSink(OutputFormat format, std::ostream& out, std::ostream& err)
        : writer_(format, out), err_(err) {}
    // False once the output can take no more (main reports why).
    bool Take(const ComparisonOutcome& outcome) {
        writer_.Write(outcome);
        if (outcome.status == ComparisonStatus::Error) {
            err_ << "torquel-cli: " << outcome.message << '\n';
            failed_ = true;
        }
        return writer_.Good();
    }
    int Finish() {
        writer_.Finish();
        return failed_ ? kExitRunTimeError : kExitOk;
    }

private:
    OutcomeWriter writer_;
    std::ostream& err_;
    bool failed_ = false;
};

} // namespace

const std::vector<std::string> kPairColumns = {"label", "sb0",  "chi0", "c0",  "df0", "ll0", "p0",
                                               "sb1",   "chi1", "c1",   "df1", "ll1", "p1",  "c10"};
const std::vector<std::string> kChainColumns = {"label", "sb", "chi", "c", "df", "ll", "p"};

std::optional<std::string> CsvRow::Field(const std::string& column) const {
    for (const auto& [name, value] : cells) {
        if (name == column) {
            return value;
        }
    }
    return std::nullopt;
}

bool CsvTable::Open(std::istream& in, const std::vector<std::string>& known, std::string& problem) {
    in_ = &in;
    const auto header = ReadCsvRecord(in);
    if (!header) {
        problem = "the file is empty; its first line must name the columns";
        return false;
    }
    for (const std::string& cell : *header) {
        std::string name = Lower(cell);
        if (columns_.empty() && name.starts_with("\xEF\xBB\xBF")) {
            name.erase(0, 3); // a byte-order mark before the first column
        }
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            problem = "unknown column '" + cell + "' in the first line";
            return false;
        }
        columns_.push_back(name);
    }
    return true;
}

bool CsvTable::Next(CsvRow& row) {
    while (const auto cells = ReadCsvRecord(*in_)) {
        ++line_;
        if (cells->size() == 1 && Lower(cells->front()).empty()) {
            continue; // a blank line
        }
        row = CsvRow();
        row.number = std::to_string(line_);
        for (std::size_t i = 0; i < cells->size() && i < columns_.size(); ++i) {
            if (!Lower((*cells)[i]).empty()) {
                row.cells.emplace_back(columns_[i], (*cells)[i]);
            }
        }
        if (cells->size() > columns_.size()) {
            row.unreadable = "more cells than the first line names columns";
        }
        return true;
    }
    return false;
}

ComparisonInput PairFromRow(const CsvRow& row) {
    ComparisonInput pair;
    pair.row = row.number;
    pair.label = row.Field("label").value_or("");
    pair.unreadable = row.unreadable;
    pair.more = FieldsOf(row, "0");
    pair.less = FieldsOf(row, "1");
    pair.c10 = row.Field("c10");
    return pair;
}

ChainModel ModelFromRow(const CsvRow& row) {
    ChainModel model;
    model.row = row.number;
    model.label = row.Field("label").value_or("");
    model.unreadable = row.unreadable;
    model.fields = FieldsOf(row, "");
    return model;
}

OutcomeWriter::OutcomeWriter(OutputFormat format, std::ostream& out) : format_(format), out_(out) {
    if (format_ == OutputFormat::Csv) {
        for (std::size_t i = 0; i < std::size(kColumns); ++i) {
            out_ << (i ? "," : "") << kColumns[i];
        }
        out_ << '\n';
    } else if (format_ == OutputFormat::Json) {
        out_ << "[";
    }
}

void OutcomeWriter::Write(const ComparisonOutcome& outcome) {
    const std::size_t columns = std::size(kColumns);
    const std::vector<std::string> cells = Cells(outcome);
    switch (format_) {
    case OutputFormat::Csv:
        for (std::size_t i = 0; i < columns; ++i) {
            out_ << (i ? "," : "") << CsvField(cells[i]);
        }
        out_ << '\n';
        break;
    case OutputFormat::Json:
        out_ << (written_ ? ",\n " : "\n ") << "{";
        for (std::size_t i = 0; i < columns; ++i) {
            const bool text = i <= 2 || i + 1 == columns;
            out_ << (i ? ", " : "") << JsonString(kColumns[i]) << ": "
                 << (text               ? JsonString(cells[i])
                     : cells[i].empty() ? "null"
                                        : cells[i]);
        }
        out_ << "}";
        break;
    case OutputFormat::Text:
        for (std::size_t i = 2; i < columns; ++i) {
            if (!cells[i].empty()) {
                out_ << kColumns[i] << ": " << cells[i] << '\n';
            }
        }
        break;
    }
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

int RunCompareCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ComparisonInput input;
    input.row = "1";
    OutputFormat format = OutputFormat::Text;
    std::vector<std::string> models;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string problem;
        if (IsHelp(args[i])) {
            out << kCompareUsage;
            return kExitOk;
        } else if (args[i] == "--c10" && i + 1 < args.size()) {
            input.c10 = args[++i];
        } else if (IsFormatOption(args[i])) {
            if (!TakeFormat(args, i, true, format, problem)) {
                err << "torquel-cli compare: " << problem << '\n' << kCompareUsage;
                return kExitRejected;
            }
        } else if (args[i].starts_with("--")) {
            err << "torquel-cli compare: unknown option or missing value: " << args[i] << '\n'
                << kCompareUsage;
            return kExitRejected;
        } else {
            models.push_back(args[i]);
        }
    }
    if (models.size() != 2 || !ParseModelArgument(models[0], input.more) ||
        !ParseModelArgument(models[1], input.less)) {
        err << kCompareUsage;
        return kExitRejected;
    }
    OutcomeSink sink(format, out, err);
    sink.Take(Compare(input));
    return sink.Finish();
}

int RunBatchCommand(const std::vector<std::string>& args, std::istream& standardInput,
                    std::ostream& out, std::ostream& err) {
    OutputFormat format = OutputFormat::Csv;
    bool chain = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string problem;
        if (IsHelp(args[i])) {
            out << kBatchUsage;
            return kExitOk;
        } else if (args[i] == "--chain") {
            chain = true;
        } else if (IsFormatOption(args[i])) {
            if (!TakeFormat(args, i, false, format, problem)) {
                err << "torquel-cli batch: " << problem << '\n' << kBatchUsage;
                return kExitRejected;
            }
        } else if (args[i].starts_with("--")) {
            err << "torquel-cli batch: unknown option or missing value: " << args[i] << '\n'
                << kBatchUsage;
            return kExitRejected;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 1) {
        err << kBatchUsage;
        return kExitRejected;
    }
    std::ifstream file;
    if (files[0] != "-") {
        file.open(files[0], std::ios::binary);
        if (!file) {
            err << "torquel-cli batch: cannot read " << files[0] << '\n';
            return kExitRejected;
        }
    }
    std::istream& in = files[0] == "-" ? standardInput : file;
    CsvTable table;
    std::string problem;
    if (!table.Open(in, chain ? kChainColumns : kPairColumns, problem)) {
        err << "torquel-cli batch: " << problem << '\n';
        return kExitRejected;
    }
    OutcomeSink sink(format, out, err);
    CsvRow row;
    if (chain) {
        std::vector<ChainModel> models;
        while (table.Next(row)) {
            models.push_back(ModelFromRow(row));
        }
        for (const ComparisonOutcome& outcome : CompareChain(models)) {
            sink.Take(outcome);
        }
    } else {
        // Row by row, so a file of any length runs in constant memory.
        while (table.Next(row) && sink.Take(Compare(PairFromRow(row)))) {
        }
    }
    return sink.Finish();
}

} // namespace torquel
