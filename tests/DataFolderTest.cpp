// The saved-inputs file of an installed copy (the user's data folder) and of
// a portable one (beside the program): same bytes, same rules.
#include "qt/platform/DataFolder.h"
#include "ProgramWindows.h"
#include "RecordingDialogs.h"
#include "RecordingPrinter.h"
#include "WindowFixture.h"
#include "support/Golden.h"

#include <QLabel>
#include <QStandardPaths>

namespace torquel::test {
namespace {

class SavedInputsPlaces : public ::testing::TestWithParam<SavedInputsPlace> {
protected:
    void SetUp() override { QStandardPaths::setTestModeEnabled(true); }
    void TearDown() override { QStandardPaths::setTestModeEnabled(false); }
};

TEST_P(SavedInputsPlaces, ComputeWritesTheSameBytesAndClearDataDeletesThem) {
    // State: a worksheet whose saved-inputs folder is the place under test.
    // Action: Compute, then Return and Clear Data.
    // Expected: the 28 bytes in that folder, then no file.
    const SavedInputsPlace place = GetParam();
    const std::string expectedFolder =
        place == SavedInputsPlace::BesideProgram
            ? QCoreApplication::applicationDirPath().toStdString()
            : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    std::filesystem::remove_all(expectedFolder + "/torquel.txt");
    if (place == SavedInputsPlace::UserDataFolder) {
        std::filesystem::remove_all(expectedFolder);
    }
    EXPECT_EQ(SavedInputsFolder(place), expectedFolder);
    EXPECT_TRUE(std::filesystem::is_directory(expectedFolder)) << "created when missing";

    ProgramWindows windows([place] { return SavedInputsFolder(place); });
    auto& [texts, dialogs, printer, results, worksheet] = windows;
    worksheet.show();
    const char* entries[] = {"45.2", "50.1", "20", "30.5", "33.8", "18"};
    for (int k = 0; k < kRowCount; ++k) {
        QTest::keyClicks(worksheet.Entries()[k], entries[k]);
    }
    QTest::mouseClick(worksheet.cmdCompute, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(ReadFile(expectedFolder + "/torquel.txt"), "45.2 50.1 20 30.5 33.8 18   ");
    QTest::mouseClick(results.cmdReturn, Qt::LeftButton);
    QTest::mouseClick(worksheet.btnclearData, Qt::LeftButton);
    EXPECT_FALSE(std::filesystem::exists(expectedFolder + "/torquel.txt"));
}

INSTANTIATE_TEST_SUITE_P(InstalledAndPortable, SavedInputsPlaces,
                         ::testing::Values(SavedInputsPlace::UserDataFolder,
                                           SavedInputsPlace::BesideProgram));

} // namespace
} // namespace torquel::test
