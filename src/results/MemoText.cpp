#include "results/MemoText.h"

#include "runtime/LineEnds.h"

namespace torquel {

std::vector<std::string> MemoLines(std::string_view text) {
    const std::vector<std::string_view> views = TextLines(text);
    return {views.begin(), views.end()};
}

bool MemoLastLineHoldsText(std::string_view text) {
    const std::vector<std::string_view> lines = TextLines(text);
    return !lines.empty() && !lines.back().empty();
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
