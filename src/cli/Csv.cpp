/*
 * Reads CSV records character by character, with a quoted state that carries over line ends, and
 * quotes fields on writing so that the reader gets them back unchanged.
 */
#include "cli/Csv.h"

namespace torquel {

std::optional<std::vector<std::string>> ReadCsvRecord(std::istream& in) {
    std::string line;
    if (!std::getline(in, line)) {
        return std::nullopt;
    }
    std::vector<std::string> fields(1);
    bool quoted = false;
    while (true) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted) {
                // Inside quotes a doubled quote adds one and skips its twin, so "a ""b""",c gives
                // the fields a "b" and c.
                if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                    fields.back() += '"';
                    ++i;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    fields.back() += c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                fields.emplace_back();
            } else if (c == '\r' && i + 1 == line.size()) {
                // the CR of a CR LF line end
            } else {
                fields.back() += c;
            }
        }
        // An open quote continues the record on the next line, and the line break that getline
        // removed is put back. If the stream ends first, the record is returned as far as it was
        // read.
        if (!quoted || !std::getline(in, line)) {
            break;
        }
        fields.back() += '\n';
    }
    return fields;
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

} // namespace torquel
