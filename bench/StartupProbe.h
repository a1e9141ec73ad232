// The start-up benchmark's probe, built into copies of the program made for
// it: the time from main() to the first pass of the event loop and, where
// the benchmark says when it launched the program (TORQUEL_PROBE_LAUNCHED,
// microseconds since the epoch: bash's EPOCHREALTIME without its point), the
// time from the launch (the dynamic loader's work included), printed in
// milliseconds on one line, after which the program ends.
#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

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
        const char* launched = std::getenv("TORQUEL_PROBE_LAUNCHED");
        const std::chrono::duration<double, std::milli> sinceLaunch =
            std::chrono::system_clock::now().time_since_epoch() -
            std::chrono::microseconds(launched != nullptr ? std::atoll(launched) : 0);
        std::printf("%.3f %.3f\n", elapsed.count(),
                    launched != nullptr ? sinceLaunch.count() : 0.0);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace torquel
