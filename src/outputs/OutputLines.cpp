#include "outputs/OutputLines.h"

#include "runtime/Characters.h"
#include "runtime/LineEnds.h"
#include "text/Blanks.h"

#include <algorithm>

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

// A Markdown code fence: ``` or ~~~ after at most three blanks.
bool IsFence(std::string_view line) {
    const std::size_t at = line.find_first_not_of(' ');
    return at != std::string_view::npos && at <= 3 &&
           (line.substr(at).starts_with("```") || line.substr(at).starts_with("~~~"));
}

// A line of a Markdown document that shows a program's output: inside a
// fenced block, in an indented one (four blanks or a tab), or knitted with
// its prefix. The rest is prose, which states numbers in sentences.
bool ShowsOutput(std::string_view line, bool inFence) {
    return inFence || line.starts_with("    ") || line.starts_with('\t') ||
           WithoutKnittedPrefix(line).size() != line.size();
}

} // namespace

std::vector<OutputLine> SplitOutputLines(std::string_view text) {
    const std::vector<std::string_view> texts = TextLines(text);
    // A Markdown document (one with a fenced block) is read from its blocks
    // alone, never from its prose; a fence ends a block as a blank line does.
    const bool markdown = std::any_of(texts.begin(), texts.end(), IsFence);
    bool inFence = false;
    std::vector<OutputLine> lines;
    lines.reserve(texts.size());
    for (const std::string_view line : texts) {
        const bool fence = markdown && IsFence(line);
        const bool shown = !markdown || fence || ShowsOutput(line, inFence);
        inFence = inFence != fence;
        lines.push_back(
            {shown ? WithoutKnittedPrefix(line) : std::string_view(), lines.size() + 1});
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
