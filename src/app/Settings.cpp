#include "app/Settings.h"

namespace torquel {

std::string ProgramTitle;
std::string DataFileName;
int InputCount = 0;
int RestoredInputCount = 0;
bool MatrixEnabled = false;
bool GridEnabled = false;

void SetProgramTexts() {
    ProgramTitle = kProgramTitle;
    DataFileName = kDataFileName;
}

} // namespace torquel
