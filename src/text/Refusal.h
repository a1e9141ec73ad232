// Why something given to the research commands cannot be used: the one way
// their readers, checks and comparisons fail, thrown or, on a batch's road,
// returned. Its message says what failed
// and why, in words for the person who gave it; where a failure becomes data
// (an outcome's message, a command's exit status, the page's reply), it is
// caught and its message kept.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace torquel {

class Refusal : public std::runtime_error {
public:
    explicit Refusal(const std::string& why) : std::runtime_error(why) {}
    std::string Why() const { return what(); }
};

// A refusal returned rather than thrown, where refusals are as common as
// what they refuse (a batch file's rows: a throw costs more than a row's
// whole test): nothing where there is none. ThrowIfAny() throws it, for the
// callers that take refusals as exceptions.
using RefusalIfAny = std::optional<Refusal>;
inline void ThrowIfAny(const RefusalIfAny& refused) {
    if (refused) {
        throw *refused;
    }
}

} // namespace torquel
