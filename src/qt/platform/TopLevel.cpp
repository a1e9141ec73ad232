#include "qt/platform/TopLevel.h"

#include "qt/platform/AccessibleRoles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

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

namespace {

// The frame around a window's client area: as the window system drew it once
// the window is shown, else a title bar and a border as the style draws them.
QSize FrameAround(const QWidget& window) {
    const QSize drawn = window.frameGeometry().size() - window.geometry().size();
    if (window.isVisible() && (drawn.width() > 0 || drawn.height() > 0)) {
        // At a fractional scale the frame's pixels are rounded to whole
        // units of the window's: one more keeps it from being a pixel short.
        const qreal ratio = window.devicePixelRatioF();
        return ratio != std::floor(ratio) ? drawn + QSize(1, 1) : drawn;
    }
    const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window);
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {2 * border, title + 2 * border};
}

} // namespace

QPoint CentredPlace(const QSize& frame, const QRect& available) {
    const QPoint centred = available.center() - QRect(QPoint(0, 0), frame).center();
    return {std::max(centred.x(), available.left()), std::max(centred.y(), available.top())};
}

void PlaceCentred(QWidget& window) {
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        window.move(CentredPlace(window.size() + FrameAround(window), screen->availableGeometry()));
    }
}

namespace {

// The room kept around a control brought into view (Qt's own is 50 pixels,
// which scrolls a report further out of view than the control needs).
constexpr int kFocusMargin = 4;

class ClientScroller : public QScrollArea {
public:
    ClientScroller(QWidget& window, std::function<void()> fitToScreen)
        : QScrollArea(&window), window_(window), fitToScreen_(std::move(fitToScreen)) {
        window.installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { ShowInView(now); });
    }

protected:
    bool focusNextPrevChild(bool next) override {
        if (!QWidget::focusNextPrevChild(next)) {
            return false;
        }
        ShowInView(focusWidget());
        return true;
    }

    // Once the window is shown and laid out: the control with the focus.
    // Once the window manager has framed it (it moves or activates the
    // window after it has): within the screen.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show) {
            QTimer::singleShot(0, this, [this] { ShowInView(QApplication::focusWidget()); });
        }
        if (watched == &window_ && !framed_ &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::WindowActivate)) {
            QTimer::singleShot(0, this, [this] { KeepWithinScreen(); });
        }
        return QScrollArea::eventFilter(watched, event);
    }

private:
    // The window was fitted to the screen before it was shown, with the
    // frame the style would draw; a window manager may draw a larger one
    // (xfwm4's borders), and place the window partly off the screen. Once
    // the frame is drawn, the window is fitted again with it and put where
    // it lies whole within the free area; after that, where the user puts
    // it is left alone.
    void KeepWithinScreen() {
        const QSize drawn = window_.frameGeometry().size() - window_.geometry().size();
        const QScreen* screen = window_.screen();
        if (framed_ || !window_.isVisible() || drawn.isEmpty() || screen == nullptr) {
            return; // not framed yet: its next move tells
        }
        framed_ = true;
        const QRect available = screen->availableGeometry();
        if (available.contains(window_.frameGeometry())) {
            return;
        }
        fitToScreen_();
        const QSize frame = window_.size() + drawn;
        const QPoint at = window_.frameGeometry().topLeft();
        window_.move(
            std::clamp(at.x(), available.left(),
                       std::max(available.left(), available.right() + 1 - frame.width())),
            std::clamp(at.y(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - frame.height())));
        // The view is smaller now: the control with the focus in it again.
        QTimer::singleShot(0, this, [this] { ShowInView(QApplication::focusWidget()); });
    }

    // The whole control where it fits in the view (ensureWidgetVisible
    // alone would show only a text field's caret, and leave the field cut at
    // the view's edge); a larger one (the report) where its caret is.
    void ShowInView(QWidget* control) {
        if (control == nullptr || widget() == nullptr || !widget()->isAncestorOf(control)) {
            return;
        }
        const QSize room = viewport()->size() - QSize(2 * kFocusMargin, 2 * kFocusMargin);
        if (control->width() > room.width() || control->height() > room.height()) {
            ensureWidgetVisible(control, kFocusMargin, kFocusMargin);
            return;
        }
        const QPoint centre = control->mapTo(widget(), control->rect().center());
        ensureVisible(centre.x(), centre.y(), control->width() / 2 + kFocusMargin,
                      control->height() / 2 + kFocusMargin);
    }

    QWidget& window_;
    std::function<void()> fitToScreen_;
    bool framed_ = false;
};

} // namespace

QScrollArea* MakeClientScroller(QWidget& window, QWidget& client,
                                std::function<void()> fitToScreen) {
    auto* scroller = new ClientScroller(window, std::move(fitToScreen));
    scroller->setObjectName(QStringLiteral("ClientScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(false);
    scroller->setWidget(&client);
    scroller->viewport()->setAutoFillBackground(false);
    scroller->setFocusPolicy(Qt::NoFocus);
    return scroller;
}

void FitWindowToScreen(QWidget& window, const QSize& whole, const QScrollArea& scroller) {
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window.setFixedSize(whole);
        return;
    }
    const QSize room = screen->availableGeometry().size() - FrameAround(window);
    QSize size = whole.boundedTo(room);
    // Where one direction scrolls, its bar takes room from the other: the
    // window grows by it where the screen has the room.
    const int bar = scroller.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &scroller);
    if (size.height() < whole.height()) {
        size.setWidth(std::min(whole.width() + bar, room.width()));
    }
    if (size.width() < whole.width()) {
        size.setHeight(std::min(whole.height() + bar, room.height()));
    }
    window.setFixedSize(size.expandedTo(QSize(1, 1)));
}

void FitDialogToScreen(QWidget& dialog, const QSize& wanted) {
    const QScreen* screen =
        dialog.screen() != nullptr ? dialog.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        dialog.resize(wanted);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize frame = FrameAround(dialog);
    const QSize least = dialog.minimumSizeHint().expandedTo(dialog.minimumSize());
    // Laid out at the size it gets: a dialog whose controls need more than
    // the screen has keeps their least size, its title bar still in reach.
    dialog.resize(wanted.boundedTo(available.size() - frame).expandedTo(least));
    dialog.move(CentredPlace(dialog.size() + frame, available));
}

void MarkAsTopLevelWindow(QWidget& window) {
    SetAccessibleRole(window, QAccessible::Window);
}

} // namespace torquel
