#include "runtime/TextFile.h"

#include "runtime/SystemErrors.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace torquel {

namespace {

[[noreturn]] void ThrowLastError() {
    throw IoErrorFromSystemError(static_cast<int>(GetLastError()));
}

// The UTF-16 form of a UTF-8 path; a path that is not UTF-8 is no valid name.
std::wstring Wide(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                           static_cast<int>(path.size()), nullptr, 0);
    if (length <= 0) {
        throw IoError(3);
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                        wide.data(), length);
    return wide;
}

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

void WriteAll(HANDLE file, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        constexpr std::size_t kLargestWrite = 1u << 30;
        const auto piece = static_cast<DWORD>(std::min(text.size() - done, kLargestWrite));
        DWORD written = 0;
        if (!WriteFile(file, text.data() + done, piece, &written, nullptr)) {
            ThrowLastError();
        }
        done += written;
    }
}

void CloseChecked(HANDLE file) {
    if (!CloseHandle(file)) {
        ThrowLastError();
    }
}

HANDLE OpenForWriting(const std::wstring& path, DWORD disposition) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return L".";
    }
    return path.substr(0, separator == 0 ? 1 : separator);
}

void WriteInPlace(const std::string& path, std::string_view content) {
    TextFileWriter writer(path);
    writer.Write(content);
    writer.Close();
}

// The file's end set at `size` (made longer, which takes the space, or cut).
void SetEndAt(HANDLE file, std::size_t size) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
        ThrowLastError();
    }
    at.QuadPart = 0;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) {
        ThrowLastError();
    }
}

// A file that can only be written where it stands (its folder may not be
// written): the space for the new content is taken before its first byte
// changes, so that a full disk fails with the old file whole; then the new
// bytes go over the old and the rest is cut off. Never truncated first.
void OverwriteKeepingOnFailure(const std::wstring& path, std::string_view content) {
    const HANDLE file = OpenForWriting(path, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) {
        ThrowLastError();
    }
    try {
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file, &size)) {
            ThrowLastError();
        }
        if (static_cast<ULONGLONG>(size.QuadPart) < content.size()) {
            SetEndAt(file, content.size());
        }
        WriteAll(file, content);
        SetEndAt(file, content.size());
        if (!FlushFileBuffers(file)) {
            ThrowLastError();
        }
    } catch (...) {
        CloseHandle(file);
        throw;
    }
    CloseChecked(file);
}

// A temporary file beside the target: created new, never over another file.
HANDLE CreateTemporaryBeside(const std::wstring& target, std::wstring& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = FolderOf(target) + L"\\.torquel-save-" +
                    std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) +
                    L".tmp";
        const HANDLE file = OpenForWriting(temporary, CREATE_NEW);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

bool FileExists(const std::string& path) {
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void DeleteFileIfExists(const std::string& path) {
    if (FileExists(path)) {
        (void)DeleteFileW(Wide(path).c_str());
    }
}

TextFileWriter::TextFileWriter(const std::string& path) {
    const HANDLE file = OpenForWriting(Wide(path), CREATE_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) {
        ThrowLastError();
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

TextFileWriter::~TextFileWriter() {
    if (handle_ != -1) {
        CloseHandle(AsHandle(handle_));
    }
}

void TextFileWriter::Write(std::string_view text) {
    WriteAll(AsHandle(handle_), text);
}

void TextFileWriter::Close() {
    const HANDLE file = AsHandle(handle_);
    handle_ = -1;
    CloseChecked(file);
}

void OpenAndCloseForReading(const std::string& path) {
    const HANDLE file =
        CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ThrowLastError();
    }
    CloseChecked(file);
}

// The target is probed for writing first (a read-only or locked file is
// refused with its error and stays whole); a device is written in place; a
// file is written to a temporary file beside it and put in its place with
// ReplaceFileW (or moved there when new), or written over where the folder
// allows no temporary file (its space taken first).
void ReplaceFileContent(const std::string& path, std::string_view content) {
    const std::wstring target = Wide(path);
    const bool exists = GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        const HANDLE probe = OpenForWriting(target, OPEN_EXISTING);
        if (probe == INVALID_HANDLE_VALUE) {
            ThrowLastError();
        }
        const bool disk = GetFileType(probe) == FILE_TYPE_DISK;
        CloseHandle(probe);
        if (!disk) {
            WriteInPlace(path, content);
            return;
        }
    }
    std::wstring temporary;
    const HANDLE file = CreateTemporaryBeside(target, temporary);
    if (file == INVALID_HANDLE_VALUE) {
        if (exists && GetLastError() == ERROR_ACCESS_DENIED) {
            OverwriteKeepingOnFailure(target, content);
            return;
        }
        ThrowLastError();
    }
    try {
        WriteAll(file, content);
        if (!FlushFileBuffers(file)) {
            ThrowLastError();
        }
    } catch (...) {
        CloseHandle(file);
        DeleteFileW(temporary.c_str());
        throw;
    }
    try {
        CloseChecked(file);
        const BOOL moved =
            exists ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                  REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                   : MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
        if (!moved) {
            ThrowLastError();
        }
    } catch (...) {
        DeleteFileW(temporary.c_str());
        throw;
    }
}

} // namespace torquel
