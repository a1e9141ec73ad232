#include "worksheet/SavedInputs.h"

#include "runtime/RunTimeError.h"
#include "runtime/TextFile.h"

#include <cctype>

namespace torquel {

namespace {

bool IsExtensionMarkAt(const std::string& path, std::size_t i) {
    if (i + 4 > path.size() || path[i] != '.') {
        return false;
    }
    auto upper = [&](std::size_t k) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(path[k])));
    };
    return upper(i + 1) == 'E' && upper(i + 2) == 'X' && upper(i + 3) == 'E';
}

} // namespace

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

std::string ExeDirectoryFromPath(const std::string& programPath) {
    // Positions are counted from 1 as in the rule; index = position - 1.
    const std::size_t length = programPath.size();
    std::size_t lastBackslash = 1;
    bool found = false;
    for (std::size_t position = 1; position < length && !found; ++position) {
        if (programPath[position - 1] == '\\') {
            lastBackslash = position;
        } else if (IsExtensionMarkAt(programPath, position - 1)) {
            found = true;
        }
    }
    return found ? programPath.substr(0, lastBackslash - 1) : std::string();
}

std::string SavedInputsPath(const std::string& folder, const std::string& fileName) {
    return folder + "/" + fileName;
}

} // namespace torquel
