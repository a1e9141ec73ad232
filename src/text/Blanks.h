// Blanks (spaces and tabs) around the cells and numbers of the research commands.
#pragma once

#include "runtime/Characters.h"

#include <string_view>

namespace torquel {

// The text without its leading and trailing blanks.
inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The text holds blanks only (or nothing): a text that does not start with
// a blank says so at its first character.
inline bool IsBlankOnly(std::string_view text) {
    for (const char c : text) {
        if (!IsBlank(c)) {
            return false;
        }
    }
    return true;
}

} // namespace torquel
