// What the program's two top-level windows share: ending the program, one
// place on the screen for whichever of them is shown, and the accessible role
// of a window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace torquel {

// Ends the program: the event loop stops after the current event, whatever
// window is visible and whether or not it would accept a close.
void EndProgram();

// Shows `shown` where `hidden` stands and hides `hidden`, so that one window
// replaces the other in place.
void ReplaceWindow(QWidget& hidden, QWidget& shown);

// Where a window of `frame` size goes on a screen whose free area is
// `available`: centred, but never above or to the left of that area, so that
// a window larger than the screen keeps its title bar within reach.
QPoint CentredPlace(const QSize& frame, const QRect& available);

// Puts a window not yet shown centred on its screen by CentredPlace.
void PlaceCentred(QWidget& window);

// Gives a top-level window the accessible role of a window (a plain widget
// would be announced as a filler).
void MarkAsTopLevelWindow(QWidget& window);

} // namespace torquel
