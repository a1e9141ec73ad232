#include "outputs/OutputLines.h"

#include "runtime/Characters.h"
#include "text/Blanks.h"

#include <algorithm>
#include <cstring>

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
    // Only the prefix and its one blank go, so '##   Value' keeps two blanks of indentation, which
    // readers may need to tell a value from a heading. '### x' or '##x' is no prefix, and such a
    // line is returned whole.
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

// Where the line from `start` ends: its first LF or CR, or the text's end
// (each found by memchr, which reads many bytes a step).
std::size_t LineEndAt(std::string_view text, std::size_t start) {
    const char* const from = text.data() + start;
    const std::size_t rest = text.size() - start;
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', rest));
    const std::size_t line = lf != nullptr ? static_cast<std::size_t>(lf - from) : rest;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', line));
    return start + (cr != nullptr ? static_cast<std::size_t>(cr - from) : line);
}

} // namespace

std::vector<OutputLine> SplitOutputLines(std::string_view text) {
    // The lines as they stand, in one index over the text (no list of them
    // besides), then each made what the readers read of it.
    std::vector<OutputLine> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::uint32_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = LineEndAt(text, start);
        lines.push_back({text.substr(start, end - start), ++number});
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
            ++start;
        }
    }
    // A Markdown document (one with a fenced block) is read from its blocks
    // alone, never from its prose; a fence ends a block as a blank line does.
    const bool markdown = std::any_of(lines.begin(), lines.end(),
                                      [](const OutputLine& l) { return IsFence(l.text); });
    bool inFence = false;
    for (OutputLine& line : lines) {
        const bool fence = markdown && IsFence(line.text);
        const bool shown = !markdown || fence || ShowsOutput(line.text, inFence);
        inFence = inFence != fence;
        line.text = shown ? WithoutKnittedPrefix(line.text) : std::string_view();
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

// The check after the key keeps 'Estimators' from matching 'Estimator'.
bool StartsWithWord(std::string_view line, std::string_view key) {
    return line.starts_with(key) && (line.size() == key.size() || IsBlank(line[key.size()]));
}

std::string_view After(std::string_view line, std::string_view key) {
    return line.starts_with(key) ? TrimBlanks(line.substr(key.size())) : std::string_view();
}

// Takes '-.5' and '12.', but not '1e5', '1,000', '12.3*' or a lone sign or point, since at least
// one digit is required.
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
