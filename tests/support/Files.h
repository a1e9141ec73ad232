// Reading back what the program wrote.
#pragma once

#include <string>

namespace torquel::test {

// The file's bytes, or the empty text when it cannot be read.
std::string ReadFile(const std::string& path);

} // namespace torquel::test
