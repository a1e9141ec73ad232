// Text from a user's file or arguments, made safe to show or to store.
#pragma once

#include <string>
#include <string_view>

namespace torquel {

inline constexpr std::size_t kLongestShownCell = 40;
inline constexpr std::size_t kWholeText = static_cast<std::size_t>(-1);

// For a terminal (messages on standard error and in the message column, the
// notes of a report): control characters and bytes that are not UTF-8 written
// as \xNN, and a text longer than `longest` characters cut there with an
// ellipsis.
std::string ShownText(std::string_view text, std::size_t longest = kLongestShownCell);

// ShownText in single quotes, as messages name a value: 'ten'; kWholeText
// for a name that must not be cut (a file, the program's words).
std::string Quoted(std::string_view text, std::size_t longest = kLongestShownCell);

// For JSON: the text as valid UTF-8, each byte that does not belong to a
// well-formed sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

// Appends the text as a JSON string: in quotes, as valid UTF-8 (ValidUtf8),
// with quotes, backslashes and control characters escaped.
void AppendJsonString(std::string& line, std::string_view text);

// The length of the well-formed UTF-8 sequence at text[i], or 0 when the byte
// there starts none (overlong forms, surrogates and values past U+10FFFF
// included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

} // namespace torquel
