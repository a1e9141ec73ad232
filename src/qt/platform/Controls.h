// The controls both windows are built from, made the same way in each.
#pragma once

#include <QFont>
#include <QFrame>
#include <QRect>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace torquel {

// The "System" font of the old forms: the platform's UI font at 13 pixels.
QFont SystemFont(bool bold);

// Courier New (Liberation Mono through fontconfig) at the given pixel size.
QFont CourierFont(int pixels);

QFrame* MakePanel(QWidget* parent, QFrame::Shadow shadow, const char* name, const QRect& geometry);

// A button with a bold caption in the system font. Return and Enter press it
// while it has the focus, as Space does.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption,
                        const QRect& geometry);

// A word-wrapping memo in Courier New with a vertical scroll bar only, whose
// Tab key moves on to the next control. Its text is black on white paper
// whatever the colour scheme.
// The property that tells a memo the characters it keeps, so that a paste is
// cut to what can stay before it is laid out (the keeping is its owner's).
inline constexpr const char* kPasteLimitProperty = "pasteLimit";

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, const QRect& geometry, int fontPixels);

// Black text on a white base: the text colour the windows were drawn for,
// readable in a dark colour scheme too.
void UsePaperColours(QWidget& widget);

// The field's font, stepped down from its size until any text of `length`
// characters drawn from `characters` shows whole in the field's fixed size.
void FitFontToText(QLineEdit& field, const QString& characters, int length);

} // namespace torquel
