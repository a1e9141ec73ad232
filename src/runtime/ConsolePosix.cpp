#include "runtime/Console.h"

namespace torquel {

void UseBinaryStandardOutput() {}

} // namespace torquel
