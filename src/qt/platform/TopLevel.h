// What the program's two top-level windows share: ending the program, one
// place on the screen for whichever of them is shown, and the accessible role
// of a window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QScrollArea;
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

// A scroll area without a frame for a window's client area of fixed size:
// where the window has room, the area shows it whole and no scroll bar;
// where the screen is too small for the window, it scrolls, and it brings
// the control that takes the focus into view, so that every control stays
// within reach of the mouse and the keyboard: when the window is shown (it
// opens scrolled to the control that has the focus) and whenever the focus
// moves, by the least scroll that shows the control whole, so that what was
// in view beside it stays where both fit. `fitToScreen` fits the window to
// its screen (by FitWindowToScreen); it is called again once the window
// manager has framed the shown window, where that frame leaves it partly off
// the screen, and the window is then moved to lie whole within the free area.
QScrollArea* MakeClientScroller(QWidget& window, QWidget& client,
                                std::function<void()> fitToScreen);

// The window's size: `whole` (its client area, with a menu bar when it has
// one) where that fits its screen's free area with the window's frame;
// otherwise as much as fits, and its scroller's bars show what is left.
// Called before the window is first shown: its frame (a title bar and a
// border) is then the style's, as PlaceCentred takes it too.
void FitWindowToScreen(QWidget& window, const QSize& whole, const QScrollArea& scroller);

// A dialog not yet shown, at `wanted` size where that fits its screen's free
// area with its frame, else as much as fits (never below what its controls
// need), centred on that area by CentredPlace.
void FitDialogToScreen(QWidget& dialog, const QSize& wanted);

// Gives a top-level window the accessible role of a window (a plain widget
// would be announced as a filler).
void MarkAsTopLevelWindow(QWidget& window);

} // namespace torquel
