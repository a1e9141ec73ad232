// The CSV files of torquel-cli batch: a first line that names the columns,
// then one record a line. Fields may be quoted ("a, b"; a doubled quote inside
// stands for one) but never run over a line end (a cell with one line break
// inside its quotes is one error row, the line that closes it skipped);
// blanks around fields are kept, and a cell of blanks only counts as absent.
// Read in large blocks, each row's cells as views into the current line.
#pragma once

#include "text/Refusal.h"

#include <cstdint>
#include <deque>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torquel {

// The longest line a file may hold; a longer one is an error row.
inline constexpr std::size_t kLongestCsvLine = std::size_t{1} << 20;

struct CsvRow {
    std::uint64_t line = 0; // physical line number; the first line is 1
    // The cells by the position of their column in the known columns; an
    // absent column or a cell of blanks only is empty.
    std::vector<std::string_view> cells;
    std::optional<Refusal> problem; // why the row cannot be read, if it cannot

    // The cell of known column `column` holds more than blanks.
    bool Holds(std::size_t column) const { return column < cells.size() && !cells[column].empty(); }
    // That cell, when it holds more than blanks.
    std::optional<std::string_view> Field(std::size_t column) const {
        return Holds(column) ? std::optional<std::string_view>(cells[column]) : std::nullopt;
    }
};

class CsvTable {
public:
    // `known` lists the column names the file may use (in lower case).
    CsvTable(std::istream& in, std::vector<std::string> known);

    // Reads the first line; a Refusal says why it cannot be used: an empty
    // or unreadable file, an unknown, nameless or repeated column, a bad
    // quote. Blank names at the end of the line (a spreadsheet's trailing
    // commas) are allowed.
    void Open();

    // The next row that holds more than blanks; false at the end. Its views
    // stay valid until the next call. A row with a bad quote, more cells than
    // the first line names, a line over kLongestCsvLine or a line cut off by a
    // read error has `problem` set, and reading goes on at the next line.
    bool Next(CsvRow& row);

    // The file could not be read to its end (an I/O error, a directory);
    // ReadError() says why, in the system's words.
    bool ReadFailed() const;
    const std::string& ReadError() const { return readError_; }

    // The line numbers counted so far.
    std::uint64_t Lines() const { return line_; }

private:
    // The next physical line without its line end; false at the end. A line
    // over the limit is skipped up to its end and `tooLong` set.
    bool ReadLine(std::string_view& line, bool& tooLong);
    // Splits a line into fields_; a Refusal for a bad quote.
    void Split(std::string_view line);
    bool SplitPlain(std::string_view line);
    void NextField(std::string_view line, std::size_t& i);
    std::optional<std::string_view> QuotedField(std::string_view line, std::size_t start,
                                                std::size_t& after);
    // Reads up to `size` bytes; sets ended_ at the end and readError_ on a failure.
    std::size_t ReadBlock(char* into, std::size_t size);

    std::istream& in_;
    std::vector<std::string> known_;
    std::vector<std::size_t> columnOf_; // header position -> known column
    std::vector<char> buffer_;
    std::size_t begin_ = 0; // unread data in buffer_[begin_, end_)
    std::size_t end_ = 0;
    bool ended_ = false;
    std::string readError_; // why the reading stopped early, if it did
    bool cutOff_ = false;   // the last line read ended at a read error, not a line feed
    std::uint64_t line_ = 0;
    std::vector<std::string_view> fields_;
    std::deque<std::string> unquoted_; // fields that held doubled quotes
    bool openQuote_ = false;           // the last line left a quoted field open
};

} // namespace torquel
