#include "qt/platform/DataFolder.h"

#include "qt/platform/ExePath.h"

#include <QDir>
#include <QStandardPaths>

namespace torquel {

// An installed copy keeps the file in %LOCALAPPDATA%\Torquel.
std::string SavedInputsFolder(SavedInputsPlace place) {
    if (place == SavedInputsPlace::BesideProgram) {
        return ExeDirectory();
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Torquel");
    QDir().mkpath(folder); // a failure shows as the I/O error of the first save
    return QDir::toNativeSeparators(folder).toStdString();
}

} // namespace torquel
