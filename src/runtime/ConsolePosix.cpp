#include "runtime/Console.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace torquel {

void UseBinaryStandardOutput() {}

void BufferStandardOutput() {
    if (::isatty(STDOUT_FILENO) == 0) {
        static char block[kOutputBlock]; // the C library would take its own size
        std::setvbuf(stdout, block, _IOFBF, sizeof block);
    }
}

void ReportBrokenPipe() {
    std::signal(SIGPIPE, SIG_IGN);
}

long ReadStandardInput(char* into, std::size_t size) {
    ssize_t got = -1;
    do {
        got = ::read(STDIN_FILENO, into, size);
    } while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
}

} // namespace torquel
