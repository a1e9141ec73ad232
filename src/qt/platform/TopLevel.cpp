#include "qt/platform/TopLevel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace torquel {

namespace {

constexpr const char* kTopLevelProperty = "torquelTopLevel";

QAccessibleInterface* TopLevelAccessible(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->isWindow() && widget->property(kTopLevelProperty).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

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
    static const bool installed = [] {
        QAccessible::installFactory(&TopLevelAccessible);
        return true;
    }();
    (void)installed;
    window.setProperty(kTopLevelProperty, true);
}

} // namespace torquel
