// Number formatting, run-time error texts, the error box's text and caption,
// and the executable's folder.
#include "app/Settings.h"
#include "runtime/Format.h"
#include "runtime/RunTimeError.h"

#include "support/CaseName.h"
#include "worksheet/SavedInputs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>

namespace torquel {
namespace {

struct FormatCase {
    const char* says;
    double value;
    int width;
    int precision;
    const char* separator;
    const char* expected;
};

class FormatFixedTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedTest, WritesTheExpectedText) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatFixed(c.value, c.width, c.precision, c.separator), c.expected) << c.says;
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, FormatFixedTest,
    ::testing::Values(
        FormatCase{"four decimals", 17.931034482758619, 3, 4, ".", "17.9310"},
        FormatCase{"a df below 10 gets a leading blank", 2, 2, 0, ".", " 2"},
        FormatCase{"a df of two digits fills the width", 12, 2, 0, ".", "12"},
        FormatCase{"an exact half rounds away from zero", 0.5, 1, 0, ".", "1"},
        FormatCase{"2.5 rounds away from zero, not to even", 2.5, 1, 0, ".", "3"},
        FormatCase{"a negative half rounds away from zero", -2.5, 1, 0, ".", "-3"},
        FormatCase{"0.125 is exact and rounds up", 0.125, 1, 2, ".", "0.13"},
        FormatCase{"2.675 lies below the half and rounds down", 2.675, 1, 2, ".", "2.67"},
        FormatCase{"a carry runs through the nines", 9.9996, 3, 3, ".", "10.000"},
        FormatCase{"negative zero has no minus", -0.0, 3, 3, ".", "0.000"},
        FormatCase{"a tiny negative value has no minus", -0.0004, 3, 3, ".", "0.000"},
        FormatCase{"a negative value keeps its minus", -3, 3, 4, ".", "-3.0000"},
        FormatCase{"a comma separator", 17.931034482758619, 3, 4, ",", "17,9310"},
        FormatCase{"a two-byte separator counts as one character", 1.5, 6, 1, "\xd9\xab",
                   "   1\xd9\xab"
                   "5"},
        FormatCase{"a huge value writes all its digits", 1e20, 3, 1, ".",
                   "100000000000000000000.0"},
        FormatCase{"the smallest subnormal prints as zero", 4.9e-324, 2, 6, ".", "0.000000"}),
    test::CaseName());

TEST(IoErrorText, NamedCodesAndOthers) {
    EXPECT_EQ(IoErrorText(2), "File not found");
    EXPECT_EQ(IoErrorText(3), "Invalid filename");
    EXPECT_EQ(IoErrorText(4), "Too many open files");
    EXPECT_EQ(IoErrorText(5), "File access denied");
    EXPECT_EQ(IoErrorText(100), "Read beyond end of file");
    EXPECT_EQ(IoErrorText(101), "Disk full");
    EXPECT_EQ(IoErrorText(106), "Invalid numeric input");
    EXPECT_EQ(IoErrorText(103), "I/O error 103");
}

TEST(ErrorBox, FullStopAddedOnlyAfterACharacterAboveIt) {
    EXPECT_EQ(ErrorBoxText("Floating point division by zero"), "Floating point division by zero.");
    EXPECT_EQ(ErrorBoxText("I/O error 103"), "I/O error 103.");
    EXPECT_EQ(ErrorBoxText("Already ends."), "Already ends.");
    EXPECT_EQ(ErrorBoxText("Ends in a bracket)"), "Ends in a bracket)");
    EXPECT_EQ(ErrorBoxText(""), "");
}

TEST(ErrorBox, CaptionIsTheFileNameUpToItsFirstFullStopWithOneCapital) {
    EXPECT_EQ(ApplicationTitle("torquel"), "Torquel");
    EXPECT_EQ(ApplicationTitle("TORQUEL.EXE"), "Torquel");
    EXPECT_EQ(ApplicationTitle("my.prog.exe"), "My");
    EXPECT_EQ(ApplicationTitle("gui_TESTS"), "Gui_tests");
}

struct PathCase {
    const char* says;
    const char* path;
    const char* folder;
};

class ExeDirectoryRule : public ::testing::TestWithParam<PathCase> {};

TEST_P(ExeDirectoryRule, GivesTheFolderBeforeTheFirstExtensionMark) {
    const PathCase& c = GetParam();
    EXPECT_EQ(ExeDirectoryFromPath(c.path), c.folder) << c.says;
}

INSTANTIATE_TEST_SUITE_P(
    WindowsPaths, ExeDirectoryRule,
    ::testing::Values(
        PathCase{"a program in a folder", "C:\\Stats\\TORQUEL.EXE", "C:\\Stats"},
        PathCase{"lower case extension", "C:\\Stats\\torquel.exe", "C:\\Stats"},
        PathCase{"mixed case extension", "C:\\Stats\\Torquel.ExE", "C:\\Stats"},
        PathCase{"the root of drive C gives C:", "C:\\TORQUEL.EXE", "C:"},
        PathCase{"a network path keeps its two leading backslashes",
                 "\\\\server\\share\\stats\\torquel.exe", "\\\\server\\share\\stats"},
        PathCase{"a folder named my.exe files ends the scan there", "C:\\my.exe files\\torquel.exe",
                 "C:"},
        PathCase{"a folder with .executables ends the scan", "D:\\tools\\a.executables\\t.exe",
                 "D:\\tools"},
        PathCase{"no extension mark gives the empty text", "C:\\Stats\\torquel", ""},
        PathCase{"no backslash before the mark gives the empty text", "torquel.exe", ""},
        PathCase{"a mark cut short at the end is no mark", "C:\\Stats\\torquel.ex", ""}),
    test::CaseName());

TEST(Settings, ProgramTextsAreSetByProgramStart) {
    SetProgramTexts();
    EXPECT_EQ(ProgramTitle, "TORQUEL.EXE: Computes significance test on the difference between "
                            "Satorra-Bentler scaled chi square statistics ");
    EXPECT_EQ(DataFileName, "torquel.txt");
}

} // namespace
} // namespace torquel
