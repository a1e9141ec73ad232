#include "outputs/FileText.h"

#include <algorithm>
#include <cstdint>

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

} // namespace

std::string ReadableText(std::string_view bytes) {
    std::string text;
    if (bytes.starts_with(kUtf16LittleMark) || bytes.starts_with(kUtf16BigMark)) {
        text = FromUtf16(bytes.substr(2), bytes.starts_with(kUtf16BigMark));
    } else {
        text = std::string(bytes.starts_with(kUtf8Mark) ? bytes.substr(kUtf8Mark.size()) : bytes);
    }
    if (std::string_view(text).starts_with(kSmclMark)) {
        text = FromSmcl(text);
    }
    return text;
}

} // namespace torquel
