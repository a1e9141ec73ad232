#include "qt/platform/AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace torquel {

namespace {

constexpr const char* kRoleProperty = "torquelAccessibleRole";

QAccessibleInterface* WidgetWithItsRole(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    const QVariant role = widget->property(kRoleProperty);
    if (!role.isValid()) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void SetAccessibleRole(QWidget& widget, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(&WidgetWithItsRole);
        return true;
    }();
    (void)installed;
    widget.setProperty(kRoleProperty, static_cast<int>(role));
}

} // namespace torquel
