// Text files with the run time's I/O results: every open, write, read and
// close is checked, and a failure raises IoError with the code for the
// system's error. POSIX files (TextFilePosix.cpp) or Win32 files with UTF-16
// paths (TextFileWindows.cpp); the build picks one. Paths are UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace torquel {

// A UTF-8 path as this system's path (on Windows, its UTF-16 name; the
// narrow string of a std::filesystem::path would be read in the ANSI code
// page there), and a path's name back in UTF-8.
inline std::filesystem::path PathOfUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

bool FileExists(const std::string& path);

// Deletes the file if it exists; the result of the deletion is not looked at.
void DeleteFileIfExists(const std::string& path);

// Creates (or truncates) the file and writes the pieces one by one.
class TextFileWriter {
public:
    explicit TextFileWriter(const std::string& path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void Write(std::string_view text);
    void Close();

private:
    std::intptr_t handle_ = -1; // a file descriptor, or a Windows HANDLE
};

// Opens the file for reading and closes it again, reading nothing.
void OpenAndCloseForReading(const std::string& path);

// Replaces the file's whole content with `content`. A regular (or new) file is
// written to a temporary file beside it and renamed over it, so that a failed
// save leaves the earlier file whole; a device or other non-regular target is
// written in place, and so is a writable file in a folder where no temporary
// file may be made. An existing target that the user may not write is refused
// with "File access denied", as an in-place write would be.
void ReplaceFileContent(const std::string& path, std::string_view content);

} // namespace torquel
