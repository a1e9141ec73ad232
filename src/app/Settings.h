// The shared settings that fit the worksheet template to the scaled difference
// test. They are written once before the event loop starts and only read after.
#pragma once

#include <string>

namespace torquel {

// Set by program start.
extern std::string ProgramTitle;
extern std::string DataFileName;

// Set by the worksheet's creation step.
extern int InputCount;
extern int RestoredInputCount;
extern bool MatrixEnabled;
extern bool GridEnabled;

// The values the program start and the worksheet's creation step write.
inline constexpr const char* kProgramTitle =
    "TORQUEL.EXE: Computes significance test on the difference between Satorra-Bentler scaled "
    "chi square statistics ";
inline constexpr const char* kDataFileName = "torquel.txt";

// Program start, steps 2 and 3.
void SetProgramTexts();

// The two lines of the report that cite the paper describing this program.
inline constexpr const char* kCitationLine1 =
    " The Torquel developers (2026). Torquel: a calculator for the Satorra-Bentler scaled";
inline constexpr const char* kCitationLine2 =
    " difference chi-square test, version 1.0 [Computer program and program manual].";

// The closing sentences of the worksheet's description.
inline constexpr const char* kDescriptionClosing =
    "(Torquel was written by the Torquel developers.) A pre-print of Satorra & Bentler (2001) "
    "can be obtained through https://doi.org/10.1007/BF02296192 and a list of papers that use "
    "the procedure can be found at "
    "https://scholar.google.com/scholar?q=%22scaled+difference+chi-square+test%22";

// The folder of a Windows program file, by the extension-mark rule: the text
// before the last backslash that precedes the first ".exe" (any case), or the
// empty text when there is no such mark or no backslash before it.
std::string ExeDirectoryFromPath(const std::string& programPath);

} // namespace torquel
