// Pasting into the two text boxes with nothing to paste: an empty clipboard
// or an empty selection, by every way a user pastes.
#include "WindowFixture.h"
#include "support/CaseName.h"
#include "support/Golden.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace torquel::test {
namespace {

enum class Box { Notes, Report };
enum class Paste { CtrlV, ShiftInsert, MiddleClick, ContextMenu };

struct EmptyPaste {
    const char* says;
    Box box;
    Paste paste;
};

// What the X clipboard hands over when the program that copied has closed:
// data that holds no format at all.
void EmptyClipboardAndSelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(new QMimeData, QClipboard::Clipboard);
    if (clipboard->supportsSelection()) {
        clipboard->setMimeData(new QMimeData, QClipboard::Selection);
    }
}

class Pasting : public Windows {
protected:
    // The box, holding some text, shown and with the focus.
    QPlainTextEdit* PrepareBox(Box which) {
        if (which == Box::Report) {
            Compute(kWorked);
            results->memoResults->setFocus();
            return results->memoResults;
        }
        worksheet->memoComments->setFocus();
        QTest::keyClicks(worksheet->memoComments, QStringLiteral("Study 1"));
        return worksheet->memoComments;
    }

    static void PasteInto(QPlainTextEdit& box, Paste paste) {
        switch (paste) {
        case Paste::CtrlV:
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            break;
        case Paste::ShiftInsert:
            QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case Paste::MiddleClick:
            QTest::mouseClick(box.viewport(), Qt::MiddleButton, {}, QPoint(20, 10));
            break;
        case Paste::ContextMenu: {
            const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
            for (QAction* action : menu->actions()) {
                if (action->objectName() == QLatin1String("edit-paste")) {
                    action->trigger();
                }
            }
            break;
        }
        }
    }
};

class PastingNothing : public Pasting, public ::testing::WithParamInterface<EmptyPaste> {};

TEST_P(PastingNothing, LeavesTheTextAsItWasAndTheProgramRunning) {
    // State: the box holds text; the clipboard and the selection are empty.
    // Action: paste. Expected: no crash, the text unchanged, nothing shown.
    QPlainTextEdit* box = PrepareBox(GetParam().box);
    EmptyClipboardAndSelection();
    const QString before = box->toPlainText();
    PasteInto(*box, GetParam().paste);
    EXPECT_EQ(box->toPlainText(), before);
    EXPECT_TRUE(dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    NotesAndReport, PastingNothing,
    ::testing::Values(EmptyPaste{"notes by Ctrl+V", Box::Notes, Paste::CtrlV},
                      EmptyPaste{"notes by Shift+Insert", Box::Notes, Paste::ShiftInsert},
                      EmptyPaste{"notes by middle click", Box::Notes, Paste::MiddleClick},
                      EmptyPaste{"notes by context menu", Box::Notes, Paste::ContextMenu},
                      EmptyPaste{"report by Ctrl+V", Box::Report, Paste::CtrlV},
                      EmptyPaste{"report by Shift+Insert", Box::Report, Paste::ShiftInsert},
                      EmptyPaste{"report by middle click", Box::Report, Paste::MiddleClick},
                      EmptyPaste{"report by context menu", Box::Report, Paste::ContextMenu}),
    CaseName());

TEST_F(Pasting, DataWithoutTextPastesNothingInEitherBox) {
    // State: an image, say, on the clipboard. Action: Ctrl+V in each box.
    // Expected: the text unchanged.
    for (Box which : {Box::Notes, Box::Report}) {
        QPlainTextEdit* box = PrepareBox(which);
        auto* data = new QMimeData;
        data->setData(QStringLiteral("application/octet-stream"), QByteArray("\x01\x02", 2));
        QGuiApplication::clipboard()->setMimeData(data);
        const QString before = box->toPlainText();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->toPlainText(), before);
    }
}

TEST_F(Windows, PastingTextIntoTheNotesStillWorks) {
    // State: text on the clipboard. Action: Ctrl+V in the notes. Expected: it is pasted.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted note"));
    worksheet->memoComments->setFocus();
    QTest::keyClick(worksheet->memoComments, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(worksheet->memoComments->toPlainText(), "pasted note");
}

} // namespace
} // namespace torquel::test
