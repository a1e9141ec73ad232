#include "qt/platform/PrintingModule.h"

#include "qt/platform/ExePath.h"
#include "runtime/RunTimeError.h"

#include <QDir>

#include <dlfcn.h>

#include <utility>

#ifndef TORQUEL_PRINTING_MODULE
#error "the build names the printing module's path from the program's folder"
#endif

namespace torquel {

namespace {

// A device whose jobs cannot start: each says why.
class UnavailablePrinter : public TextPrinter {
public:
    explicit UnavailablePrinter(std::string why) : why_(std::move(why)) {}
    void SetFont(const QFont&) override {}
    void SetFontPointSize(int) override {}
    void Open() override { throw PrintError(why_); }
    void Write(const std::string&) override {}
    void Close() override {}

private:
    std::string why_;
};

// dlerror's text without the path it starts with, which the message names.
std::string LoadError(const std::string& path) {
    const char* error = ::dlerror();
    std::string why = error != nullptr ? error : "no reason given";
    if (why.rfind(path + ": ", 0) == 0) {
        why.erase(0, path.size() + 2);
    }
    return why;
}

} // namespace

std::unique_ptr<TextPrinter> LoadSystemTextPrinter(const std::string& modulePath) {
    const std::string path = QDir::cleanPath(QString::fromStdString(modulePath)).toStdString();
    // Its symbols bound now, so that a missing one fails here and not in a
    // job; never unloaded: the device's code is the module's.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = module != nullptr ? ::dlsym(module, kPrintingModuleEntry) : nullptr;
    if (entry == nullptr) {
        return std::make_unique<UnavailablePrinter>(kPrintingUnavailable + path +
                                                    " cannot be loaded: " + LoadError(path));
    }
    return std::unique_ptr<TextPrinter>(reinterpret_cast<MakePrinterEntry>(entry)());
}

std::unique_ptr<TextPrinter> MakeSystemTextPrinter() {
    return LoadSystemTextPrinter(ExeDirectory() + "/" + TORQUEL_PRINTING_MODULE);
}

} // namespace torquel
