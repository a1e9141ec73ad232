// Numeric entry fields: the keystroke filter, the six-character limit and the
// parser that turns an entry text into a number.
#pragma once

#include "entry/Messages.h"

#include <cstdint>
#include <string>

namespace torquel {

inline constexpr std::size_t kMaxEntryLength = 6;

// Set by every ParseNumericEntry call: true for an empty or rejected entry.
extern bool EntryError;

// The character a typed key passes on: a comma becomes a full stop; backspace,
// tab, carriage return, '-', '.' and the digits pass unchanged; anything else
// beeps, shows "INPUT ERROR\r\rEnter numeric data only." and gives '\0'.
char FilterNumericKey(char key, Messages& messages);

// For a text of more than six characters: beeps, shows the length warning and
// returns the first six characters (UTF-8 characters, never a split one).
std::string LimitEntryLength(const std::string& text, Messages& messages);

// Base raised to a non-negative Exponent by repeated multiplication; an
// Exponent of 0 or less gives 1. Callers keep the result within 32 bits.
std::int32_t IntPower(std::int32_t base, std::int32_t exponent);

// Parses an entry: an optional '-' in the very first position, digits with at
// most one '.', spaces ignored anywhere; no digits at all gives 0. The digits
// are summed one by one at extended precision, rounded to a double after each
// digit (value * 10 + d before the point, value + d / 10^k after it), so the
// result can differ from a correctly rounded conversion in the last bit.
// Sets EntryError and shows the warning for an empty or malformed entry.
// A digit string beyond the largest double raises "Floating point overflow".
double ParseNumericEntry(const std::string& entryText, const std::string& labelText,
                         Messages& messages);

} // namespace torquel
