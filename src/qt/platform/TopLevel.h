// What the program's two top-level windows share: ending the program, one
// place on the screen for whichever of them is shown, and the accessible role
// of a window.
#pragma once

class QWidget;

namespace torquel {

// Ends the program: the event loop stops after the current event, whatever
// window is visible and whether or not it would accept a close.
void EndProgram();

// Shows `shown` where `hidden` stands and hides `hidden`, so that one window
// replaces the other in place.
void ReplaceWindow(QWidget& hidden, QWidget& shown);

// Gives a top-level window the accessible role of a window (a plain widget
// would be announced as a filler).
void MarkAsTopLevelWindow(QWidget& window);

} // namespace torquel
