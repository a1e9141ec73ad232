/*
 * Turns cells and styled text into plain strings and estimates their printed width, working on
 * UTF-8 bytes. TextCell joins Unbroken and SuperscriptMark into a cell's shown form; WidestWord
 * cuts a name into words and has SerifWidth measure each. Nothing is kept between calls.
 */
#include "tables/PaperCells.h"

#include <algorithm>
#include <array>
#include <utility>

namespace torquel {

std::string SuperscriptMark(const std::string& mark) {
    constexpr std::array<std::string_view, 26> kRaised = {
        "ᵃ", "ᵇ", "ᶜ", "ᵈ",  "ᵉ", "ᶠ", "ᵍ", "ʰ", "ⁱ", "ʲ", "ᵏ", "ˡ", "ᵐ",
        "ⁿ", "ᵒ", "ᵖ", "^q", "ʳ", "ˢ", "ᵗ", "ᵘ", "ᵛ", "ʷ", "ˣ", "ʸ", "ᶻ"};
    std::string text;
    for (const char c : mark) {
        // The range test keeps the index inside the 26 entries: 'c' gives index 2, "ᶜ". Any other
        // byte passes unchanged.
        text += c >= 'a' && c <= 'z' ? std::string(kRaised[static_cast<std::size_t>(c - 'a')])
                                     : std::string(1, c);
    }
    return text;
}

std::string Plain(const RichText& text) {
    std::string plain;
    for (const StyledText& piece : text) {
        plain += piece.text;
    }
    std::replace(plain.begin(), plain.end(), '\n', ' ');
    return plain;
}

std::string Unbroken(std::string text, std::string_view blank) {
    // The search goes on after the blank just put in, so a replacement that itself holds a
    // no-break space is not replaced again.
    for (std::size_t at = text.find(kUnbroken); at != std::string::npos;
         at = text.find(kUnbroken, at + blank.size())) {
        text.replace(at, kUnbroken.size(), blank);
    }
    return text;
}

std::string TextCell(const PaperCell& cell) {
    return Unbroken(cell.text, " ") + SuperscriptMark(cell.mark);
}

std::size_t SerifWidth(std::string_view text) {
    // Matched by their whole byte sequence before the classes below are tried, which look at one
    // byte: there "<" would count 10 in place of 12, and "²" 10 in place of 6.
    constexpr std::array<std::pair<std::string_view, std::size_t>, 9> kWide = {{{"\u2212", 12},
                                                                                {"\u2014", 20},
                                                                                {"\u00A0", 5},
                                                                                {"Δ", 13},
                                                                                {"χ", 10},
                                                                                {"²", 6},
                                                                                {"≤", 12},
                                                                                {"≥", 12},
                                                                                {"<", 12}}};
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto wide = std::find_if(kWide.begin(), kWide.end(), [&](const auto& w) {
            return text.substr(i).starts_with(w.first);
        });
        if (wide != kWide.end()) {
            width += wide->second;
            i += wide->first.size();
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // "−.001" comes to 12 + 5 + 3 × 10 = 47 twentieths, or 2.35 em.
        width += c >= '0' && c <= '9'                           ? 10
                 : c == '.' || c == ',' || c == ' '             ? 5
                 : c == '(' || c == ')' || c == '[' || c == ']' ? 7
                 : c >= 'A' && c <= 'Z'                         ? 14
                 : c >= 'a' && c <= 'z'                         ? 9
                                                                : 10;
        // A character of several bytes counts once.
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    return width;
}

std::size_t WidestWord(std::string_view name) {
    std::size_t widest = 0;
    std::size_t start = 0;
    while (start < name.size()) {
        // A word keeps the blank or hyphen that ends it: "3. partial" is measured as "3. " (20)
        // and "partial" (63), so 63 is returned. Without a further separator the word runs to the
        // name's end.
        const std::size_t end = std::min(name.find_first_of(" -", start), name.size());
        widest = std::max(widest, SerifWidth(name.substr(start, end + 1 - start)));
        start = end + 1;
    }
    return widest;
}

} // namespace torquel
