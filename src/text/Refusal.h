// Why something given to the research commands cannot be used: the one way
// their readers, checks and comparisons fail. Its message says what failed
// and why, in words for the person who gave it; where a failure becomes data
// (an outcome's message, a command's exit status, the page's reply), it is
// caught and its message kept.
#pragma once

#include <stdexcept>
#include <string>

namespace torquel {

class Refusal : public std::runtime_error {
public:
    explicit Refusal(const std::string& why) : std::runtime_error(why) {}
    std::string Why() const { return what(); }
};

} // namespace torquel
