// Which key presses produce a character for the entry filter.
#pragma once

#include <optional>

class QKeyEvent;

namespace torquel {

// The 8-bit character a key press produces: printable characters, and the
// control characters of Backspace, Tab, Enter, Escape and Ctrl+letter. Keys
// that produce none (arrows, Delete, Home/End, function keys, modifiers,
// Alt combinations) give nothing and pass untouched. A character outside
// 8 bits gives a character the filter refuses.
std::optional<char> TypedCharacter(const QKeyEvent& event);

} // namespace torquel
