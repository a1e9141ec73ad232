// The Win32 text files and the system's error numbers, run on Windows (or
// under wine): every save checked, a failed one leaving the old file whole.
#include "runtime/RunTimeError.h"
#include "runtime/SystemErrors.h"
#include "runtime/TextFile.h"
#include "support/CaseName.h"
#include "support/Files.h"
#include "support/IoCode.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace torquel {
namespace {

namespace fs = std::filesystem;

// Pins down how Windows failures reach the program, in two stages. The table cases hand bare
// system error numbers to IoErrorFromSystemError and check the resulting code and message. The
// fixture cases then provoke real failures in a folder of their own, such as a locked file, a
// read-only file or a missing folder, and expect the same codes from the save, read and writer
// calls. Where the system cannot produce the failure, the case skips itself.
struct WindowsError {
    const char* says;
    int error;
    int code;
    const char* text; // the start of the error's text
};

class WindowsErrors : public ::testing::TestWithParam<WindowsError> {};

TEST_P(WindowsErrors, MapOntoTheIoCodesOrKeepTheirOwnNumberAndMessage) {
    const IoError error = IoErrorFromSystemError(GetParam().error);
    EXPECT_EQ(error.Code(), GetParam().code) << GetParam().says;
    // Only the start is compared, so a row need not spell out whatever follows it, as after "I/O
    // error 1032: ".
    EXPECT_TRUE(error.Text().starts_with(GetParam().text))
        << GetParam().says << ": " << error.Text();
}

// Numbers 2 to 5 come through unchanged, while 38 (end of file) becomes 100, and both 39 and 112
// (disk full) become 101. A sharing violation is system error 32 and comes out as 1000 + 32 =
// 1032.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowsErrors,
    ::testing::Values(WindowsError{"file not found keeps its number", ERROR_FILE_NOT_FOUND, 2,
                                   "File not found"},
                      WindowsError{"path not found keeps its number", ERROR_PATH_NOT_FOUND, 3,
                                   "Invalid filename"},
                      WindowsError{"too many open files keeps its number",
                                   ERROR_TOO_MANY_OPEN_FILES, 4, "Too many open files"},
                      WindowsError{"access denied keeps its number", ERROR_ACCESS_DENIED, 5,
                                   "File access denied"},
                      WindowsError{"the end of a file reads beyond it", ERROR_HANDLE_EOF, 100,
                                   "Read beyond end of file"},
                      WindowsError{"a full disk through a handle is a full disk",
                                   ERROR_HANDLE_DISK_FULL, 101, "Disk full"},
                      WindowsError{"a full disk is a full disk", ERROR_DISK_FULL, 101, "Disk full"},
                      WindowsError{"a sharing violation keeps its own number and message",
                                   ERROR_SHARING_VIOLATION, 1032, "I/O error 1032: "}),
    test::CaseName());

using test::IoCodeOf;

class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps simultaneous runs apart, and the test name separates the cases
        // within one run.
        folder_ = fs::temp_directory_path() /
                  ("torquel-files-" + std::to_string(GetCurrentProcessId()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored)) {
            // Windows refuses to delete a read-only file, so the attribute must be reset before
            // remove_all or the read-only case would leave its folder behind.
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        fs::remove_all(folder_, ignored);
    }
    // A UTF-8 path, as the program passes them (std::filesystem's narrow
    // strings are the ANSI code page's).
    std::string Path(const std::string& name) const {
        // u8string yields char8_t units, which are copied byte for byte into the plain string
        // without conversion.
        const std::u8string folder = folder_.u8string();
        return std::string(folder.begin(), folder.end()) + "\\" + name;
    }
    fs::path folder_;
};

TEST_F(WindowsFiles, ASaveCreatesAFileAndReplacesAnOlderOneWhole) {
    const std::string path = Path("results.txt");
    ReplaceFileContent(path, "first\r\n");
    EXPECT_EQ(test::ReadFile(path), "first\r\n");
    // The second text is one byte shorter (6 against 7), so overwriting in place without
    // truncating would leave a stray line feed at the end.
    ReplaceFileContent(path, "a\r\nb\r\n");
    EXPECT_EQ(test::ReadFile(path), "a\r\nb\r\n") << "replaced, never appended";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(WindowsFiles, AFileHeldOpenByAnotherProgramIsRefusedAndStaysWhole) {
    const std::string path = Path("locked.txt");
    ReplaceFileContent(path, "earlier results");
    // Share mode 0 makes other opens fail with a sharing violation for as long as this handle
    // lives.
    const HANDLE held = CreateFileW((folder_ / "locked.txt").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(IoCodeOf([&] { ReplaceFileContent(path, "new"); }), 1032);
    // Must come before the read below, which the handle would block as well.
    CloseHandle(held);
    EXPECT_EQ(test::ReadFile(path), "earlier results");
}

TEST_F(WindowsFiles, AReadOnlyFileIsRefusedWithAccessDeniedAndStaysWhole) {
    const std::string path = Path("readonly.txt");
    ReplaceFileContent(path, "keep me");
    SetFileAttributesW((folder_ / "readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    // Opening for writing with OPEN_EXISTING leaves the content alone and shows whether the
    // attribute is enforced here.
    const HANDLE probe = CreateFileW((folder_ / "readonly.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        GTEST_SKIP() << "this system lets the file be written all the same (wine as root)";
    }
    EXPECT_EQ(IoCodeOf([&] { ReplaceFileContent(path, "x"); }), 5);
    EXPECT_EQ(test::ReadFile(path), "keep me");
}

TEST_F(WindowsFiles, AMissingFolderIsAnInvalidFilename) {
    // Windows tells the two apart: a missing folder on the way gives 3, a missing file in an
    // existing folder gives 2.
    EXPECT_EQ(IoCodeOf([&] { ReplaceFileContent(Path("no\\such\\folder\\r.txt"), "x"); }), 3);
    EXPECT_EQ(IoCodeOf([&] { OpenAndCloseForReading(Path("absent.txt")); }), 2);
}

TEST_F(WindowsFiles, AUtf8NameIsWrittenUnderItsOwnCharacters) {
    // The two bytes C3 A9 are one é in UTF-8. The hex escape ends at the "s" because that is not a
    // hex digit; a letter from a to f there would be swallowed.
    const std::string name = "r\xC3\xA9sultats.txt"; // résultats.txt
    ReplaceFileContent(Path(name), "x");
    // Built separately from Path and looked up through the wide API, so a name stored as two code
    // page characters would not be found.
    const std::wstring wide = folder_.wstring() + L"\\r\u00e9sultats.txt";
    EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES) << "named in UTF-16";
    EXPECT_TRUE(FileExists(Path(name)));
    DeleteFileIfExists(Path(name));
    EXPECT_FALSE(FileExists(Path(name)));
}

TEST_F(WindowsFiles, AFullDiskIsDiskFullForTheWriter) {
    // wine shows Linux's /dev/full, a disk that is always full, as Z:\dev\full.
    std::optional<TextFileWriter> writer;
    // The optional lets the writer be opened inside the try yet outlive it, so a failed open skips
    // the case while later errors still count.
    try {
        writer.emplace("Z:\\dev\\full");
    } catch (const RunTimeError&) {
        GTEST_SKIP() << "no always-full device on this system";
    }
    // Both calls share one check, so the error may surface at the write or only at the close.
    EXPECT_EQ(IoCodeOf([&] {
                  writer->Write("1 2 3 ");
                  writer->Close();
              }),
              101);
}

TEST_F(WindowsFiles, TheSavedInputsWriterChecksEveryStep) {
    const std::string path = Path("torquel.txt");
    TextFileWriter writer(path);
    writer.Write("1 2 3 ");
    writer.Close();
    EXPECT_EQ(test::ReadFile(path), "1 2 3 ");
    // Constructing the writer is the whole action: the missing folder is reported on opening,
    // before anything is written.
    EXPECT_EQ(IoCodeOf([&] { TextFileWriter missing(Path("no\\such\\t.txt")); }), 3);
}

} // namespace
} // namespace torquel
