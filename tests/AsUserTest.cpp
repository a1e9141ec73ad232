// The window tests that need an ordinary user: root would write and read the
// protected files all the same. Their suites' names end in AsUser, and the
// ctest entry gui_tests_as_user runs them as one (POSIX systems only).
#include "ProgramWindows.h"
#include "RecordingDialogs.h"
#include "RecordingPrinter.h"
#include "WindowFixture.h"
#include "support/Golden.h"

#include <unistd.h>

namespace torquel::test {
namespace {

class WindowsAsUser : public Windows {};

TEST_F(WindowsAsUser, SavedInputsInAnUnwritableFolderEndEveryComputeWithTheIoErrorBox) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "needs an ordinary user; run by gui_tests_as_user";
    }
    // State: the program's folder is not writable. Action: Compute, twice.
    // Expected: each ends in "File access denied.", the worksheet stays, no report.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    Compute(kWorked);
    Click(worksheet->cmdCompute);
    EXPECT_EQ(dialogs.Texts("error"), std::vector<std::string>(2, "File access denied."));
    EXPECT_TRUE(worksheet->isVisible());
    EXPECT_FALSE(results->isVisible());
    EXPECT_EQ(Memo(), "");
}

TEST(StartUpAsUser, UnreadableSavedInputsShowTheErrorBoxAndTheWorksheetStillOpens) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "needs an ordinary user; run by gui_tests_as_user";
    }
    // State: a saved-inputs file nobody may read. Action: program start.
    // Expected: the I/O error box, then the worksheet with its six empty rows.
    const std::string folder = MakeSharedTempFolder();
    const std::string file = folder + "/torquel.txt";
    std::ofstream(file) << "1 2 3 4 5 6   ";
    std::filesystem::permissions(file, std::filesystem::perms::none);
    ProgramWindows windows([&] { return folder; });
    auto& [texts, dialogs, printer, results, worksheet] = windows;
    worksheet.show();
    EXPECT_EQ(dialogs.Texts("error"), std::vector<std::string>{"File access denied."});
    for (int k = 0; k < kTemplateRowCount; ++k) {
        EXPECT_EQ(worksheet.Entries()[k]->isVisible(), k < kRowCount);
        EXPECT_TRUE(worksheet.Entries()[k]->text().isEmpty());
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace torquel::test
