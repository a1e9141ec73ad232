#include "qt/printing/CupsTextPrinter.h"

#include "runtime/RunTimeError.h"
#include "runtime/TextFile.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <cmath>

namespace torquel {

namespace {

// Courier's advance is 0.6 em; a line takes 1.133 em (Courier New's, as the
// windows' memo spaces its lines).
constexpr double kCourierAdvance = 0.6;
constexpr double kLineSpacing = 1.133;
constexpr double kCourierAscent = 0.833;
// Columns between tab stops.
constexpr std::size_t kTabColumns = 8;

// The PostScript prolog: Courier with Latin-1 codes (the hyphen as a hyphen,
// where ISOLatin1Encoding has a minus sign) and a procedure that shows a line.
constexpr const char* kProlog =
    "/TorquelEncoding ISOLatin1Encoding dup length array copy dup 45 /hyphen put def\n"
    "/TorquelCourier /Courier findfont dup length dict begin\n"
    "  { 1 index /FID ne { def } { pop pop } ifelse } forall\n"
    "  /Encoding TorquelEncoding def currentdict end definefont pop\n"
    "/L { moveto show } bind def\n";

// A line with its tabs as blanks to the next tab stop.
std::string TabsAsBlanks(const std::string& line) {
    std::string expanded;
    for (const char c : line) {
        if (c == '\t') {
            expanded.append(kTabColumns - expanded.size() % kTabColumns, ' ');
        } else {
            expanded += c;
        }
    }
    return expanded;
}

// A line cut into pieces of at most `columns` characters: after the last
// blank of a piece where it has one, else anywhere.
std::vector<std::string> WrappedPieces(const std::string& line, std::size_t columns) {
    std::vector<std::string> pieces;
    std::string rest = line;
    while (rest.size() > columns) {
        const std::size_t blank = rest.rfind(' ', columns - 1);
        const std::size_t cut = blank == std::string::npos || blank == 0 ? columns : blank + 1;
        pieces.push_back(rest.substr(0, cut));
        rest.erase(0, cut);
    }
    pieces.push_back(rest);
    return pieces;
}

// A PostScript string of Latin-1 text: brackets and backslashes escaped,
// control bytes and the upper half as octal codes.
std::string PostScriptString(const std::string& text) {
    std::string out = "(";
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (code < 0x20 || code >= 0x7F) {
            const char octal[] = {'\\', static_cast<char>('0' + (code >> 6)),
                                  static_cast<char>('0' + ((code >> 3) & 7)),
                                  static_cast<char>('0' + (code & 7)), '\0'};
            out += octal;
        } else {
            out += c;
        }
    }
    return out + ")";
}

std::string Number(double value) {
    return QString::number(value, 'f', 2).toStdString();
}

// Submits a file to CUPS as one job; the file is the caller's to remove.
void Submit(const QString& printer, const std::string& path) {
    if (cupsPrintFile(printer.toUtf8().constData(), path.c_str(), kPrintJobName, 0, nullptr) == 0) {
        throw PrintError(kPrinterNotValid);
    }
}

} // namespace

std::optional<std::string> Latin1Text(const std::string& text) {
    const QString wide = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (const QChar c : wide) {
        if (c.unicode() > 0xFF) {
            return std::nullopt;
        }
    }
    return wide.toLatin1().toStdString();
}

std::string TextPostScript(const std::string& latin1, double points, const QPageLayout& layout,
                           int& pages) {
    const QRectF page = layout.fullRect(QPageLayout::Point);
    const QRectF area = layout.paintRect(QPageLayout::Point);
    const double lineHeight = kLineSpacing * points;
    const auto columns = static_cast<std::size_t>(
        std::max(1.0, std::floor(area.width() / (kCourierAdvance * points))));
    std::string body;
    pages = 1;
    double y = 0;
    const auto startPage = [&] {
        body += "%%Page: " + std::to_string(pages) + " " + std::to_string(pages) + "\n" +
                "/TorquelCourier findfont " + Number(points) + " scalefont setfont\n";
    };
    startPage();
    for (const std::string& line : PrintedLines(latin1)) {
        for (const std::string& piece : WrappedPieces(TabsAsBlanks(line), columns)) {
            if (y + lineHeight > area.height() && y > 0) {
                body += "showpage\n";
                ++pages;
                y = 0;
                startPage();
            }
            const double baseline = page.height() - area.top() - y - kCourierAscent * points;
            body += PostScriptString(piece) + " " + Number(area.left()) + " " + Number(baseline) +
                    " L\n";
            y += lineHeight;
        }
    }
    body += "showpage\n";
    return "%!PS-Adobe-3.0\n%%Title: " + std::string(kPrintJobName) +
           "\n%%Creator: Torquel\n%%Pages: " + std::to_string(pages) +
           "\n%%DocumentMedia: " + "page " + Number(page.width()) + " " + Number(page.height()) +
           " 0 () ()\n%%EndComments\n%%BeginProlog\n" + kProlog + "%%EndProlog\n" +
           "<< /PageSize [" + Number(page.width()) + " " + Number(page.height()) +
           "] >> setpagedevice\n" + body + "%%EOF\n";
}

void CupsTextPrinter::StartJob() {
    const QPrinterInfo target = DefaultPrinter();
    const QPrinter printer(target, QPrinter::HighResolution);
    if (!printer.isValid()) {
        throw PrintError(kPrinterNotValid);
    }
    printerName_ = target.printerName();
    layout_ = printer.pageLayout();
}

void CupsTextPrinter::PrintJob(const std::string& text, const QFont& font) {
    const std::optional<std::string> latin1 = Latin1Text(text);
    QTemporaryFile file(QDir::tempPath() + (latin1 ? QStringLiteral("/torquel-print-XXXXXX.ps")
                                                   : QStringLiteral("/torquel-print-XXXXXX.pdf")));
    if (!file.open()) {
        throw PrintError(kPrinterNotValid);
    }
    file.close();
    const std::string path = file.fileName().toStdString();
    if (latin1) {
        int pages = 0;
        ReplaceFileContent(path, TextPostScript(*latin1, font.pointSizeF(), layout_, pages));
    } else {
        QtTextPrinter pdf(file.fileName(), layout_);
        pdf.SetFont(font);
        pdf.Open();
        pdf.Write(text);
        pdf.Close();
    }
    Submit(printerName_, path);
}

} // namespace torquel
