// The folder of the running executable, "/" as separator, without a
// trailing separator.
#pragma once

#include <string>

namespace torquel {

std::string ExeDirectory();

} // namespace torquel
