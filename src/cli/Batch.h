// The research commands of torquel-cli: one comparison in any input form, and
// many from a CSV file, as independent pairs or as a chain of models.
#pragma once

#include "cli/Comparison.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torquel {

enum class OutputFormat { Text, Csv, Json };

// torquel-cli compare MORE LESS [--c10 X] [--format text|csv|json], where a
// model is FORM=a,b,c: sb=SB,CHI,DF | sbc=SB,C,DF | chic=CHI,C,DF | ll=LL,C,P.
int RunCompareCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// torquel-cli batch FILE [--chain] [--format csv|json]; FILE "-" is standard input.
int RunBatchCommand(const std::vector<std::string>& args, std::istream& standardInput,
                    std::ostream& out, std::ostream& err);

// The columns of a pairs file and of a chain file.
extern const std::vector<std::string> kPairColumns;
extern const std::vector<std::string> kChainColumns;

// One data row of a CSV file: its line number and its non-empty cells by column.
struct CsvRow {
    std::string number;
    std::vector<std::pair<std::string, std::string>> cells;
    std::string unreadable;
    std::optional<std::string> Field(const std::string& column) const;
};

// Reads a CSV file whose first line names the columns, row by row.
class CsvTable {
public:
    // False with a message for a header it cannot use.
    bool Open(std::istream& in, const std::vector<std::string>& known, std::string& problem);
    bool Next(CsvRow& row);

private:
    std::istream* in_ = nullptr;
    std::vector<std::string> columns_;
    int line_ = 1;
};

ComparisonInput PairFromRow(const CsvRow& row);
ChainModel ModelFromRow(const CsvRow& row);

// Writes outcomes one at a time: a header, the rows, a closing.
class OutcomeWriter {
public:
    OutcomeWriter(OutputFormat format, std::ostream& out);
    void Write(const ComparisonOutcome& outcome);
    void Finish();
    // The output has taken everything so far.
    bool Good() const;

private:
    OutputFormat format_;
    std::ostream& out_;
    std::size_t written_ = 0;
};

} // namespace torquel
