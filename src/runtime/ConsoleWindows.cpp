#include "runtime/Console.h"

#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace torquel {

void UseBinaryStandardOutput() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

void BufferStandardOutput() {
    if (_isatty(_fileno(stdout)) == 0) {
        static char block[kOutputBlock]; // the C library would take its own size
        std::setvbuf(stdout, block, _IOFBF, sizeof block);
    }
}

// A console and a redirected stream are not told apart here: as it comes.
ErrorDestination BufferStandardError() {
    return ErrorDestination::AsItComes;
}

void ReportBrokenPipe() {}

long ReadStandardInput(char* into, std::size_t size) {
    static const bool binary = _setmode(_fileno(stdin), _O_BINARY) != -1;
    (void)binary;
    const unsigned count = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
    return _read(_fileno(stdin), into, count); // a broken pipe reads as the end
}

} // namespace torquel
