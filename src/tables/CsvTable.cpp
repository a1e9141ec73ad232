#include "tables/CsvTable.h"

#include "text/Blanks.h"
#include "text/ShownText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <ios>
#include <system_error>

namespace torquel {

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;
// Bytes past the data read that the buffer always has: a line is scanned
// eight bytes at a time, up to seven past its end (SplitPlain).
constexpr std::size_t kSlack = 8;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// "longer than 1 MiB": what a line past kLongestCsvLine is.
std::string TooLong() {
    return "longer than " + std::to_string(kLongestCsvLine >> 20) + " MiB";
}

// The bytes of `word` equal to `c`, each marked by its top bit, every mark
// exact: a byte's low seven bits plus 0x7F carry into its top bit unless
// they are all 0, and never into the next byte.
std::uint64_t BytesExactlyEqual(std::uint64_t word, char c) {
    constexpr std::uint64_t kOnes = 0x0101'0101'0101'0101;
    constexpr std::uint64_t kLows = 0x7F7F'7F7F'7F7F'7F7F;
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
    return ~(((x & kLows) + kLows) | x) & ~kLows;
}

} // namespace

CsvTable::CsvTable(std::istream& in, std::vector<std::string> known)
    : in_(in), known_(std::move(known)), buffer_(kBlock + kSlack) {}

bool CsvTable::ReadLine(std::string_view& line, bool& tooLong) {
    tooLong = false;
    std::size_t scanned = begin_; // buffer_[begin_, scanned) holds no line feed
    while (true) {
        const char* data = buffer_.data();
        const auto* feed =
            static_cast<const char*>(std::memchr(data + scanned, '\n', end_ - scanned));
        if (feed != nullptr || (ended_ && (end_ > begin_ || tooLong))) {
            const std::size_t stop = feed != nullptr ? static_cast<std::size_t>(feed - data) : end_;
            cutOff_ = feed == nullptr && !readError_.empty();
            // A block read may bring a longer line's end in before the check below.
            tooLong = tooLong || stop - begin_ > kLongestCsvLine;
            line = tooLong ? std::string_view() : std::string_view(data + begin_, stop - begin_);
            begin_ = feed != nullptr ? stop + 1 : stop;
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            ++line_;
            return true;
        }
        if (ended_) {
            return false;
        }
        if (end_ - begin_ > kLongestCsvLine) {
            tooLong = true; // the rest of this line is skipped, not kept
        }
        if (tooLong) {
            begin_ = end_ = scanned = 0;
        } else if (begin_ > 0) { // keep the unfinished line at the front
            std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
            scanned = end_;
        } else {
            scanned = end_;
        }
        if (buffer_.size() - end_ < kBlock + kSlack) {
            buffer_.resize(buffer_.size() * 2);
        }
        end_ += ReadBlock(buffer_.data() + end_, buffer_.size() - end_ - kSlack);
        ended_ = ended_ || !readError_.empty();
    }
}

// A read error ends the reading; its reason is kept. The stream's own buffer
// throws with the system's error code (the standard library's file buffer
// does), which the stream passes on while it is asked to.
std::size_t CsvTable::ReadBlock(char* into, std::size_t size) {
    const std::ios_base::iostate mask = in_.exceptions();
    std::size_t got = 0;
    try {
        in_.exceptions(std::ios_base::badbit);
        in_.read(into, static_cast<std::streamsize>(size));
        got = static_cast<std::size_t>(in_.gcount());
        ended_ = got == 0;
    } catch (const std::ios_base::failure& failure) {
        got = static_cast<std::size_t>(in_.gcount());
        readError_ =
            failure.code() == std::io_errc::stream ? "the read failed" : failure.code().message();
    } catch (const std::exception&) {
        got = static_cast<std::size_t>(in_.gcount());
        readError_ = "the read failed";
    }
    in_.clear(in_.rdstate() & ~std::ios_base::badbit); // before the caller's mask returns
    in_.exceptions(mask);
    return got;
}

bool CsvTable::ReadFailed() const {
    return !readError_.empty();
}

// The quoted field that opens at line[start]: its text (doubled quotes made
// single, kept in unquoted_) and the position after its closing quote; or
// nothing when the line does not close it.
std::optional<std::string_view> CsvTable::QuotedField(std::string_view line, std::size_t start,
                                                      std::size_t& after) {
    bool doubled = false;
    std::size_t j = start + 1;
    while (j < line.size() && !(line[j] == '"' && (j + 1 == line.size() || line[j + 1] != '"'))) {
        doubled = doubled || line[j] == '"';
        j += line[j] == '"' ? 2 : 1;
    }
    if (j >= line.size()) {
        return std::nullopt;
    }
    after = j + 1;
    const std::string_view inside = line.substr(start + 1, j - start - 1);
    if (!doubled) {
        return inside;
    }
    std::string text;
    for (std::size_t k = 0; k < inside.size(); ++k) {
        text += inside[k];
        k += inside[k] == '"' ? 1 : 0;
    }
    unquoted_.push_back(std::move(text));
    return unquoted_.back();
}

// The field that starts at line[i] (after the line's start or a comma);
// advances i to the comma after it or the line's end. A Refusal for a bad
// quote.
void CsvTable::NextField(std::string_view line, std::size_t& i) {
    // The field as a refusal names it (made only then).
    const auto field = [&] { return "field " + std::to_string(fields_.size() + 1); };
    std::size_t start = i;
    while (start < line.size() && IsBlank(line[start])) {
        ++start;
    }
    if (start < line.size() && line[start] == '"') {
        const std::optional<std::string_view> inside = QuotedField(line, start, i);
        if (!inside) {
            openQuote_ = true;
            throw Refusal(field() + " opens a quote that the line does not close (each record "
                                    "stands on one line, a quoted cell too)");
        }
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        if (i < line.size() && line[i] != ',') {
            throw Refusal(field() + " has text after its closing quote");
        }
        fields_.push_back(*inside);
        return;
    }
    // Only a line with a quote comes here (SplitPlain takes the others).
    const std::size_t stop = std::min(line.find(',', i), line.size());
    const std::string_view value = line.substr(i, stop - i);
    if (value.find('"') != std::string_view::npos) {
        throw Refusal(field() + " has a quote inside an unquoted value");
    }
    fields_.push_back(value);
    i = stop;
}

// A line without quotes: its fields lie between its commas, found eight
// bytes at a time (the line lies in the buffer with kSlack readable bytes
// past its end, which are left out). False, with no fields, for a line with
// a quote.
bool CsvTable::SplitPlain(std::string_view line) {
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    std::size_t start = 0;
    for (std::size_t at = 0; at < line.size(); at += kWord) {
        std::uint64_t word = 0;
        std::memcpy(&word, line.data() + at, kWord);
        const std::size_t left = line.size() - at;
        const std::uint64_t inLine =
            left >= kWord ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * left)) - 1;
        if ((BytesExactlyEqual(word, '"') & inLine) != 0) {
            fields_.clear();
            return false;
        }
        for (std::uint64_t commas = BytesExactlyEqual(word, ',') & inLine; commas != 0;
             commas &= commas - 1) {
            const std::size_t comma = at + static_cast<std::size_t>(std::countr_zero(commas) / 8);
            fields_.emplace_back(line.data() + start, comma - start);
            start = comma + 1;
        }
    }
    fields_.emplace_back(line.data() + start, line.size() - start);
    return true;
}

void CsvTable::Split(std::string_view line) {
    fields_.clear();
    if (SplitPlain(line)) {
        return;
    }
    std::size_t i = 0;
    while (true) {
        NextField(line, i);
        if (i >= line.size()) {
            return;
        }
        ++i; // the comma
        if (i == line.size()) {
            fields_.emplace_back(); // a last, empty field
            return;
        }
    }
}

void CsvTable::Open() {
    std::string_view line;
    bool tooLong = false;
    if (!ReadLine(line, tooLong) || cutOff_) {
        throw Refusal(readError_.empty() ? "the file is empty; its first line must name the columns"
                                         : "the file could not be read: " + readError_);
    }
    if (tooLong) {
        throw Refusal("the first line is " + TooLong());
    }
    if (line.starts_with(kByteOrderMark)) {
        line.remove_prefix(kByteOrderMark.size());
    }
    try {
        Split(line);
    } catch (const Refusal& badQuote) {
        throw Refusal("the first line: " + badQuote.Why());
    }
    std::size_t named = fields_.size();
    while (named > 0 && IsBlankOnly(fields_[named - 1])) {
        --named; // trailing commas
    }
    for (std::size_t i = 0; i < named; ++i) {
        const std::string name = AsciiLower(TrimBlanks(fields_[i]));
        const auto found = std::find(known_.begin(), known_.end(), name);
        if (name.empty()) {
            throw Refusal("column " + std::to_string(i + 1) + " of the first line has no name");
        }
        if (found == known_.end()) {
            throw Refusal("unknown column " + Quoted(fields_[i]) + " in the first line");
        }
        const auto column = static_cast<std::size_t>(found - known_.begin());
        if (std::find(columnOf_.begin(), columnOf_.end(), column) != columnOf_.end()) {
            throw Refusal("column '" + name + "' is named twice in the first line");
        }
        columnOf_.push_back(column);
    }
}

bool CsvTable::Next(CsvRow& row) {
    std::string_view line;
    bool tooLong = false;
    while (ReadLine(line, tooLong)) {
        unquoted_.clear();
        row.line = line_;
        row.cells.assign(known_.size(), std::string_view());
        row.problem.reset();
        if (tooLong) {
            row.problem = Refusal("the line is " + TooLong());
            return true;
        }
        if (cutOff_) {
            row.problem = Refusal("the line could not be read whole: " + readError_);
            return true;
        }
        // The line after one that left a quote open, closing it (an odd
        // number of quotes): the rest of a cell with a line break in it,
        // refused with its first line, not a row of its own.
        const bool rest =
            openQuote_ && !tooLong && std::count(line.begin(), line.end(), '"') % 2 == 1;
        openQuote_ = false;
        if (rest) {
            continue;
        }
        try {
            Split(line);
        } catch (const Refusal& badQuote) {
            row.problem = badQuote;
            return true;
        }
        bool blank = true;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const bool empty = IsBlankOnly(fields_[i]);
            blank = blank && empty;
            if (i < columnOf_.size()) {
                row.cells[columnOf_[i]] = empty ? std::string_view() : fields_[i];
            } else if (!empty && !row.problem) {
                row.problem = Refusal("more cells than the first line names columns");
            }
        }
        if (!blank) {
            return true;
        }
    }
    return false;
}

} // namespace torquel
