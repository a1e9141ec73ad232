#include "entry/Checks.h"

#include "runtime/Format.h"
#include "runtime/RunTimeError.h"
#include "text/Numbers.h"

#include <cmath>
#include <cstdint>

namespace torquel {

namespace {

void ShowValueWarning(const std::string& labelText, double value, const std::string& reason,
                      Messages& messages, const std::string& separator) {
    messages.Warning("INPUT ERROR\r(  " + labelText + "  " + FormatFixed(value, 3, 3, separator) +
                     "  )" + "\r" + reason);
}

bool CrossCheck(double first, double second, const char* text, Messages& messages) {
    if (first > second) {
        return true;
    }
    messages.Warning(text);
    return false;
}

} // namespace

bool CheckPositive(const std::string& labelText, double value, Messages& messages,
                   const std::string& decimalSeparator) {
    if (value > 0.0) {
        return true;
    }
    ShowValueWarning(labelText, value, "Value must be positive.", messages, decimalSeparator);
    return false;
}

bool CheckPositiveInteger(const std::string& labelText, double value, Messages& messages,
                          const std::string& decimalSeparator) {
    if (std::isnan(value) || std::fabs(value) >= kWholeNumberLimit) {
        throw FloatError(FloatFault::Invalid);
    }
    const auto truncated = static_cast<std::int64_t>(value);
    if (value - static_cast<double>(truncated) == 0.0 && truncated >= 1) {
        return true;
    }
    ShowValueWarning(labelText, value, "Value must be a positive integer.", messages,
                     decimalSeparator);
    return false;
}

bool CheckChiSquareOrder(double first, double second, Messages& messages) {
    return CrossCheck(first, second,
                      "INPUT ERROR:\rChi square for the more constrained model must be greater "
                      "than chi square for the less constrained model.",
                      messages);
}

bool CheckSBChiSquareOrder(double first, double second, Messages& messages) {
    return CrossCheck(first, second,
                      "INPUT ERROR:\rThe S-B chi square for the more constrained model must be "
                      "greater than the S-B chi square for the less constrained model.",
                      messages);
}

bool CheckDfOrder(double first, double second, Messages& messages) {
    return CrossCheck(first, second,
                      "INPUT ERROR:\rThe df for the more constrained model must be greater than "
                      "the df for the less constrained model.",
                      messages);
}

bool CheckChiSquareAboveSB(double first, double second, Messages& messages) {
    return CrossCheck(first, second,
                      "INPUT ERROR:\rChi square for a model must be greater than the S-B chi "
                      "square.",
                      messages);
}

} // namespace torquel
