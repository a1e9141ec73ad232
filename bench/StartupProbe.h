// The start-up benchmark's probe, built into copies of the program made for
// it: the time from main() to the first pass of the event loop, printed in
// milliseconds, after which the program ends.
#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace torquel {

inline std::chrono::steady_clock::time_point& StartupClock() {
    static std::chrono::steady_clock::time_point start;
    return start;
}

inline void StartStartupClock() {
    StartupClock() = std::chrono::steady_clock::now();
}

inline void ReportFirstEventLoopPass() {
    QTimer::singleShot(0, [] {
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - StartupClock();
        std::printf("%.3f\n", elapsed.count());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace torquel
