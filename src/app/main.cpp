// Torquel: program start.
#include "app/Settings.h"
#include "platform/DataFolder.h"
#include "platform/QtDialogs.h"
#include "platform/TextPrinter.h"
#include "platform/TopLevel.h"
#include "results/TemplateResults.h"
#include "worksheet/TemplateForm.h"

#include <QApplication>
#include <QIcon>

namespace {

#ifdef TORQUEL_INSTALLED_LAYOUT
constexpr torquel::SavedInputsPlace kSavedInputsPlace = torquel::SavedInputsPlace::UserDataFolder;
#else
constexpr torquel::SavedInputsPlace kSavedInputsPlace = torquel::SavedInputsPlace::BesideProgram;
#endif

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/io.github.torquel.Torquel-%1.png").arg(size));
    }
    return icon;
}

} // namespace

int main(int argc, char** argv) {
    torquel::SetProgramTexts();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.torquel.Torquel"));
    torquel::QtDialogs dialogs;
    torquel::QtTextPrinter printer;
    torquel::TfrmTemplateResults frmTemplateResults(dialogs, printer, torquel::EndProgram);
    torquel::TfrmTemplate frmTemplate(
        dialogs, frmTemplateResults, [] { return torquel::SavedInputsFolder(kSavedInputsPlace); },
        torquel::EndProgram);
    frmTemplate.show();
    return app.exec();
}
