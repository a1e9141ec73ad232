#include "outputs/OutputLines.h"

#include "runtime/Characters.h"
#include "runtime/LineEnds.h"
#include "text/Blanks.h"

namespace torquel {

namespace {

// A knitted document's prefix of printed output: "## " or "#> " (alone on
// an empty line: "##" or "#>"), also behind a Markdown code block's
// indentation ("    #> lavaan ...").
std::string_view WithoutKnittedPrefix(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    const std::string_view rest = line.substr(at);
    if (rest.size() >= 2 && rest[0] == '#' && (rest[1] == '#' || rest[1] == '>')) {
        if (rest.size() == 2) {
            return {};
        }
        if (rest[2] == ' ') {
            return rest.substr(3);
        }
    }
    return line;
}

} // namespace

std::vector<OutputLine> SplitOutputLines(std::string_view text) {
    const std::vector<std::string_view> texts = TextLines(text);
    std::vector<OutputLine> lines;
    lines.reserve(texts.size());
    for (const std::string_view line : texts) {
        lines.push_back({WithoutKnittedPrefix(line), lines.size() + 1});
    }
    const bool ended = text.empty() || text.back() == '\n' || text.back() == '\r';
    if (!ended && !lines.empty()) {
        lines.back().end = LineEnd::TextEnds;
        if (TrimBlanks(lines.back().text).empty()) {
            lines.pop_back();
        }
    }
    return lines;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

bool StartsWithWord(std::string_view line, std::string_view key) {
    return line.starts_with(key) && (line.size() == key.size() || IsBlank(line[key.size()]));
}

std::string_view After(std::string_view line, std::string_view key) {
    return line.starts_with(key) ? TrimBlanks(line.substr(key.size())) : std::string_view();
}

bool IsPrintedNumber(std::string_view word) {
    std::size_t i = (!word.empty() && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < word.size(); ++i) {
        if (IsAsciiDigit(word[i])) {
            ++digits;
        } else if (word[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits > 0;
}

} // namespace torquel
