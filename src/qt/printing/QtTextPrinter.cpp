/*
 * Turns a job's text into pages. Open readies a device through StartJob, Write gathers text, and
 * Close passes the whole of it to PrintJob, where RenderTextLines draws it with a QPainter. The
 * calls must come in that order, because PrintJob draws on the QPrinter that StartJob made.
 * Failures leave as PrintError.
 */
#include "qt/printing/QtTextPrinter.h"

#include "runtime/LineEnds.h"
#include "runtime/RunTimeError.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>

namespace torquel {

std::vector<std::string> PrintedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(kCrLf, start);
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + kCrLf.size();
    }
    // "a\r\n\r\nb" gives "a", an empty line and "b", while "a\r\n" gives "a" alone.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

QtTextPrinter::QtTextPrinter() = default;

QtTextPrinter::QtTextPrinter(const QString& pdfPath, const std::optional<QPageLayout>& layout)
    : pdfPath_(pdfPath), layout_(layout) {}

QtTextPrinter::~QtTextPrinter() = default;

void JobTextPrinter::Open() {
    if (jobRunning_) {
        throw PrintError(kPrintingInProgress);
    }
    // StartJob may throw, so the flag is set after it: a failed Open leaves no job marked as
    // running.
    StartJob();
    pending_.clear();
    jobRunning_ = true;
}

void JobTextPrinter::Close() {
    // The flag falls before printing, so that an exception from PrintJob does not block the next
    // Open.
    jobRunning_ = false;
    const std::string text = std::move(pending_);
    pending_.clear();
    PrintJob(text, font_);
}

QPrinterInfo DefaultPrinter() {
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull()) {
        throw PrintError(kNoDefaultPrinter);
    }
    return target;
}

void QtTextPrinter::StartJob() {
    if (pdfPath_.isEmpty()) {
        printer_ = std::make_unique<QPrinter>(DefaultPrinter(), QPrinter::HighResolution);
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfPath_);
        if (layout_) {
            printer_->setPageLayout(*layout_);
        }
    }
    printer_->setDocName(QString::fromLatin1(kPrintJobName));
    printer_->setCreator(QStringLiteral("Torquel"));
    if (!printer_->isValid()) {
        throw PrintError(kPrinterNotValid);
    }
}

void QtTextPrinter::PrintJob(const std::string& text, const QFont& font) {
    if (RenderTextLines(*printer_, font, text) == 0) {
        throw PrintError(kPrinterNotValid);
    }
}

int RenderTextLines(QPrinter& printer, const QFont& font, const std::string& text) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return 0;
    }
    painter.setFont(font); // its point size resolves at the printer's resolution
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal lineHeight = painter.fontMetrics().lineSpacing();
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Counting starts at one, so even an empty text returns 1 and zero means that painting could
    // not begin.
    int pages = 1;
    qreal y = 0;
    for (const std::string& line : PrintedLines(text)) {
        QTextLayout layout(QString::fromStdString(line), painter.font(), &printer);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
            piece.setLineWidth(page.width());
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine piece = layout.lineAt(i);
            // Without the y > 0 test, a page lower than one line would be left blank again and
            // again.
            if (y + lineHeight > page.height() && y > 0) {
                printer.newPage();
                ++pages;
                y = 0;
            }
            // draw adds the piece's own place in its layout, which is taken off here because y
            // already counts from the page top.
            piece.draw(&painter, QPointF(0, y - piece.y()));
            y += lineHeight;
        }
    }
    painter.end();
    return pages;
}

} // namespace torquel
