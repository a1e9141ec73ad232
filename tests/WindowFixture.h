// Both windows wired as at program start, with recorded dialogs and a
// saved-inputs folder of the test's own.
#pragma once

#include "RecordingDialogs.h"
#include "RecordingPrinter.h"
#include "app/Settings.h"
#include "qt/platform/MemoView.h"
#include "qt/results/TemplateResults.h"
#include "qt/worksheet/TemplateForm.h"
#include "support/Files.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace torquel::test {

// Gives each test a live worksheet window and results window, driven by simulated keys and clicks
// and read back as plain text. SetUp builds the results first because the worksheet takes a
// reference to them, then waits until the worksheet is active before the test body runs. Both
// windows share one terminate callback, which only counts in terminated, so a test can check a
// program exit without ending the process.
class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeSharedTempFolder();
        SetProgramTexts();
        const auto terminate = [this] { ++terminated; };
        results = std::make_unique<TfrmTemplateResults>(dialogs, printer, terminate);
        worksheet = std::make_unique<TfrmTemplate>(
            dialogs, *results, [this] { return folder; }, terminate);
        worksheet->show();
        ASSERT_TRUE(WaitUntilActive(worksheet.get()));
    }

    void TearDown() override {
        // The worksheet refers to the results, so it has to go first. Left to the destructor the
        // order would be the reverse, since results is declared last and members are destroyed
        // from the last to the first.
        worksheet.reset();
        results.reset();
        std::filesystem::permissions(folder, std::filesystem::perms::all);
        std::filesystem::remove_all(folder);
    }

    // Types each text into its row's field, key by key.
    void TypeEntries(const std::vector<const char*>& texts) {
        // Fewer texts than fields leave the remaining fields untouched; more would index past the
        // end.
        const auto fields = worksheet->Entries();
        for (std::size_t k = 0; k < texts.size(); ++k) {
            QTest::keyClicks(fields[k], QString::fromLatin1(texts[k]));
        }
    }

    // The window system activates a newly shown window through its event queue.
    static bool WaitUntilActive(QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }

    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    void Compute(const std::vector<const char*>& texts) {
        TypeEntries(texts);
        Click(worksheet->cmdCompute);
    }

    std::string Memo() const { return MemoText(*results->memoResults); }
    std::string SavedInputs() const { return ReadFile(worksheet->SavedInputsFile()); }

    RecordingDialogs dialogs;
    RecordingPrinter printer;
    std::string folder;
    int terminated = 0;
    std::unique_ptr<TfrmTemplate> worksheet;
    std::unique_ptr<TfrmTemplateResults> results;
};

} // namespace torquel::test
