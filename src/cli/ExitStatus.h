// torquel-cli's exit statuses, which every command returns.
#pragma once

namespace torquel {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRunTimeError = 1; // a run-time error, an output that could not be written
inline constexpr int kExitRejected = 2;     // an entry, argument or input refused

} // namespace torquel
