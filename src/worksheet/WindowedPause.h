// The windowed program's pause: its standard output is not open, so the
// pause's write fails at once with I/O error 103 (the command-line tool's
// and the page's pauses live with their front ends).
#pragma once

#include "stats/Pause.h"

#include <string>

namespace torquel {

class NoConsolePause : public PauseHandler {
public:
    void Pause(const std::string& diagnostic) const override;
};

} // namespace torquel
