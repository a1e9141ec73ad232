// The controls both windows are built from, made the same way in each.
#pragma once

#include <QFont>
#include <QFrame>
#include <QRect>

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace torquel {

// The "System" font of the old forms: the platform's UI font at 13 pixels.
QFont SystemFont(bool bold);

// Courier New (Liberation Mono through fontconfig) at the given pixel size.
QFont CourierFont(int pixels);

QFrame* MakePanel(QWidget* parent, QFrame::Shadow shadow, const char* name, const QRect& geometry);

// A button with a bold caption in the system font.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption,
                        const QRect& geometry);

// A word-wrapping memo in Courier New with a vertical scroll bar only, whose
// Tab key moves on to the next control.
QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, const QRect& geometry, int fontPixels);

} // namespace torquel
