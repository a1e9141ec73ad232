#include "qt/platform/Controls.h"

#include "qt/platform/AccessibleRoles.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVariant>

namespace torquel {

namespace {

constexpr int kSystemFontPixels = 13;
constexpr int kSmallestEntryPixels = 8;
// QLineEdit keeps this many pixels free on each side of its text, and one
// more for the caret after the last character.
constexpr int kLineEditHorizontalMargin = 2;
constexpr int kCaretPixels = 1;
// Of those side margins, the field gives this many back to its text.
constexpr int kGivenBackMargin = 1;

// The pixels a line edit has for its text without scrolling it sideways.
int LineEditTextRoom(const QLineEdit& field);

// The UTF-16 code units that one character as a user counts it may take at
// most, as far as a paste is cut before the limit counts characters (a
// family emoji with its joiners and skin tones takes 11 to 25).
constexpr qsizetype kMostUnitsPerCharacter = 32;

// A memo that pastes only data holding text. Qt 6.4 reads the first format
// of whatever it is handed before it looks at the text, and an X clipboard
// whose owner has gone hands over data with no format at all.
class PasteGuardedMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Ctrl+Y redoes as well as the platform's own redo key (Ctrl+Shift+Z
    // here), as on Windows; where Ctrl+Y is already the redo key, Qt takes
    // it first.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier &&
            !isReadOnly()) {
            redo();
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return HoldsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
    }
    // A memo that keeps a number of characters (kPasteLimitProperty) takes
    // no more of a paste than that can hold before laying it out: a
    // megabyte on one line would take the windows many seconds to lay out,
    // only to be cut to the limit after.
    void insertFromMimeData(const QMimeData* source) override {
        if (!HoldsText(source)) {
            return;
        }
        const QVariant limit = property(kPasteLimitProperty);
        const QString text = source->text();
        const qsizetype room = static_cast<qsizetype>(limit.toInt()) * kMostUnitsPerCharacter;
        if (!limit.isValid() || text.size() <= room) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QString cut = text.left(room);
        if (cut.back().isHighSurrogate()) {
            cut.chop(1);
        }
        insertPlainText(cut);
    }

private:
    static bool HoldsText(const QMimeData* source) {
        return source != nullptr && !source->formats().isEmpty() && source->hasText();
    }
};

} // namespace

QFont SystemFont(bool bold) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(kSystemFontPixels);
    font.setBold(bold);
    return font;
}

QFont CourierFont(int pixels) {
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(pixels);
    return font;
}

QFrame* MakePanel(QWidget* parent, QFrame::Shadow shadow, const char* name, const QRect& geometry) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | shadow);
    panel->setGeometry(geometry);
    SetAccessibleRole(*panel, QAccessible::Pane); // a frame would be announced as a window
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption,
                        const QRect& geometry) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(SystemFont(true));
    button->setGeometry(geometry);
    button->setAutoDefault(true);
    return button;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, const QRect& geometry, int fontPixels) {
    auto* memo = new PasteGuardedMemo(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setGeometry(geometry);
    memo->setFont(CourierFont(fontPixels));
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTabChangesFocus(true);
    UsePaperColours(*memo);
    return memo;
}

void UsePaperColours(QWidget& widget) {
    QPalette palette = widget.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::darkGray);
    widget.setPalette(palette);
}

namespace {

// The same sums QLineEdit makes before it decides to scroll its text.
int LineEditTextRoom(const QLineEdit& field) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
                         : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = field.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, &field)
                               .marginsRemoved(field.textMargins());
    return contents.width() - 2 * kLineEditHorizontalMargin - kCaretPixels;
}

} // namespace

// QLineEdit keeps two pixels free on each side of its text; the field gives
// one of them back (a negative text margin), then the font steps down until
// the text fits.
void FitFontToText(QLineEdit& field, const QString& characters, int length) {
    field.setTextMargins(-kGivenBackMargin, 0, -kGivenBackMargin, 0);
    QFont font = field.font();
    const auto fits = [&] {
        field.setFont(font);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QChar c : characters) {
            widest = std::max(widest, metrics.horizontalAdvance(c));
        }
        return widest * length <= LineEditTextRoom(field);
    };
    while (!fits() && font.pixelSize() > kSmallestEntryPixels) {
        font.setPixelSize(font.pixelSize() - 1);
    }
}

} // namespace torquel
