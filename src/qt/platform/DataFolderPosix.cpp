#include "qt/platform/DataFolder.h"

#include "qt/platform/ExePath.h"

#include <QDir>
#include <QStandardPaths>

namespace torquel {

std::string SavedInputsFolder(SavedInputsPlace place) {
    if (place == SavedInputsPlace::BesideProgram) {
        return ExeDirectory();
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder); // a failure shows as the I/O error of the first save
    return folder.toStdString();
}

} // namespace torquel
