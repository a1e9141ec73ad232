// Line ends: the results text and its files keep CR LF on every platform; the
// Qt text widgets hold LF.
#pragma once

#include <string>
#include <string_view>

namespace torquel {

inline constexpr std::string_view kCrLf = "\r\n";

// Line ends between the widgets' LF form and the memo's CR LF form.
std::string LfToCrLf(std::string_view text);
std::string CrLfToLf(std::string_view text);

} // namespace torquel
