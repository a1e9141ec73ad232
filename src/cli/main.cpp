// torquel-cli: the scaled difference test from the command line.
#include "cli/CliRun.h"

#include <QCoreApplication>
#include <QLocale>

#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    const int status = torquel::RunCli(args, separator, std::cin, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
