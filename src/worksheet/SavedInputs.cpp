#include "worksheet/SavedInputs.h"

#include "runtime/TextFile.h"

namespace torquel {

void WriteSavedInputs(const std::string& path, const TemplateEntryTexts& texts) {
    DeleteFileIfExists(path);
    TextFileWriter file(path);
    for (const std::string& text : texts) {
        file.Write(text);
        file.Write(" ");
    }
    file.Close();
}

void LookAtSavedInputs(const std::string& path) {
    if (FileExists(path)) {
        OpenAndCloseForReading(path);
    }
}

std::string SavedInputsPath(const std::string& folder, const std::string& fileName) {
    return folder + "/" + fileName;
}

} // namespace torquel
