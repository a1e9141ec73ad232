#include "worksheet/WindowedPause.h"

#include "runtime/RunTimeError.h"

namespace torquel {

namespace {
constexpr int kStandardOutputNotOpen = 103;
}

void NoConsolePause::Pause(const std::string& /*diagnostic*/) const {
    throw IoError(kStandardOutputNotOpen);
}

} // namespace torquel
