// The printer used as a text file: opening it starts a job, the text written
// comes out as printed lines (a CR LF ends a line, over-wide lines wrap, a full
// page goes on on the next), and closing it ends the job and hands it on.
#pragma once

#include <QFont>
#include <QString>

#include <memory>
#include <string>

class QPrinter;

namespace torquel {

class TextPrinter {
public:
    virtual ~TextPrinter() = default;
    // The canvas font; it stays set until the next print command sets it.
    virtual void SetFont(const QFont& font) = 0;
    virtual void SetFontPointSize(int points) = 0;
    // Raises PrintError when no job can start.
    virtual void Open() = 0;
    virtual void Write(const std::string& text) = 0;
    virtual void Close() = 0;
};

// The system's default printer through Qt (CUPS on Linux), or a PDF file.
class QtTextPrinter : public TextPrinter {
public:
    // Prints on the default printer, with no dialog.
    QtTextPrinter();
    // Writes each job to the given PDF file instead.
    explicit QtTextPrinter(const QString& pdfPath);
    ~QtTextPrinter() override;

    void SetFont(const QFont& font) override { font_ = font; }
    void SetFontPointSize(int points) override { font_.setPointSize(points); }
    void Open() override;
    void Write(const std::string& text) override { pending_ += text; }
    void Close() override;

private:
    QString pdfPath_;
    QFont font_;
    std::unique_ptr<QPrinter> printer_;
    std::string pending_;
    bool jobRunning_ = false;
};

// Draws the text line by line from the top of the printable area: each CR LF
// ends a line, a line wider than the page wraps, a full page continues on a
// new one. Returns the number of pages used.
int RenderTextLines(QPrinter& printer, const QFont& font, const std::string& text);

} // namespace torquel
