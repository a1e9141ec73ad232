// A long session through the real widgets: 10,000 Compute / Return to
// Worksheet cycles. Reports the resident memory after the first 100 cycles and
// after all of them, and fails when the growth passes the bound. The memo's
// own text growth is kept out of the figure by Clear Results after every 100th
// report, so what remains is what the cycles themselves keep.
#include "RecordingDialogs.h"
#include "RecordingPrinter.h"
#include "app/Settings.h"
#include "qt/results/TemplateResults.h"
#include "qt/worksheet/TemplateForm.h"
#include "support/Files.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kCycles = 10000;
constexpr int kWarmUp = 100;
constexpr int kClearEvery = 100;
constexpr long kBoundKiB = 2 * 1024;

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    torquel::SetProgramTexts();
    const std::string folder = torquel::test::MakeSharedTempFolder();
    torquel::test::RecordingDialogs dialogs;
    torquel::test::RecordingPrinter printer;
    torquel::TfrmTemplateResults results(dialogs, printer, [] {});
    torquel::TfrmTemplate worksheet(
        dialogs, results, [&] { return folder; }, [] {});
    worksheet.show();

    const char* entries[] = {"40", "50", "10", "20", "24", "8"};
    const auto fields = worksheet.Entries();
    for (int k = 0; k < torquel::kRowCount; ++k) {
        QTest::keyClicks(fields[k], QString::fromLatin1(entries[k]));
    }
    long afterWarmUp = 0;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        QTest::mouseClick(worksheet.cmdCompute, Qt::LeftButton);
        QTest::mouseClick(results.cmdReturn, Qt::LeftButton);
        if (cycle % kClearEvery == 0) {
            QTest::mouseClick(results.cmdClearResults, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        if (cycle % 1000 == 0 && std::getenv("TORQUEL_TRACE")) {
            std::printf("%d %ld\n", cycle, ResidentKiB());
        }
        if (cycle == kWarmUp) {
            afterWarmUp = ResidentKiB();
        }
    }
    const long afterAll = ResidentKiB();
    std::filesystem::remove_all(folder);

    const long growth = afterAll - afterWarmUp;
    std::printf("long session: %d cycles; resident %ld KiB after %d, %ld KiB after %d; "
                "growth %ld KiB, bound %ld KiB; %zu boxes shown\n",
                kCycles, afterWarmUp, kWarmUp, afterAll, kCycles, growth, kBoundKiB,
                dialogs.shown.size());
    const bool ok = dialogs.shown.empty() && growth <= kBoundKiB;
    std::printf("%d passed, %d failed\n", ok ? 1 : 0, ok ? 0 : 1);
    return ok ? 0 : 1;
}
