// How a comparison's messages and notes name what they speak of: a model, a
// line of its output, a range of numbers.
#pragma once

#include "comparing/Model.h"
#include "text/Numbers.h"
#include "text/ShownText.h"

#include <string>

namespace torquel::comparison {

// Significant digits of the numbers a note names (the fields hold them whole).
inline constexpr int kNoteDigits = 6;

// The model as messages name it: its name in quotes, never cut.
inline std::string Named(const Model& model) {
    return Quoted(model.name, kWholeText);
}

inline std::string LineOf(std::size_t line) {
    return "line " + std::to_string(line);
}

// A range in words, its ends rounded outward so that the words never narrow it.
inline std::string RangeText(double low, double high) {
    return "from " + WriteBound(low, kNoteDigits, BoundSide::Lower) + " to " +
           WriteBound(high, kNoteDigits, BoundSide::Upper);
}

} // namespace torquel::comparison
