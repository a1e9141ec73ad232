// The incomplete-gamma routines' "pause": a one-line diagnostic for invalid
// arguments or a missed convergence. The front end decides what it does: the
// windowed program has no standard output and raises I/O error 103 at once; the
// command-line tool reports the line and stops the computation. A handler that
// returns lets the routine carry on as described (the last partial sum, 0 for
// a negative bound).
#pragma once

#include <string>

namespace torquel {

class PauseHandler {
public:
    virtual ~PauseHandler() = default;
    virtual void Pause(const std::string& diagnostic) const = 0;
};

} // namespace torquel
