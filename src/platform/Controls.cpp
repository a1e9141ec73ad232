#include "platform/Controls.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>

namespace torquel {

namespace {
constexpr int kSystemFontPixels = 13;
}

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
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption,
                        const QRect& geometry) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(SystemFont(true));
    button->setGeometry(geometry);
    return button;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, const QRect& geometry, int fontPixels) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setGeometry(geometry);
    memo->setFont(CourierFont(fontPixels));
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTabChangesFocus(true);
    return memo;
}

} // namespace torquel
