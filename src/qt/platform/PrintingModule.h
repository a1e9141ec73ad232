// The printing module of a CUPS system: the printer device with Qt's print
// support and CUPS, and the libraries those bring (some twenty: Kerberos,
// GnuTLS, Avahi), in a module of its own that the program loads when it first
// makes its printer, not at its start (PrintingModulePosix.cpp).
#pragma once

#include "qt/platform/TextPrinter.h"

#include <memory>
#include <string>

namespace torquel {

// The module's one entry: a C function that makes a new printer device,
// which the caller owns.
inline constexpr const char* kPrintingModuleEntry = "torquel_make_system_text_printer";
using MakePrinterEntry = TextPrinter* (*)();

// The printer device of the module at `modulePath`, loaded (once) and kept
// loaded for the program's life; where it cannot be loaded, a device whose
// every job fails to start with a PrintError that names the module and why.
std::unique_ptr<TextPrinter> LoadSystemTextPrinter(const std::string& modulePath);

// The start of that error's text.
inline constexpr const char* kPrintingUnavailable = "Printing is not available: the module ";

} // namespace torquel
