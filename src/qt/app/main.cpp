// Torquel: program start.
#include "app/BuildInfo.h"
#include "app/Settings.h"
#include "qt/platform/DataFolder.h"
#include "qt/platform/QtDialogs.h"
#include "qt/platform/TextPrinter.h"
#include "qt/platform/TopLevel.h"
#include "qt/results/TemplateResults.h"
#include "qt/worksheet/TemplateForm.h"

#ifdef TORQUEL_STARTUP_PROBE
#include "StartupProbe.h"
#endif

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

namespace {

#ifdef TORQUEL_INSTALLED_LAYOUT
constexpr torquel::SavedInputsPlace kSavedInputsPlace = torquel::SavedInputsPlace::UserDataFolder;
#else
constexpr torquel::SavedInputsPlace kSavedInputsPlace = torquel::SavedInputsPlace::BesideProgram;
#endif

// The title-bar and task-bar sizes; launchers and docks take the larger ones
// from the installed icon theme, which the desktop file names.
QIcon ProgramIcon() {
    QIcon icon;
    for (int size : torquel::kWindowIconSizes) {
        // Read as PNG, and as nothing else: a reader left to tell the format
        // itself loads every image format plugin first (GIF, ICO, JPEG).
        QImageReader reader(QStringLiteral(":/icons/%1-%2.png")
                                .arg(QLatin1String(torquel::kApplicationId))
                                .arg(size),
                            "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace

int main(int argc, char** argv) {
#ifdef TORQUEL_STARTUP_PROBE
    torquel::StartStartupClock();
#endif
    torquel::SetProgramTexts();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QLatin1String(torquel::kApplicationId));
    torquel::QtDialogs dialogs;
    // The results window and its printer are made when first needed: the
    // first window shows without waiting for them.
    std::unique_ptr<torquel::TextPrinter> printer;
    std::unique_ptr<torquel::TfrmTemplateResults> frmTemplateResults;
    const auto results = [&]() -> torquel::TfrmTemplateResults& {
        if (!frmTemplateResults) {
            printer = torquel::MakeSystemTextPrinter();
            frmTemplateResults = std::make_unique<torquel::TfrmTemplateResults>(
                dialogs, *printer, torquel::EndProgram);
        }
        return *frmTemplateResults;
    };
    torquel::TfrmTemplate frmTemplate(
        dialogs, torquel::TfrmTemplate::ResultsWindow(results),
        [] { return torquel::SavedInputsFolder(kSavedInputsPlace); }, torquel::EndProgram);
    frmTemplate.show();
#ifdef TORQUEL_STARTUP_PROBE
    torquel::ReportFirstEventLoopPass();
#endif
    return app.exec();
}
