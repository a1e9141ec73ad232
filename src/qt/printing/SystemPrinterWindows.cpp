#include "qt/printing/QtTextPrinter.h"

namespace torquel {

// The Windows print system keeps the text as text: Qt's device prints it.
std::unique_ptr<TextPrinter> MakeSystemTextPrinter() {
    return std::make_unique<QtTextPrinter>();
}

} // namespace torquel
