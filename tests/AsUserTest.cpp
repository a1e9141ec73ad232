// The window tests that need an ordinary user: root would write and read the
// protected files all the same. Their suites' names end in AsUser, and the
// ctest entry gui_tests_as_user runs them as one (POSIX systems only).
#include "ProgramWindows.h"
#include "RecordingDialogs.h"
#include "RecordingPrinter.h"
#include "WindowFixture.h"
#include "support/Golden.h"

#include "runtime/RunTimeError.h"
#include "runtime/TextFile.h"

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace torquel::test {
namespace {

class WindowsAsUser : public Windows {};

TEST_F(WindowsAsUser, SavedInputsInAnUnwritableFolderEndEveryComputeWithTheIoErrorBox) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "needs an ordinary user; run by gui_tests_as_user";
    }
    // State: the program's folder is not writable. Action: Compute, twice.
    // Expected: each ends in "File access denied." naming torquel.txt, the
    // worksheet stays, no report.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    Compute(kWorked);
    Click(worksheet->cmdCompute);
    const std::vector<std::string> errors = dialogs.Texts("error");
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& error : errors) {
        EXPECT_TRUE(error.starts_with("File access denied.\n\nFile: ")) << error;
        EXPECT_NE(error.find(folder + "/torquel.txt"), std::string::npos) << error;
    }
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
    const std::vector<std::string> errors = dialogs.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "File access denied.\n\nFile: " + file + " (Permission denied)");
    for (int k = 0; k < kTemplateRowCount; ++k) {
        EXPECT_EQ(worksheet.Entries()[k]->isVisible(), k < kRowCount);
        EXPECT_TRUE(worksheet.Entries()[k]->text().isEmpty());
    }
    std::filesystem::remove_all(folder);
}

TEST(SaveAsUser, AFailedSaveInAFolderTheUserMayNotWriteLeavesTheOldFileWhole) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "needs an ordinary user; run by gui_tests_as_user";
    }
    // State: a saved report the user may write in a folder the user may not,
    // and room for less than the new report (a file size limit stands in for
    // a full disk). Action: save over it. Expected: an error, the old report
    // whole, byte for byte.
    const std::string folder = MakeSharedTempFolder();
    const std::string file = folder + "/results.txt";
    const std::string old(1111, 'o');
    std::ofstream(file, std::ios::binary) << old;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit was = limit;
    limit.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_THROW(ReplaceFileContent(file, std::string(10000, 'n')), RunTimeError);
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, signal);
    std::ifstream in(file, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, old);
    // And a save that fits goes over it where it stands, the rest cut off.
    ReplaceFileContent(file, "new\r\n");
    std::ifstream again(file, std::ios::binary);
    EXPECT_EQ(
        std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
        "new\r\n");
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace torquel::test
