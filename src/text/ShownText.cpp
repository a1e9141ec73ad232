/*
 * Turns arbitrary bytes into text fit to show or to store by walking them one UTF-8 sequence at a
 * time. Utf8SequenceLength tells the two walkers how far to step: ShownText writes an escape for a
 * byte that starts no sequence, ValidUtf8 writes U+FFFD. Quoted builds on the first and
 * AppendJsonString on the second. Nothing is kept between calls.
 */
#include "text/ShownText.h"
#include "runtime/Characters.h"

namespace torquel {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void AppendEscaped(std::string& out, unsigned char c) {
    out += "\\x";
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 0xF];
}

} // namespace

// Built by appending: GCC 12 warns wrongly of overlapping copies in a
// literal + std::string chain.
std::string Quoted(std::string_view text, std::size_t longest) {
    std::string quoted(1, '\'');
    quoted += ShownText(text, longest);
    quoted += '\'';
    return quoted;
}

// The first byte picks the length and the range allowed for the second byte; later bytes need only
// be continuations. ED A0 80 would be the surrogate U+D800: A0 is above 9F, so the result is 0.
// Position i must lie inside the text, since a byte past the end reads as 0. That same 0 makes a
// sequence cut off by the end fail its continuation test.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
    };
    const unsigned char c = byte(0);
    if (c < 0x80) {
        return 1;
    }
    if (c >= 0xC2 && c <= 0xDF) {
        return IsUtf8Continuation(byte(1)) ? 2 : 0;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        const unsigned char high = c == 0xED ? 0x9F : 0xBF; // no surrogates
        return byte(1) >= low && byte(1) <= high && IsUtf8Continuation(byte(2)) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = c == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
        return byte(1) >= low && byte(1) <= high && IsUtf8Continuation(byte(2)) &&
                       IsUtf8Continuation(byte(3))
                   ? 4
                   : 0;
    }
    return 0;
}

std::string ShownText(std::string_view text, std::size_t longest) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Tested before a character is taken, so a text of exactly `longest` characters gets no
        // ellipsis: with 2, "ab" stays whole and "abc" becomes "ab" and the ellipsis.
        if (characters == longest) {
            shown += kEllipsis;
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0 || c < 0x20 || c == 0x7F) {
            // An escape such as \x09 counts as one character towards `longest`, though it fills
            // four columns.
            AppendEscaped(shown, c);
            i += 1;
        } else {
            shown.append(text.substr(i, length));
            i += length;
        }
        ++characters;
    }
    return shown;
}

std::string ValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            valid += kReplacement;
            // Stepping one byte gives each stray byte its own mark: E2 82 at the end of a text
            // becomes two.
            i += 1;
        } else {
            valid.append(text.substr(i, length));
            i += length;
        }
    }
    return valid;
}

void AppendJsonString(std::string& line, std::string_view text) {
    line += '"';
    for (const char c : ValidUtf8(text)) {
        switch (c) {
        case '"':
            line += "\\\"";
            break;
        case '\\':
            line += "\\\\";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\t':
            line += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                line += "\\u00";
                line += kHexDigits[(c >> 4) & 0xF];
                line += kHexDigits[c & 0xF];
            } else {
                line += c;
            }
        }
    }
    line += '"';
}

} // namespace torquel
