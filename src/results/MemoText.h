// The text model of the multi-line memos: lines separated by CR LF, a line
// count that ignores one trailing empty line, and the add-a-line operation.
// The Qt text widgets are only views of this text.
#pragma once

#include "runtime/LineEnds.h"

#include <string>
#include <string_view>
#include <vector>

namespace torquel {

// Lines of the text; an empty last line (after a final CR LF, or of an empty
// text) does not count.
int MemoLineCount(std::string_view text);

// True when the user left characters after the last line break, so that a
// line added now first needs a line break of its own.
bool MemoEndsOpen(std::string_view text);

// True when the text's last line holds characters (typed after a report,
// with or without a line break after them): a report's own last line is
// empty.
bool MemoLastLineHoldsText(std::string_view text);

// The characters that adding `line` appends to a text: line + CR LF when the
// text is empty or ends with a line break, CR LF + line otherwise.
std::string MemoAddedText(bool textEndsOpen, std::string_view line);

// Adds each line in turn to a text in the given state; returns what is appended.
std::string MemoAddedText(bool textEndsOpen, const std::vector<std::string>& lines);

// Adds one line to the text.
void MemoAddLine(std::string& text, std::string_view line);

// Lines split at CR LF, LF or a lone CR; a final empty line does not count.
std::vector<std::string> MemoLines(std::string_view text);

} // namespace torquel
