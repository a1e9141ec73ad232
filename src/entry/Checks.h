// Checks on single entry values and cross-checks between the two models.
// Each shows its own warning and returns false when the value fails.
#pragma once

#include "entry/Messages.h"

#include <string>

namespace torquel {

// Value > 0 (strict).
bool CheckPositive(const std::string& labelText, double value, Messages& messages,
                   const std::string& decimalSeparator = ".");

// Value is a whole number of at least 1. A magnitude of 2^63 or more cannot be
// truncated to a 64-bit integer and raises "Invalid floating point operation".
bool CheckPositiveInteger(const std::string& labelText, double value, Messages& messages,
                          const std::string& decimalSeparator = ".");

// Each cross-check passes exactly when first > second.
bool CheckChiSquareOrder(double first, double second, Messages& messages);
bool CheckSBChiSquareOrder(double first, double second, Messages& messages);
bool CheckDfOrder(double first, double second, Messages& messages);
bool CheckChiSquareAboveSB(double first, double second, Messages& messages);

} // namespace torquel
