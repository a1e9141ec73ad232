#include "support/Files.h"

#include <fstream>
#include <sstream>

namespace torquel::test {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace torquel::test
