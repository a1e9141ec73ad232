// Qt's plain-text edits as views of the memo text model.
#pragma once

#include <string>
#include <vector>

class QPlainTextEdit;

namespace torquel {

// The memo's text in its CR LF form.
std::string MemoText(const QPlainTextEdit& memo);

// The memo holds at least one line (an emptied memo holds none).
bool MemoHasLines(const QPlainTextEdit& memo);

// Text was left after the memo's last line break.
bool MemoEndsOpen(const QPlainTextEdit& memo);

// The memo's last line holds text (typed after a report, with or without a
// line break after it), as MemoLastLineHoldsText says of a text.
bool MemoLastLineHoldsText(const QPlainTextEdit& memo);

// Adds the lines after the memo's last line by the add-a-line rules, leaving
// the rest of the text and the selection alone. The added lines cannot be
// undone, and neither can the edits before them: the undo history starts
// anew after them.
void MemoAddLines(QPlainTextEdit& memo, const std::vector<std::string>& lines);

// The lines as the box shows them: wrapped lines count one each, and an empty
// last line does not count.
std::vector<std::string> VisualLines(const QPlainTextEdit& memo);

// The characters of the memo's fixed-width font that one line of its view
// holds before the memo wraps it.
std::size_t MemoColumns(const QPlainTextEdit& memo);

} // namespace torquel
