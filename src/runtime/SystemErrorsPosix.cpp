#include "runtime/SystemErrors.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace torquel {

namespace {

struct ErrnoCode {
    int errnoValue;
    int code;
};

constexpr std::array<ErrnoCode, 15> kErrnoCodes = {{
    {ENOENT, 2},
    {ENOTDIR, 3},
    {ENAMETOOLONG, 3},
    {EINVAL, 3},
    {EMFILE, 4},
    {ENFILE, 4},
    {EACCES, 5},
    {EPERM, 5},
    {EROFS, 5},
    {EISDIR, 5},
    {EBUSY, 5},
    {ETXTBSY, 5},
    {ENOSPC, 101},
    {EDQUOT, 101},
    {EFBIG, 101},
}};

} // namespace

int IoCodeFromSystemError(int errnoValue) {
    for (const ErrnoCode& entry : kErrnoCodes) {
        if (entry.errnoValue == errnoValue) {
            return entry.code;
        }
    }
    return kSystemErrorBase + errnoValue;
}

IoError IoErrorFromSystemError(int errnoValue) {
    const int code = IoCodeFromSystemError(errnoValue);
    const IoError error =
        code >= kSystemErrorBase ? IoError(code, std::strerror(errnoValue)) : IoError(code);
    return error.WithSystemWords(std::strerror(errnoValue));
}

} // namespace torquel
