// Torquel: program start.
#include "app/Settings.h"
#include "platform/ExePath.h"
#include "platform/QtDialogs.h"
#include "platform/TextPrinter.h"
#include "results/TemplateResults.h"
#include "worksheet/TemplateForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    torquel::SetProgramTexts();
    QApplication app(argc, argv);
    torquel::QtDialogs dialogs;
    const auto terminate = [] { QCoreApplication::quit(); };
    torquel::TfrmTemplate frmTemplate(dialogs, &torquel::ExeDirectory, terminate);
    torquel::QtTextPrinter printer;
    torquel::TfrmTemplateResults frmTemplateResults(dialogs, printer, terminate);
    frmTemplate.SetResultsWindow(&frmTemplateResults);
    frmTemplateResults.SetWorksheet(&frmTemplate);
    frmTemplate.show();
    return app.exec();
}
