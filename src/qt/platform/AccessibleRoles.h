// The role a screen reader announces for a widget whose Qt default says the
// wrong thing: a plain top-level widget is a filler, a framed panel a frame
// (the role of a window).
#pragma once

#include <QAccessible>

class QWidget;

namespace torquel {

// From now on `widget` is announced with `role`.
void SetAccessibleRole(QWidget& widget, QAccessible::Role role);

} // namespace torquel
