#include "qt/platform/ExePath.h"

#include "worksheet/SavedInputs.h"

#include <QCoreApplication>
#include <QDir>

namespace torquel {

// On Windows the folder follows the program's own rule on the full path
// (backslashes, the first ".exe" mark), as the saved-inputs file always has.
std::string ExeDirectory() {
    return ExeDirectoryFromPath(
        QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString());
}

} // namespace torquel
