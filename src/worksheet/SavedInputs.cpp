#include "worksheet/SavedInputs.h"

#include "runtime/RunTimeError.h"
#include "runtime/TextFile.h"

namespace torquel {

std::string SavedInputsText(const TemplateEntryTexts& texts) {
    std::string text;
    for (const std::string& entry : texts) {
        text += entry;
        text += ' ';
    }
    return text;
}

void WriteSavedInputs(const std::string& path, const TemplateEntryTexts& texts) {
    OnFile(path, [&] {
        DeleteFileIfExists(path);
        TextFileWriter file(path);
        file.Write(SavedInputsText(texts));
        file.Close();
    });
}

void LookAtSavedInputs(const std::string& path) {
    if (FileExists(path)) {
        OnFile(path, [&] { OpenAndCloseForReading(path); });
    }
}

std::string SavedInputsPath(const std::string& folder, const std::string& fileName) {
    return folder + "/" + fileName;
}

} // namespace torquel
