// A printer text device for the window tests: it records each job's text and
// the canvas font it was printed in.
#pragma once

#include "qt/platform/TextPrinter.h"
#include "runtime/RunTimeError.h"

#include <optional>
#include <string>
#include <vector>

namespace torquel::test {

class RecordingPrinter : public TextPrinter {
public:
    struct Job {
        std::string text;
        QString family;
        int points = 0;
    };

    void SetFont(const QFont& font) override { font_ = font; }
    void SetFontPointSize(int points) override { font_.setPointSize(points); }
    // The canvas font as the program last set it.
    QFont Font() const { return font_; }
    void Open() override {
        if (failure) {
            throw *failure;
        }
        jobs.push_back({"", font_.family(), font_.pointSize()});
    }
    void Write(const std::string& text) override { jobs.back().text += text; }
    void Close() override {}

    std::vector<Job> jobs;
    std::optional<PrintError> failure;

private:
    QFont font_;
};

} // namespace torquel::test
