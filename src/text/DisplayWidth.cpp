#include "text/DisplayWidth.h"

#include "text/ShownText.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace torquel {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

struct Range {
    char32_t first;
    char32_t last;
};

// Characters two columns wide (East Asian Wide and Fullwidth, and the emoji
// blocks that terminals draw wide).
constexpr std::array<Range, 11> kWide = {{{0x1100, 0x115F},
                                          {0x2E80, 0x303E},
                                          {0x3041, 0xA4CF},
                                          {0xAC00, 0xD7A3},
                                          {0xF900, 0xFAFF},
                                          {0xFE30, 0xFE4F},
                                          {0xFF00, 0xFF60},
                                          {0xFFE0, 0xFFE6},
                                          {0x1F300, 0x1F64F},
                                          {0x1F900, 0x1F9FF},
                                          {0x20000, 0x3FFFD}}};

// Characters that take no column of their own: combining marks, zero-width
// spaces and joiners, variation selectors.
constexpr std::array<Range, 7> kZeroWidth = {{{0x0300, 0x036F},
                                              {0x1AB0, 0x1AFF},
                                              {0x1DC0, 0x1DFF},
                                              {0x200B, 0x200F},
                                              {0x20D0, 0x20FF},
                                              {0xFE00, 0xFE0F},
                                              {0xFE20, 0xFE2F}}};

template <std::size_t N> bool In(char32_t c, const std::array<Range, N>& ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// One character of the text: its bytes and its columns.
struct Character {
    std::size_t bytes = 1;
    std::size_t columns = 1;
};

Character CharacterAt(std::string_view text, std::size_t i) {
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length <= 1) {
        return {1, 1};
    }
    char32_t c = static_cast<unsigned char>(text[i]) & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    return {length, In(c, kZeroWidth) ? 0u : In(c, kWide) ? 2u : 1u};
}

// The characters of the text in order.
std::vector<Character> Characters(std::string_view text) {
    std::vector<Character> characters;
    for (std::size_t i = 0; i < text.size();) {
        characters.push_back(CharacterAt(text, i));
        i += characters.back().bytes;
    }
    return characters;
}

// The longest start of the text within `columns`.
std::string Head(std::string_view text, std::size_t columns) {
    std::size_t bytes = 0, used = 0;
    for (const Character& c : Characters(text)) {
        if (used + c.columns > columns) {
            break;
        }
        used += c.columns, bytes += c.bytes;
    }
    return std::string(text.substr(0, bytes));
}

// The longest end of the text within `columns`.
std::string Tail(std::string_view text, std::size_t columns) {
    const std::vector<Character> characters = Characters(text);
    std::size_t bytes = 0, used = 0;
    for (auto c = characters.rbegin(); c != characters.rend(); ++c) {
        if (used + c->columns > columns) {
            break;
        }
        used += c->columns, bytes += c->bytes;
    }
    return std::string(text.substr(text.size() - bytes));
}

// Characters kept before the first one in which a name differs from the
// others, where its middle is shown.
constexpr std::size_t kContext = 3;

// The part of the text that starts a few characters before the byte
// `differs` (where it first differs from another name), with an ellipsis on
// each side that is cut.
std::string AroundDifference(const std::string& text, std::size_t differs, std::size_t width) {
    std::size_t start = std::min(differs, text.size());
    for (std::size_t kept = 0; start > 0 && kept <= kContext; --start) {
        kept += (static_cast<unsigned char>(text[start - 1]) & 0xC0) != 0x80 ? 1 : 0;
        if (kept > kContext) {
            break;
        }
    }
    const std::string lead = start > 0 ? std::string(kEllipsis) : "";
    const std::size_t room = width - (start > 0 ? 1 : 0);
    const std::string_view rest = std::string_view(text).substr(start);
    if (DisplayWidth(rest) <= room) {
        return lead + std::string(rest);
    }
    return lead + Head(rest, room - 1) + std::string(kEllipsis);
}

enum class Cut { End, Start, Around };

// The name shortened to `width` columns; `differs`, the byte where it first
// differs from the other names.
std::string Shortened(const std::string& text, std::size_t width, Cut cut, std::size_t differs) {
    if (DisplayWidth(text) <= width || width < 2) {
        return text;
    }
    const std::size_t room = width - 1; // the ellipsis takes one column
    switch (cut) {
    case Cut::End:
        return Head(text, room) + std::string(kEllipsis);
    case Cut::Start:
        return std::string(kEllipsis) + Tail(text, room);
    case Cut::Around:
        break;
    }
    return AroundDifference(text, differs, width);
}

// Where each name first differs from the nearest other one: the longest
// start that it shares with another.
std::vector<std::size_t> FirstDifferences(const std::vector<std::string>& names) {
    std::vector<std::size_t> differs(names.size(), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = 0; j < names.size(); ++j) {
            if (i != j && names[i] != names[j]) {
                const auto at = std::mismatch(names[i].begin(), names[i].end(), names[j].begin(),
                                              names[j].end());
                differs[i] =
                    std::max(differs[i], static_cast<std::size_t>(at.first - names[i].begin()));
            }
        }
    }
    return differs;
}

} // namespace

std::size_t DisplayWidth(std::string_view text) {
    std::size_t columns = 0;
    for (const Character& c : Characters(text)) {
        columns += c.columns;
    }
    return columns;
}

std::string PaddedToWidth(std::string text, std::size_t width) {
    const std::size_t columns = DisplayWidth(text);
    if (columns < width) {
        text.append(width - columns, ' ');
    }
    return text;
}

std::vector<std::string> DistinctShortNames(const std::vector<std::string>& names,
                                            std::size_t width) {
    std::vector<std::string> shown;
    for (const std::string& name : names) {
        shown.push_back(ShownText(name, kWholeText));
    }
    const std::set<std::string> distinct(shown.begin(), shown.end());
    const std::vector<std::size_t> differs = FirstDifferences(shown);
    std::vector<std::string> cut;
    for (const Cut way : {Cut::End, Cut::Start, Cut::Around}) {
        cut.clear();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            cut.push_back(Shortened(shown[i], width, way, differs[i]));
        }
        if (std::set<std::string>(cut.begin(), cut.end()).size() == distinct.size()) {
            break;
        }
    }
    return cut;
}

namespace {

// Columns more than its line's own that a broken line's rest is indented:
// more than the two a report's next level is indented, so that the rest of
// a line is never taken for a line below it.
constexpr std::size_t kHangingIndent = 4;

std::size_t LeadingBlanks(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? line.size() : first;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// A line may break at the blank at `at`, except inside what reads as one:
// an equation ("p = .363") and a page ("p. 501").
bool BreaksAt(std::string_view text, std::size_t at) {
    const std::string_view before = text.substr(0, at);
    const bool equation = before.ends_with(" =") || text.substr(at).starts_with(" =");
    const bool page = before == "p." || before.ends_with(" p.") || before.ends_with("(p.");
    return !equation && !page;
}

// The bytes of `rest` that go on a line of `room` columns: up to its last
// blank within them (past the first `kept` bytes) where it may break, else
// as many characters as fit, at least one.
std::size_t PieceBytes(std::string_view rest, std::size_t room, std::size_t kept) {
    const std::size_t fits = Head(rest, room).size();
    for (std::size_t blank = rest.rfind(' ', fits); blank != std::string_view::npos && blank > kept;
         blank = rest.rfind(' ', blank - 1)) {
        if (BreaksAt(rest, blank)) {
            return blank;
        }
    }
    return fits > 0 ? fits : CharacterAt(rest, 0).bytes;
}

void AppendWrapped(std::string& out, std::string_view line, std::size_t columns) {
    const std::size_t indent = std::min(LeadingBlanks(line) + kHangingIndent, columns - 1);
    std::string_view rest = line;
    std::size_t prefix = 0; // the first piece keeps the line's own blanks
    // Each piece takes at least one byte of the rest.
    for (std::size_t pieces = 0; pieces <= line.size(); ++pieces) {
        const std::size_t room = columns - prefix;
        if (DisplayWidth(rest) <= room) {
            out.append(prefix, ' ').append(rest).push_back('\n');
            return;
        }
        const std::size_t bytes = PieceBytes(rest, room, prefix == 0 ? LeadingBlanks(rest) : 0);
        out.append(prefix, ' ').append(WithoutTrailingBlanks(rest.substr(0, bytes)));
        out.push_back('\n');
        rest.remove_prefix(bytes);
        rest.remove_prefix(std::min(LeadingBlanks(rest), rest.size()));
        prefix = indent;
        if (rest.empty()) {
            return;
        }
    }
}

} // namespace

std::string WrappedToWidth(std::string_view text, std::size_t columns) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (columns < 2 || DisplayWidth(line) <= columns) {
            out.append(line).push_back('\n');
        } else {
            AppendWrapped(out, line, columns);
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return out;
}

} // namespace torquel
