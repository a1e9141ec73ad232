#include "qt/platform/ErrorGuard.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace torquel {

std::string ErrorBoxCaption() {
    return ApplicationTitle(
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString());
}

// The error's text as described, and below it the file and the system's
// words where the error knows them.
void ShowRunTimeError(Dialogs& dialogs, const RunTimeError& error) {
    const std::string detail = ErrorBoxDetail(error);
    dialogs.ErrorBox(ErrorBoxCaption(),
                     ErrorBoxText(error.Text()) + (detail.empty() ? "" : "\n\n" + detail));
}

} // namespace torquel
