// Comma-separated values: one record a line, fields optionally in double
// quotes (a doubled quote inside stands for one), blanks around fields kept.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace torquel {

// Reads the next record; a quoted field may run over line ends. Empty when
// the stream has ended. A CR before the line feed is dropped.
std::optional<std::vector<std::string>> ReadCsvRecord(std::istream& in);

// A field quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

} // namespace torquel
