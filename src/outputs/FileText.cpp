#include "outputs/FileText.h"

#include "runtime/Characters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace torquel {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
constexpr std::string_view kSmclMark = "{smcl}";
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 code units (after the mark) as UTF-8; a lone surrogate or an odd
// last byte becomes U+FFFD.
std::string FromUtf16(std::string_view bytes, bool big) {
    std::string out;
    out.reserve(bytes.size() / 2);
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint16_t>(big ? (a << 8) | b : (b << 8) | a);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : char32_t(u));
    }
    if (i < bytes.size()) {
        AppendUtf8(out, kReplacement);
    }
    return out;
}

// A SMCL directive's text: a box character for {c |} and {c +}, dashes for
// {hline N}, blanks for {space N} and {col N} (one at least), nothing for
// the others ({txt}, {res}, {com}, {err}, {...}).
std::string SmclDirective(std::string_view directive, std::size_t column) {
    const auto count = [&](std::string_view name) -> std::size_t {
        std::size_t n = 0;
        for (const char c : directive.substr(name.size())) {
            if (c >= '0' && c <= '9') {
                n = std::min<std::size_t>(n * 10 + (c - '0'), 1000);
            }
        }
        return n;
    };
    if (directive == "c |" || directive == "c +" || directive == "c -") {
        return std::string(1, directive[2]);
    }
    if (directive.starts_with("hline")) {
        return std::string(std::max<std::size_t>(count("hline"), 1), '-');
    }
    if (directive.starts_with("space")) {
        return std::string(std::max<std::size_t>(count("space"), 1), ' ');
    }
    if (directive.starts_with("col")) {
        const std::size_t to = count("col");
        return std::string(to > column + 1 ? to - column - 1 : 1, ' ');
    }
    return {};
}

// A SMCL log as text: each line without its directives, "{{" and "}}" as
// the braces they stand for.
std::string FromSmcl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' && i + 1 < text.size() && text[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '{') {
            const std::size_t end = text.find('}', i);
            const std::size_t lineEnd = text.find_first_of("\r\n", i);
            if (end == std::string_view::npos || end > lineEnd) {
                out += c;
                continue;
            }
            out += SmclDirective(text.substr(i + 1, end - i - 1), out.size() - lineStart);
            i = end;
        } else if (c == '}' && i + 1 < text.size() && text[i + 1] == '}') {
            out += '}';
            ++i;
        } else {
            out += c;
            if (c == '\n' || c == '\r') {
                lineStart = out.size();
            }
        }
    }
    return out;
}

// An HTML page (a knitted html_document, a bookdown or pkgdown page): its
// first markup names it so.
bool IsHtml(std::string_view text) {
    constexpr std::size_t kLooked = 1024;
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || text[start] != '<') {
        return false;
    }
    const std::string head = AsciiLower(text.substr(start, kLooked));
    return head.starts_with("<!doctype html") || head.starts_with("<html") ||
           head.find("<html") != std::string::npos;
}

// The character an HTML entity stands for ("&gt;", "&#39;", "&#x3C;"), and
// the entity's length; none for text that is no entity the pages use.
std::optional<std::pair<char32_t, std::size_t>> Entity(std::string_view text) {
    constexpr std::size_t kLongest = 10;
    const std::size_t end = text.substr(0, kLongest).find(';');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view name = text.substr(1, end - 1);
    constexpr std::array<std::pair<std::string_view, char32_t>, 6> kNamed = {
        {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}}};
    for (const auto& [known, c] : kNamed) {
        if (name == known) {
            return std::pair{c, end + 1};
        }
    }
    if (name.size() < 2 || name[0] != '#') {
        return std::nullopt;
    }
    const bool hex = name[1] == 'x' || name[1] == 'X';
    char32_t code = 0;
    for (const char c : name.substr(hex ? 2 : 1)) {
        const int digit = c >= '0' && c <= '9'          ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        if (digit < 0 || code > 0x10FFFF) {
            return std::nullopt;
        }
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    return code == 0 || code > 0x10FFFF ? std::nullopt : std::optional(std::pair{code, end + 1});
}

// The element whose markup starts at text[i] ("<pre", "</pre", "<script"):
// its name in lower case, without the slash.
std::string ElementName(std::string_view text, std::size_t i, bool& closing) {
    std::size_t at = i + 1;
    closing = at < text.size() && text[at] == '/';
    at += closing ? 1 : 0;
    std::string name;
    while (at < text.size() && name.size() < 16 &&
           ((text[at] >= 'a' && text[at] <= 'z') || (text[at] >= 'A' && text[at] <= 'Z'))) {
        name += static_cast<char>(text[at] | 0x20);
        ++at;
    }
    return name;
}

// A character that a page's text does not take as it stands: markup, a
// line end, and inside <pre> an entity or a carriage return.
bool Matters(char c, bool inPre) {
    return c == '<' || c == '\n' || (inPre && (c == '&' || c == '\r'));
}

// An HTML page as the text it shows inside its <pre> elements (where
// knitted output stands), every other character dropped but for line ends,
// so that each line keeps its number in the file and no prose is read; its
// entities decoded, its markup (highlighting spans) dropped; scripts,
// styles and comments left out whole.
std::string FromHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4);
    int inPre = 0;
    const auto skipTo = [&](std::size_t& i, std::string_view end) {
        const std::size_t stop = text.find(end, i);
        const std::size_t last = stop == std::string_view::npos ? text.size() : stop + end.size();
        for (; i < last; ++i) {
            if (text[i] == '\n') {
                out += '\n';
            }
        }
        --i;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The run of plain characters up to the next that matters, at once.
        std::size_t stop = i;
        while (stop < text.size() && !Matters(text[stop], inPre > 0)) {
            ++stop;
        }
        if (inPre > 0) {
            out.append(text.substr(i, stop - i));
        }
        i = stop;
        if (i == text.size()) {
            break;
        }
        const char c = text[i];
        if (c == '\n') {
            out += '\n';
        } else if (c == '<' && text.substr(i).starts_with("<!--")) {
            skipTo(i, "-->");
        } else if (c == '<') {
            bool closing = false;
            const std::string name = ElementName(text, i, closing);
            if (name.empty()) {
                if (inPre > 0) {
                    out += c;
                }
                continue;
            }
            if (name == "pre") {
                inPre = std::max(0, inPre + (closing ? -1 : 1));
            }
            if (!closing && (name == "script" || name == "style")) {
                skipTo(i, "</" + name);
            }
            skipTo(i, ">");
        } else if (c == '&') {
            if (const auto entity = Entity(text.substr(i))) {
                AppendUtf8(out, entity->first);
                i += entity->second - 1;
            } else {
                out += c;
            }
        }
    }
    return out;
}

// A LaTeX document (knitr's .tex from an .Rnw, Sweave's, or a child
// document of either): its opening names it so, or it holds knitr's or
// Sweave's frame for a chunk near its start.
bool IsLatex(std::string_view text) {
    constexpr std::size_t kLooked = 4096;
    const std::string_view head = text.substr(0, kLooked);
    return head.find("\\documentclass") != std::string_view::npos ||
           head.find("\\begin{knitrout}") != std::string_view::npos ||
           head.find("\\begin{Schunk}") != std::string_view::npos;
}

// The environments in which a LaTeX document shows a program's output as
// it printed it: knitr's and plain LaTeX's verbatim, Sweave's Soutput,
// fancyvrb's and listings' for output pasted by hand. (knitr's alltt holds
// the echoed code, with its highlighting macros.)
constexpr std::array<std::string_view, 5> kVerbatimEnvironments = {
    "verbatim", "Verbatim", "Soutput", "lstlisting", "BVerbatim"};

// Where in a line a kept environment begins: the position just past its
// \begin{...} (and any [options] that follow), and its name; none if none.
std::optional<std::pair<std::size_t, std::string_view>> VerbatimBegins(std::string_view line) {
    for (const std::string_view name : kVerbatimEnvironments) {
        const std::string opening = "\\begin{" + std::string(name) + "}";
        const std::size_t at = line.find(opening);
        if (at == std::string_view::npos) {
            continue;
        }
        std::size_t past = at + opening.size();
        if (past < line.size() && line[past] == '[') {
            const std::size_t close = line.find(']', past);
            past = close == std::string_view::npos ? line.size() : close + 1;
        }
        return std::pair{past, name};
    }
    return std::nullopt;
}

// A LaTeX document as the text of its verbatim environments, every other
// line left empty so that each keeps its number in the file and no prose
// (which states numbers in sentences and in tables of its own) is read.
std::string FromLatex(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 2);
    std::string closing; // the \end{...} awaited, empty outside
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (closing.empty()) {
            if (const auto begins = VerbatimBegins(line)) {
                closing = "\\end{" + std::string(begins->second) + "}";
                line.remove_prefix(begins->first);
            } else {
                line = {};
            }
        }
        if (!closing.empty()) {
            const std::size_t stop = line.find(closing);
            if (stop != std::string_view::npos) {
                line = line.substr(0, stop);
                closing.clear();
            }
            out.append(line);
        }
        if (end == text.size()) {
            break;
        }
        out += '\n';
        start = end + 1;
    }
    return out;
}

} // namespace

std::string_view ReadableView(std::string_view bytes, std::string& made) {
    std::string_view text = bytes;
    if (bytes.starts_with(kUtf16LittleMark) || bytes.starts_with(kUtf16BigMark)) {
        made = FromUtf16(bytes.substr(2), bytes.starts_with(kUtf16BigMark));
        text = made;
    } else if (bytes.starts_with(kUtf8Mark)) {
        text.remove_prefix(kUtf8Mark.size());
    }
    if (text.starts_with(kSmclMark)) {
        made = FromSmcl(text);
        return made;
    }
    if (IsHtml(text)) {
        made = FromHtml(text);
        return made;
    }
    if (IsLatex(text)) {
        made = FromLatex(text);
        return made;
    }
    return text;
}

std::string ReadableText(std::string_view bytes) {
    std::string made;
    return std::string(ReadableView(bytes, made));
}

} // namespace torquel
