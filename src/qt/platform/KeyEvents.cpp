#include "qt/platform/KeyEvents.h"

#include <QKeyEvent>

namespace torquel {

namespace {
constexpr char kUnmappable = '\x7f';
}

std::optional<char> TypedCharacter(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Backspace:
        return '\b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return '\t';
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return '\r';
    case Qt::Key_Escape:
        return '\x1b';
    case Qt::Key_Delete:
        return std::nullopt;
    default:
        break;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) {
        return std::nullopt;
    }
    if ((modifiers & Qt::ControlModifier) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        return static_cast<char>(event.key() - Qt::Key_A + 1);
    }
    const QString text = event.text();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const char16_t unit = text.at(0).unicode();
    if (unit < 0x20 || unit == 0x7f) {
        return std::nullopt; // other control codes produce no character here
    }
    return unit < 0x7f ? static_cast<char>(unit) : kUnmappable;
}

} // namespace torquel
