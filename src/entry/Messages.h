// How the entry checks tell the user about a rejection: a beep and a warning
// box in the windows, standard error in the command-line tool, a record in the
// tests. In a warning's text a carriage return starts a new line.
#pragma once

#include <string>

namespace torquel {

class Messages {
public:
    virtual ~Messages() = default;
    virtual void Beep() = 0;
    virtual void Warning(const std::string& text) = 0;
};

} // namespace torquel
