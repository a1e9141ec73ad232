// The printer used as a text file: opening it starts a job, the text written
// comes out as printed lines (a CR LF ends a line, over-wide lines wrap, a full
// page goes on on the next), and closing it ends the job and hands it on.
// The devices themselves are in qt/printing.
#pragma once

#include <QFont>

#include <memory>
#include <string>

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

// The system's default printer: on a CUPS system a CupsTextPrinter from the
// printing module, loaded now (PrintingModule.h), on Windows a QtTextPrinter
// (the Windows print system keeps the text as text).
std::unique_ptr<TextPrinter> MakeSystemTextPrinter();

} // namespace torquel
