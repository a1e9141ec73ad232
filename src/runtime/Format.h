// "%w.pf" number formatting as the report and the entry messages use it.
#pragma once

#include <string>
#include <string_view>

namespace torquel {

// Fixed notation with `precision` decimals, right-aligned in at least `width`
// characters. Rounds the exact decimal value of the double at the last printed
// decimal, a half away from zero; a value that rounds to zero carries no minus
// sign; `separator` stands in for the decimal point; no thousands separators.
// Precondition: value is finite.
std::string FormatFixed(double value, int width, int precision, std::string_view separator);

} // namespace torquel
