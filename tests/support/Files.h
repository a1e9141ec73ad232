// Reading back what the program wrote, and folders to write it in.
#pragma once

#include <string>

namespace torquel::test {

// The file's bytes, or the empty text when it cannot be read.
std::string ReadFile(const std::string& path);

// A fresh folder under the system's temporary folder that every user may use.
std::string MakeSharedTempFolder();

} // namespace torquel::test
