// torquel-cli: the scaled difference test from the command line.
#include "cli/CliRun.h"
#include "runtime/Console.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// The decimal separator of the user's locale (LC_ALL, LC_NUMERIC or LANG), as
// the worksheet takes it from the desktop's; the C library's locale gives it
// without loading a toolkit. The program itself runs in the "C" locale.
std::string LocaleDecimalSeparator() {
    std::string separator = ".";
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        const char* point = std::localeconv()->decimal_point;
        if (point != nullptr && *point != '\0') {
            separator = point;
        }
    }
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

// Everything written must have reached the output, flushed and closed: a full
// disk or a closed output is a failure, never a success.
bool OutputReached() {
    std::cout.flush();
    bool reached = true;
    int reason = 0;
    if (!std::cout || std::ferror(stdout) != 0 || std::fflush(stdout) != 0) {
        reached = false;
        reason = errno;
    }
    if (std::fclose(stdout) != 0 && reached) {
        reached = false;
        reason = errno;
    }
    if (!reached) {
        std::fprintf(stderr, "torquel-cli: cannot write the output: %s\n",
                     std::strerror(reason != 0 ? reason : EIO));
    }
    return reached;
}

} // namespace

int main(int argc, char** argv) {
    torquel::UseBinaryStandardOutput(); // the same bytes on every system
    torquel::BufferStandardOutput();
    // Messages buffered like the output (not each flushing it and written in
    // pieces), where they go to a file or a pipe; through the output's own
    // buffer where both go to one, so that each stands beside its row.
    const torquel::ErrorDestination errors = torquel::BufferStandardError();
    std::ostream withTheOutput(std::cout.rdbuf());
    if (errors != torquel::ErrorDestination::AsItComes) {
        std::cerr.tie(nullptr);
        std::cerr.unsetf(std::ios::unitbuf);
    }
    std::ostream& err =
        errors == torquel::ErrorDestination::WithTheOutput ? withTheOutput : std::cerr;
    torquel::ReportBrokenPipe();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    const int status =
        torquel::RunCli(args, LocaleDecimalSeparator(), torquel::StandardInput(), std::cout, err);
    if (!OutputReached()) {
        return torquel::kExitRunTimeError;
    }
    return status;
}
