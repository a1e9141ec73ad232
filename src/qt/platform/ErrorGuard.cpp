#include "qt/platform/ErrorGuard.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace torquel {

std::string ErrorBoxCaption() {
    return ApplicationTitle(
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString());
}

void ShowRunTimeError(Dialogs& dialogs, const RunTimeError& error) {
    dialogs.ErrorBox(ErrorBoxCaption(), ErrorBoxText(error.Text()));
}

} // namespace torquel
