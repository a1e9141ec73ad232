#include "runtime/TextFile.h"

#include "runtime/SystemErrors.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace torquel {

namespace {

constexpr mode_t kNewFileMode = 0666;

[[noreturn]] void ThrowIoFromErrno() {
    throw IoErrorFromSystemError(errno);
}

void WriteAll(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowIoFromErrno();
        }
        done += static_cast<std::size_t>(n);
    }
}

void CloseChecked(int fd) {
    if (::close(fd) != 0 && errno != EINTR) {
        ThrowIoFromErrno();
    }
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names, following symbolic links, so that a save replaces
// the file the link points to rather than the link.
std::string ResolvedTarget(const std::string& path) {
    std::vector<char> buffer(PATH_MAX + 1);
    if (::realpath(path.c_str(), buffer.data()) != nullptr) {
        return buffer.data();
    }
    return path;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void WriteInPlace(const std::string& path, std::string_view content) {
    TextFileWriter writer(path);
    writer.Write(content);
    writer.Close();
}

// A file that can only be written where it stands (its folder may not be
// written): the space for the new content is reserved before its first byte
// changes, so that a full disk fails with the old file whole; then the new
// bytes go over the old and the rest is cut off. Never truncated first.
void OverwriteKeepingOnFailure(const std::string& path, std::string_view content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        ThrowIoFromErrno();
    }
    try {
        if (!content.empty()) {
            const int reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(content.size()));
            if (reserved != 0) {
                throw IoErrorFromSystemError(reserved);
            }
        }
        WriteAll(fd, content);
        if (::ftruncate(fd, static_cast<off_t>(content.size())) != 0 || ::fsync(fd) != 0) {
            ThrowIoFromErrno();
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    CloseChecked(fd);
}

} // namespace

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

void DeleteFileIfExists(const std::string& path) {
    if (FileExists(path)) {
        (void)::unlink(path.c_str());
    }
}

TextFileWriter::TextFileWriter(const std::string& path) {
    handle_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    if (handle_ < 0) {
        ThrowIoFromErrno();
    }
}

TextFileWriter::~TextFileWriter() {
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
    }
}

void TextFileWriter::Write(std::string_view text) {
    WriteAll(static_cast<int>(handle_), text);
}

void TextFileWriter::Close() {
    const auto fd = static_cast<int>(handle_);
    handle_ = -1;
    CloseChecked(fd);
}

void OpenAndCloseForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ThrowIoFromErrno();
    }
    CloseChecked(fd);
}

void ReplaceFileContent(const std::string& path, std::string_view content) {
    const std::string target = ResolvedTarget(path);
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        WriteInPlace(target, content);
        return;
    }
    if (exists) {
        // The same permission an in-place write would need; nothing is changed.
        const int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (probe < 0) {
            ThrowIoFromErrno();
        }
        ::close(probe);
    }
    std::string temporary = FolderOf(target) + "/.torquel-save-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        // A folder the user may not write, holding a file the user may: the
        // file can only be written where it stands.
        if (exists && (errno == EACCES || errno == EPERM)) {
            OverwriteKeepingOnFailure(target, content);
            return;
        }
        ThrowIoFromErrno();
    }
    try {
        const mode_t mode = exists ? (info.st_mode & 07777) : (kNewFileMode & ~CurrentUmask());
        if (::fchmod(fd, mode) != 0) {
            ThrowIoFromErrno();
        }
        WriteAll(fd, content);
        if (::fsync(fd) != 0) {
            ThrowIoFromErrno();
        }
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    try {
        CloseChecked(fd);
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            ThrowIoFromErrno();
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

} // namespace torquel
