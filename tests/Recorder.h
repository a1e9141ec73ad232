// A Messages sink that records what the user would have been shown.
#pragma once

#include "entry/Messages.h"

#include <string>
#include <vector>

namespace torquel::test {

class RecordingMessages : public Messages {
public:
    void Beep() override { ++beeps; }
    void Warning(const std::string& text) override { warnings.push_back(text); }

    int beeps = 0;
    std::vector<std::string> warnings;
};

} // namespace torquel::test
