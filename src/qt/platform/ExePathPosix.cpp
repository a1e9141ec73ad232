#include "qt/platform/ExePath.h"

#include <QCoreApplication>

namespace torquel {

std::string ExeDirectory() {
    return QCoreApplication::applicationDirPath().toStdString();
}

} // namespace torquel
