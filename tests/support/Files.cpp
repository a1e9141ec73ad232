/*
 * Reads whole files back as raw bytes and makes uniquely named temporary folders for tests to
 * write in.
 */
#include "support/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace torquel::test {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string MakeSharedTempFolder() {
    namespace fs = std::filesystem;
    // Static, so successive calls continue one random sequence.
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder =
            fs::temp_directory_path() / ("torquel-test-" + std::to_string(random()));
        std::error_code error;
        // False also when the name already exists, so a collision draws another name rather than
        // sharing a folder.
        if (fs::create_directory(folder, error)) {
            // Set explicitly because the umask may have narrowed the permissions at creation.
            fs::permissions(folder, fs::perms::all, error);
            return folder.string();
        }
    }
    std::abort();
}

} // namespace torquel::test
