// The folder of the running executable, without a trailing separator: on
// Linux Qt's applicationDirPath ("/" as separator, ExePathPosix.cpp); on
// Windows the extension-mark rule of ExeDirectoryFromPath (worksheet/SavedInputs.h) on the program's
// path (ExePathWindows.cpp). The build picks one.
#pragma once

#include <string>

namespace torquel {

std::string ExeDirectory();

} // namespace torquel
