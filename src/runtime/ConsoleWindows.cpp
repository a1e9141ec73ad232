#include "runtime/Console.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace torquel {

void UseBinaryStandardOutput() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

} // namespace torquel
