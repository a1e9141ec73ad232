// The saved-inputs file and the replacing save of a results file, with the
// I/O error each failure gives.
#include "runtime/TextFile.h"
#include "runtime/RunTimeError.h"
#include "runtime/SystemErrors.h"
#include "support/Files.h"
#include "support/IoCode.h"
#include "support/Unprivileged.h"
#include "worksheet/SavedInputs.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace torquel {
namespace {

namespace fs = std::filesystem;
using test::MakeSharedTempFolder;
using test::RunUnprivileged;

using test::IoCodeOf;

// Checks what ends up on disk and which numeric code a failure turns into, using real files in a
// temporary folder made afresh for each fixture test. IoCodeOf turns an action into a number, 0
// when it raised no error. RunUnprivileged wraps it where permission bits are expected to refuse
// or to steer the save, since root passes those bits. The last tests need no files and feed errno
// values straight to the mapping.
class Files : public ::testing::Test {
protected:
    void SetUp() override { folder_ = MakeSharedTempFolder(); }
    void TearDown() override {
        // Tests take write permission away from this folder, and an ordinary owner could not
        // delete its entries without it. Only the folder itself is reset, so a subfolder holding
        // files must keep its owner's write permission.
        fs::permissions(folder_, fs::perms::all);
        fs::remove_all(folder_);
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    std::string folder_;
};

TEST_F(Files, SavedInputsHoldTheEightTextsEachWithOneBlankAndNoLineBreak) {
    const std::string path = SavedInputsPath(folder_, "torquel.txt");
    WriteSavedInputs(path, {"45.2", "50.1", "20", "30.5", "33.8", "18", "", ""});
    EXPECT_EQ(test::ReadFile(path), "45.2 50.1 20 30.5 33.8 18   ");
    // The six filled texts have 4, 4, 2, 4, 4 and 2 characters, 20 in all; eight blanks, one for
    // each text even when it is empty, make 28.
    EXPECT_EQ(fs::file_size(path), 28u);
    WriteSavedInputs(path, {"1", "", "", "", "", "", "", ""});
    EXPECT_EQ(test::ReadFile(path), "1        ") << "a new file replaces the old, never appends";
}

TEST_F(Files, LookingAtTheSavedInputsReadsNothingAndAMissingFileIsNoError) {
    EXPECT_EQ(IoCodeOf([&] { LookAtSavedInputs(Path("absent.txt")); }), 0);
    std::ofstream(Path("junk.txt")) << "not numbers at all\n\n";
    EXPECT_EQ(IoCodeOf([&] { LookAtSavedInputs(Path("junk.txt")); }), 0);
}

TEST_F(Files, UnreadableSavedInputsGiveAccessDenied) {
    const std::string path = Path("torquel.txt");
    std::ofstream(path) << "1 2 3 ";
    fs::permissions(path, fs::perms::none);
    EXPECT_EQ(RunUnprivileged([&] { return IoCodeOf([&] { LookAtSavedInputs(path); }); }), 5);
}

TEST_F(Files, SavedInputsInAnUnwritableFolderGiveAccessDenied) {
    // Others keep read and search permission, so the path can still be reached and the missing
    // write permission is what refuses the new file.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    const std::string path = Path("torquel.txt");
    EXPECT_EQ(RunUnprivileged([&] {
                  return IoCodeOf([&] { WriteSavedInputs(path, {"1", "2", "3", "4", "5", "6"}); });
              }),
              5);
}

TEST_F(Files, ReplacingAFileWritesExactlyTheTextAndKeepsItsMode) {
    const std::string path = Path("results.txt");
    std::ofstream(path) << "an older and much longer content that must go entirely";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReplaceFileContent(path, "a\r\nb\r\n");
    EXPECT_EQ(test::ReadFile(path), "a\r\nb\r\n");
    // A file put in place by rename brings its own mode, so the old 0640 has to be carried over to
    // it. The mask leaves set-id and sticky bits out of the comparison.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReplaceFileContent(path, "");
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

// Tells a replaced file from a rewritten one: writing in place keeps the inode, while a rename
// brings in another, which cannot have the old number because both files exist until the rename.
// Gives 0 when stat fails.
std::uintmax_t InodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(Files, AWritableFileIsReplacedByRenameWhereTheFolderAllowsAndInPlaceWhereItDoesNot) {
    // A folder the user may write: a new file is renamed over the old one.
    const std::string open = Path("open.txt");
    std::ofstream(open) << "older content";
    const std::uintmax_t before = InodeOf(open);
    ReplaceFileContent(open, "new\r\n");
    EXPECT_EQ(test::ReadFile(open), "new\r\n");
    EXPECT_NE(InodeOf(open), before) << "the atomic replace";

    // A folder the user may not write, holding a file the user may: written in place.
    fs::create_directory(Path("locked"));
    const std::string inLocked = Path("locked") + "/shared.txt";
    std::ofstream(inLocked) << "an older and longer content";
    fs::permissions(inLocked, fs::perms::all);
    // The folder is locked only after the file is made. Others can then reach the file but create
    // or rename nothing beside it, which leaves writing in place; the owner keeps all rights so
    // that TearDown can delete the file.
    fs::permissions(Path("locked"),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::uintmax_t lockedBefore = InodeOf(inLocked);
    EXPECT_EQ(RunUnprivileged(
                  [&] { return IoCodeOf([&] { ReplaceFileContent(inLocked, "kept\r\n"); }); }),
              0);
    EXPECT_EQ(test::ReadFile(inLocked), "kept\r\n");
    EXPECT_EQ(InodeOf(inLocked), lockedBefore) << "the file written where it stands";
}

TEST_F(Files, ReplacingThroughALinkReplacesTheFileItPointsTo) {
    std::ofstream(Path("real.txt")) << "old";
    fs::create_symlink(Path("real.txt"), Path("link.txt"));
    ReplaceFileContent(Path("link.txt"), "new");
    // is_symlink looks at the link itself, so it would be false had a rename landed on the link's
    // own path instead of its target.
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ(test::ReadFile(Path("real.txt")), "new");
}

TEST_F(Files, FailedSavesNameTheirCauseAndLeaveTheOldFileWhole) {
    const std::string readOnly = Path("readonly.txt");
    std::ofstream(readOnly) << "keep me";
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::others_read);
    // A rename asks for no write permission on the file it replaces, so the file's own mode has to
    // be respected separately.
    EXPECT_EQ(RunUnprivileged([&] { return IoCodeOf([&] { ReplaceFileContent(readOnly, "x"); }); }),
              5)
        << "a write-protected file: File access denied";
    EXPECT_EQ(test::ReadFile(readOnly), "keep me");

    EXPECT_EQ(IoCodeOf([&] { ReplaceFileContent(Path("no/such/folder/r.txt"), "x"); }), 2)
        << "a folder that does not exist: File not found";

    // /dev/full opens normally and fails writes with ENOSPC, so the error has to be noticed while
    // writing or flushing, not just on opening.
    EXPECT_EQ(IoCodeOf([&] { ReplaceFileContent("/dev/full", "x"); }), 101)
        << "a full device is written in place: Disk full";

    fs::create_directory(Path("locked"));
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    const std::string inLocked = Path("locked") + "/r.txt";
    // Unlike shared.txt in the earlier test, r.txt does not exist, so there is nothing to write in
    // place and the refusal stands.
    EXPECT_EQ(RunUnprivileged([&] { return IoCodeOf([&] { ReplaceFileContent(inLocked, "x"); }); }),
              5)
        << "a folder without write permission: File access denied";
}

TEST(PosixErrors, MapOntoTheIoCodes) {
    const std::vector<std::pair<int, int>> cases = {
        {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EINVAL, 3},   {EMFILE, 4},
        {ENFILE, 4}, {EACCES, 5},  {EPERM, 5},        {EROFS, 5},    {EISDIR, 5},
        {EBUSY, 5},  {ETXTBSY, 5}, {ENOSPC, 101},     {EDQUOT, 101}, {EFBIG, 101},
    };
    for (const auto& [errnoValue, code] : cases) {
        EXPECT_EQ(IoCodeFromSystemError(errnoValue), code) << errnoValue;
    }
}

struct UnnamedErrno {
    const char* says;
    int errnoValue;
    const char* text;
};

class UnnamedSystemErrors : public ::testing::TestWithParam<UnnamedErrno> {};

TEST_P(UnnamedSystemErrors, NeverReadAsANamedCodeAndSayTheSystemsReason) {
    const IoError error = IoErrorFromSystemError(GetParam().errnoValue);
    // Adding 1000 keeps a raw errno clear of the named codes: EIO is 5 on Linux and comes out as
    // 1005, not as the 5 of access denied.
    EXPECT_EQ(error.Code(), 1000 + GetParam().errnoValue) << GetParam().says;
    EXPECT_EQ(error.Text(), GetParam().text) << GetParam().says;
}

INSTANTIATE_TEST_SUITE_P(
    FourThatCollidedWithNamedCodes, UnnamedSystemErrors,
    ::testing::Values(UnnamedErrno{"EIO (5) is no access denial", EIO,
                                   "I/O error 1005: Input/output error"},
                      UnnamedErrno{"EINTR (4) is not too many open files", EINTR,
                                   "I/O error 1004: Interrupted system call"},
                      UnnamedErrno{"ENETUNREACH (101) is no full disk", ENETUNREACH,
                                   "I/O error 1101: Network is unreachable"},
                      UnnamedErrno{"EISCONN (106) is no numeric input", EISCONN,
                                   "I/O error 1106: Transport endpoint is already connected"}),
    test::CaseName());

} // namespace
} // namespace torquel
