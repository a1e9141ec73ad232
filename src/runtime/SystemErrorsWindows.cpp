#include "runtime/SystemErrors.h"

#include <windows.h>

#include <array>
#include <string>

namespace torquel {

namespace {

struct SystemCode {
    DWORD error;
    int code;
};

// The codes the I/O texts were made for are the system's own numbers.
constexpr std::array<SystemCode, 7> kSystemCodes = {{
    {ERROR_FILE_NOT_FOUND, 2},
    {ERROR_PATH_NOT_FOUND, 3},
    {ERROR_TOO_MANY_OPEN_FILES, 4},
    {ERROR_ACCESS_DENIED, 5},
    {ERROR_HANDLE_EOF, 100},
    {ERROR_HANDLE_DISK_FULL, 101},
    {ERROR_DISK_FULL, 101},
}};

// The system's message for the error, without its line end.
std::string SystemMessage(DWORD error) {
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&buffer),
        0, nullptr);
    std::string message = length > 0 && buffer != nullptr ? std::string(buffer, length) : "";
    LocalFree(buffer);
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    return message.empty() ? "system error " + std::to_string(error) : message;
}

} // namespace

int IoCodeFromSystemError(int error) {
    for (const SystemCode& entry : kSystemCodes) {
        if (entry.error == static_cast<DWORD>(error)) {
            return entry.code;
        }
    }
    return kSystemErrorBase + error;
}

IoError IoErrorFromSystemError(int error) {
    const int code = IoCodeFromSystemError(error);
    const std::string words = SystemMessage(static_cast<DWORD>(error));
    const IoError io = code >= kSystemErrorBase ? IoError(code, words) : IoError(code);
    return io.WithSystemWords(words);
}

} // namespace torquel
