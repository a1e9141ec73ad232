#include "qt/platform/MemoView.h"

#include "results/MemoText.h"

#include <QFontMetricsF>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace torquel {

std::string MemoText(const QPlainTextEdit& memo) {
    return LfToCrLf(memo.toPlainText().toStdString());
}

bool MemoHasLines(const QPlainTextEdit& memo) {
    return !memo.document()->isEmpty();
}

// Text left after the last line break: the last block is not empty.
bool MemoEndsOpen(const QPlainTextEdit& memo) {
    return !memo.document()->lastBlock().text().isEmpty();
}

// The last block, or before an empty last block the one before it.
bool MemoLastLineHoldsText(const QPlainTextEdit& memo) {
    const QTextBlock last = memo.document()->lastBlock();
    if (!last.text().isEmpty()) {
        return true;
    }
    const QTextBlock before = last.previous();
    return before.isValid() && !before.text().isEmpty();
}

void MemoAddLines(QPlainTextEdit& memo, const std::vector<std::string>& lines) {
    const std::string added = MemoAddedText(MemoEndsOpen(memo), lines);
    QTextCursor end(memo.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromStdString(CrLfToLf(added)));
    // Undo takes back what the user typed, never what the program added:
    // the history stops here.
    memo.document()->clearUndoRedoStacks();
}

std::vector<std::string> VisualLines(const QPlainTextEdit& memo) {
    std::vector<std::string> lines;
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(memo.document()->documentLayout());
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        if (layout != nullptr) {
            layout->ensureBlockLayout(block);
        }
        const QTextLayout* text = block.layout();
        const int count = text != nullptr ? text->lineCount() : 0;
        if (count == 0) {
            lines.push_back(block.text().toStdString());
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = text->lineAt(i);
            QString shown = block.text().mid(line.textStart(), line.textLength());
            lines.push_back(shown.remove(QChar::LineSeparator).toStdString());
        }
    }
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

std::size_t MemoColumns(const QPlainTextEdit& memo) {
    // A line is laid out in the view's width less the document's margin on
    // each side, as the memo's layout does. The view is the memo inside its
    // frame less its scroll bar, as it is laid out once shown (a memo not yet
    // shown has had no view laid out).
    const QScrollBar* bar = memo.verticalScrollBar();
    const int barWidth =
        memo.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? bar->sizeHint().width() : 0;
    const qreal room =
        memo.contentsRect().width() - barWidth - 2 * memo.document()->documentMargin();
    const qreal advance = QFontMetricsF(memo.font()).horizontalAdvance(QLatin1Char('0'));
    return advance > 0 && room > advance ? static_cast<std::size_t>(room / advance) : 1;
}

} // namespace torquel
