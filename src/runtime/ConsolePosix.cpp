#include "runtime/Console.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace torquel {

void UseBinaryStandardOutput() {}

void BufferStandardOutput() {
    if (::isatty(STDOUT_FILENO) == 0) {
        static char block[kOutputBlock]; // the C library would take its own size
        std::setvbuf(stdout, block, _IOFBF, sizeof block);
    }
}

ErrorDestination BufferStandardError() {
    struct stat output {};
    struct stat error {};
    if (::isatty(STDERR_FILENO) != 0 || ::fstat(STDOUT_FILENO, &output) != 0 ||
        ::fstat(STDERR_FILENO, &error) != 0) {
        return ErrorDestination::AsItComes;
    }
    if (output.st_dev == error.st_dev && output.st_ino == error.st_ino) {
        return ErrorDestination::WithTheOutput;
    }
    static char block[kOutputBlock];
    std::setvbuf(stderr, block, _IOFBF, sizeof block);
    return ErrorDestination::Apart;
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
