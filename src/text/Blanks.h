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

} // namespace torquel
