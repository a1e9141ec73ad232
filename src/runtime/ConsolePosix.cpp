#include "runtime/Console.h"

#include <cerrno>
#include <unistd.h>

namespace torquel {

void UseBinaryStandardOutput() {}

long ReadStandardInput(char* into, std::size_t size) {
    ssize_t got = -1;
    do {
        got = ::read(STDIN_FILENO, into, size);
    } while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
}

} // namespace torquel
