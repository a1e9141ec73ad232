#include "results/MemoText.h"

namespace torquel {

std::vector<std::string> MemoLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        lines.push_back(current);
    }
    return lines;
}

int MemoLineCount(std::string_view text) {
    return static_cast<int>(MemoLines(text).size());
}

bool MemoEndsOpen(std::string_view text) {
    return !text.empty() && !text.ends_with(kCrLf);
}

std::string MemoAddedText(bool textEndsOpen, std::string_view line) {
    std::string added;
    if (textEndsOpen) {
        added.append(kCrLf).append(line);
    } else {
        added.append(line).append(kCrLf);
    }
    return added;
}

std::string MemoAddedText(bool textEndsOpen, const std::vector<std::string>& lines) {
    std::string added;
    bool open = textEndsOpen;
    for (const std::string& line : lines) {
        added += MemoAddedText(open, line);
        // After an open-ended add the text ends with the new line, so it stays
        // open unless that line is empty; after a closed add it ends with CR LF.
        open = open && !line.empty();
    }
    return added;
}

void MemoAddLine(std::string& text, std::string_view line) {
    text += MemoAddedText(MemoEndsOpen(text), line);
}

} // namespace torquel
