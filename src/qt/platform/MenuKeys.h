// The menu bar entered from the keyboard on every system, as on Windows:
// Alt pressed and let go alone, or F10, highlights its first menu, the arrow
// keys move along it, Return or Down opens a menu, Escape leaves it. (Qt's
// own menu bar does so only where its style asks; the captions stay as they
// are.)
#pragma once

class QMenuBar;

namespace torquel {

void EnterMenuBarByKeyboard(QMenuBar& menuBar);

} // namespace torquel
