#include "app/Settings.h"

#include <cctype>

namespace torquel {

std::string ProgramTitle;
std::string DataFileName;
int InputCount = 0;
int RestoredInputCount = 0;
bool MatrixEnabled = false;
bool GridEnabled = false;

void SetProgramTexts() {
    ProgramTitle = kProgramTitle;
    DataFileName = kDataFileName;
}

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

} // namespace torquel
