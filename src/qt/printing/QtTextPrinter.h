// The printer devices through Qt's print support: a job's text gathered and
// printed when it ends, on the system's default printer or into a PDF file.
#pragma once

#include "qt/platform/TextPrinter.h"

#include <QFont>
#include <QPageLayout>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QPrinterInfo;

namespace torquel {

// The name of every print job, and the title of a PDF printed: the system's
// print queue and a PDF reader show it.
inline constexpr const char* kPrintJobName = "Torquel results";

// A device that gathers a job's text and prints it when the job ends: the
// canvas font, the text written, and "Printing in progress" for a job opened
// while one runs. Each device starts and prints a job its own way.
class JobTextPrinter : public TextPrinter {
public:
    void SetFont(const QFont& font) override { font_ = font; }
    void SetFontPointSize(int points) override { font_.setPointSize(points); }
    void Open() override;
    void Write(const std::string& text) override { pending_ += text; }
    void Close() override;

protected:
    // Raises PrintError when no job can start.
    virtual void StartJob() = 0;
    // Prints the job's whole text in `font`; raises PrintError when it fails.
    virtual void PrintJob(const std::string& text, const QFont& font) = 0;

private:
    QFont font_;
    std::string pending_;
    bool jobRunning_ = false;
};

// The system's default printer through Qt, or a PDF file.
class QtTextPrinter : public JobTextPrinter {
public:
    // Prints on the default printer, with no dialog.
    QtTextPrinter();
    // Writes each job to the given PDF file instead, on the page layout given
    // (else Qt's default page).
    explicit QtTextPrinter(const QString& pdfPath,
                           const std::optional<QPageLayout>& layout = std::nullopt);
    ~QtTextPrinter() override;

protected:
    void StartJob() override;
    void PrintJob(const std::string& text, const QFont& font) override;

private:
    QString pdfPath_;
    std::optional<QPageLayout> layout_;
    std::unique_ptr<QPrinter> printer_;
};

// The system's default printer, or a PrintError with the printing layer's
// text when there is none.
QPrinterInfo DefaultPrinter();

// The printed lines of a text: the text split at CR LF; what follows the last
// CR LF is a line only when it is not empty.
std::vector<std::string> PrintedLines(const std::string& text);

// The texts of the printing layer's errors.
inline constexpr const char* kNoDefaultPrinter = "There is no default printer currently selected";
inline constexpr const char* kPrinterNotValid = "Printer selected is not valid";
inline constexpr const char* kPrintingInProgress = "Printing in progress";

// Draws the text line by line from the top of the printable area: each CR LF
// ends a line, a line wider than the page wraps, a full page continues on a
// new one. Returns the number of pages used.
int RenderTextLines(QPrinter& printer, const QFont& font, const std::string& text);

} // namespace torquel
