// Line ends: the results text and its files keep CR LF on every platform; the
// Qt text widgets hold LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torquel {

inline constexpr std::string_view kCrLf = "\r\n";

// Line ends between the widgets' LF form and the memo's CR LF form.
std::string LfToCrLf(std::string_view text);
std::string CrLfToLf(std::string_view text);

// The lines of a text, each ended by LF, CR LF or CR alone, without their
// ends; what follows the last end is a line where it is not empty (a text
// that ends in a line end has no empty line after it). Views into the text.
std::vector<std::string_view> TextLines(std::string_view text);

// Every line end (CR LF, or CR alone) as LF: a message's line breaks as a
// console or a page shows them.
std::string LineBreaksAsLf(std::string_view text);

} // namespace torquel
