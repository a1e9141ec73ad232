#include "qt/platform/TopLevel.h"

#include "qt/platform/AccessibleRoles.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace torquel {

// QCoreApplication::quit() would first ask every visible window to close and
// give up when one refuses, as the results window does; exit() stops the loop.
void EndProgram() {
    QCoreApplication::exit(0);
}

// The client areas are lined up: a window's frame position is known only
// once it has been shown, and move() on a window never shown places its
// client area where a shown window's frame would go.
void ReplaceWindow(QWidget& hidden, QWidget& shown) {
    shown.setGeometry(QRect(hidden.geometry().topLeft(), shown.size()));
    shown.show();
    hidden.hide();
}

QPoint CentredPlace(const QSize& frame, const QRect& available) {
    const QPoint centred = available.center() - QRect(QPoint(0, 0), frame).center();
    return {std::max(centred.x(), available.left()), std::max(centred.y(), available.top())};
}

void PlaceCentred(QWidget& window) {
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        window.move(CentredPlace(window.size(), screen->availableGeometry()));
    }
}

void MarkAsTopLevelWindow(QWidget& window) {
    SetAccessibleRole(window, QAccessible::Window);
}

} // namespace torquel
