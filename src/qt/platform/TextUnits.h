// Text as a user counts it: characters are what the user sees as one
// (grapheme clusters), however many code units or code points they take.
#pragma once

#include <QString>

#include <vector>

namespace torquel {

// The positions, in UTF-16 code units, at which the user-perceived characters
// of `text` begin, followed by the text's length: n characters give n + 1
// positions, an empty text the single position 0.
std::vector<int> CharacterBounds(const QString& text);

} // namespace torquel
