// Torquel: program start.
#include "app/Settings.h"
#include "platform/ExePath.h"
#include "platform/QtDialogs.h"
#include "results/TemplateResults.h"
#include "worksheet/TemplateForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    torquel::SetProgramTexts();
    QApplication app(argc, argv);
    torquel::QtDialogs dialogs;
    const auto terminate = [] { QCoreApplication::quit(); };
    torquel::TfrmTemplate frmTemplate(dialogs, &torquel::ExeDirectory, terminate);
    torquel::TfrmTemplateResults frmTemplateResults(dialogs, terminate);
    frmTemplate.SetResultsWindow(&frmTemplateResults);
    frmTemplateResults.SetWorksheet(&frmTemplate);
    frmTemplate.show();
    return app.exec();
}
