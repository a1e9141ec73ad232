// The printing module's entry (qt/platform/PrintingModule.h): the one symbol
// it exports.
#include "qt/platform/PrintingModule.h"
#include "qt/printing/CupsTextPrinter.h"

#include <string_view>
#include <type_traits>

// Hands the caller a new heap-allocated printer under an unmangled, exported name, so that it can
// be looked up by string at run time; nothing here deletes the object.
extern "C" [[gnu::visibility("default")]] torquel::TextPrinter* torquel_make_system_text_printer() {
    return new torquel::CupsTextPrinter();
}

static_assert(
    std::is_same_v<decltype(&torquel_make_system_text_printer), torquel::MakePrinterEntry>,
    "the entry has the type the program calls it by");
// A renamed function or constant stops the build here.
static_assert(std::string_view(torquel::kPrintingModuleEntry) == "torquel_make_system_text_printer",
              "the entry has the name the program looks it up by");
