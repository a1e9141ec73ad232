// The I/O code a file operation fails with, for the file tests of each system.
#pragma once

#include "runtime/RunTimeError.h"

#include <functional>

namespace torquel::test {

// The code of the IoError `call` raises, 0 when it succeeds.
inline int IoCodeOf(const std::function<void()>& call) {
    try {
        call();
        return 0;
    } catch (const IoError& e) {
        return e.Code();
    }
}

} // namespace torquel::test
