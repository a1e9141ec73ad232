#include "qt/platform/MenuKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QTimer>

namespace torquel {

namespace {

// The system's style, but that the menu bar takes the Alt key.
class AltKeyStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The menu bar's own handling of Alt let go alone, asked for as a window
// does: an Alt press and release sent to the window.
void EnterByAlt(QMenuBar& menuBar) {
    QWidget* window = menuBar.window();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QApplication::sendEvent(window, &release);
}

// Alt pressed and let go with no other key between, anywhere in the menu
// bar's window, as the X server delivers it (where the menu bar's own
// handling does not see it): the menu bar entered, unless it has the focus.
class AltAlone : public QObject {
public:
    explicit AltAlone(QMenuBar& menuBar) : QObject(&menuBar), menuBar_(menuBar) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (sending_ || (type != QEvent::KeyPress && type != QEvent::KeyRelease)) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != menuBar_.window()) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (type == QEvent::KeyPress) {
            altAlone_ = key == Qt::Key_Alt;
        } else if (key == Qt::Key_Alt && altAlone_) {
            altAlone_ = false;
            QTimer::singleShot(0, &menuBar_, [this] {
                if (!menuBar_.hasFocus() && menuBar_.isVisible()) {
                    sending_ = true;
                    EnterByAlt(menuBar_);
                    sending_ = false;
                }
            });
        }
        return false;
    }

private:
    QMenuBar& menuBar_;
    bool altAlone_ = false;
    bool sending_ = false;
};

} // namespace

void EnterMenuBarByKeyboard(QMenuBar& menuBar) {
    auto* style = new AltKeyStyle(QApplication::style()->name());
    style->setParent(&menuBar);
    menuBar.setStyle(style);
    // F10 is Alt let go alone: the menu bar's own handling of the window's keys.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), menuBar.window());
    f10->setContext(Qt::WindowShortcut);
    QObject::connect(f10, &QShortcut::activated, &menuBar, [&menuBar] { EnterByAlt(menuBar); });
    qApp->installEventFilter(new AltAlone(menuBar));
}

} // namespace torquel
