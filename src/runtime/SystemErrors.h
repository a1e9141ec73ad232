// The system's own error numbers as the I/O errors the user sees: errno on
// POSIX systems (SystemErrorsPosix.cpp), GetLastError() on Windows
// (SystemErrorsWindows.cpp); the build picks one. The numbers the I/O texts
// were made for map onto their codes; any other becomes kSystemErrorBase + its
// number, which can never read as a named code, with the system's reason.
#pragma once

#include "runtime/RunTimeError.h"

namespace torquel {

int IoCodeFromSystemError(int error);

// "I/O error 1005: Input/output error" for a number without a code of its own.
IoError IoErrorFromSystemError(int error);

} // namespace torquel
