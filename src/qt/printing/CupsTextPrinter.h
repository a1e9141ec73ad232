// The default printer of a CUPS system as the printer text device; each job
// is handed to CUPS named kPrintJobName. A job whose characters all lie in
// Latin-1 goes as PostScript set in the printer's Courier (the metrics of
// Courier New), whose text the print filters keep as text, so that a print
// to a PDF queue (cups-pdf) can be searched and copied; Qt's PDF, whose CID
// fonts those filters turn into bitmaps without their characters, carries a
// job with any other character.
#pragma once

#include "qt/printing/QtTextPrinter.h"

#include <QPageLayout>

#include <optional>

namespace torquel {

class CupsTextPrinter : public JobTextPrinter {
protected:
    void StartJob() override;
    void PrintJob(const std::string& text, const QFont& font) override;

private:
    QString printerName_;
    QPageLayout layout_;
};

// The text (UTF-8) in Latin-1, or nothing when a character lies beyond it.
std::optional<std::string> Latin1Text(const std::string& text);

// The Latin-1 text as a PostScript document, as the device prints it: lines
// from the top of the layout's printable area in Courier at `points`, each CR
// LF ending a line, a tab as blanks to the next of every eighth column, a
// line wider than the area wrapped (at a blank where one stands in it), a
// full page continued on the next. `pages` gets the number of pages.
std::string TextPostScript(const std::string& latin1, double points, const QPageLayout& layout,
                           int& pages);

} // namespace torquel
