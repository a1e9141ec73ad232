// The shared settings that fit the worksheet template to the scaled difference
// test. They are written once before the event loop starts and only read after.
#pragma once

#include <string>

namespace torquel {

// The form template's label/entry rows, and how many of them this test uses
// (the value the creation step gives InputCount).
inline constexpr int kTemplateRowCount = 8;
inline constexpr int kRowCount = 6;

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

// The worksheet's description, one text: the test, then after one blank the
// closing sentences.
inline constexpr const char* kDescription =
    "This program implements a method developed by Satorra & Bentler (2001).  It carries out a "
    "significance test on the difference between the Satorra-Bentler scaled chi square "
    "statistics for nested confirmatory factor analytic models. The Satorra-Bentler scaled chi "
    "square statistic is recommended for evaluating the fit of models when the data depart "
    "markedly from multivariate normality. However, when comparing models, it is not legitimate "
    "to carry out the standard chi square difference test and simply replace chi square with "
    "the Satorra-Bentler chi square. Satorra & Bentler (2001) have devised correction factors "
    "that permit testing for a significant difference between nested models; the program "
    "applies these and performs the significance test. The program incorporates checks on "
    "whether the data entered are valid (e.g. it will throw up an error message if the chi "
    "square value entered for the more constrained model is smaller than chi square for the "
    "less constrained model etc). The results can be printed or saved to a file. "
    // The closing sentences, this program's own: its authors and two
    // addresses, each what it says it is.
    "(Torquel is free software, written by its developers under the GNU GPL.) The article, "
    "Satorra & Bentler (2001), is at https://doi.org/10.1007/BF02296192, and papers that use "
    "the procedure can be found by searching Google Scholar: "
    "https://scholar.google.com/scholar?q=%22scaled+difference+chi-square+test%22";

} // namespace torquel
