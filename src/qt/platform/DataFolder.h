// Where the saved-inputs file lives.
#pragma once

#include <string>

namespace torquel {

enum class SavedInputsPlace {
    BesideProgram,  // a portable copy, run from its own folder
    UserDataFolder, // an installed copy, whose folder its users cannot write
};

// The folder for the saved-inputs file; the user's data folder is created when
// it is missing. Worked out afresh at each call.
std::string SavedInputsFolder(SavedInputsPlace place);

} // namespace torquel
