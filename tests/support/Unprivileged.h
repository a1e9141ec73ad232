// Runs a piece of a test as an unprivileged user, so that file permissions
// hold even when the suite runs as root.
#pragma once

#include "support/Files.h" // MakeSharedTempFolder

#include <functional>
#include <string>

namespace torquel::test {

// Runs `body` in a child process that has given up root (as "nobody") where the
// suite runs as root; returns the body's result, or -1 when the child failed.
int RunUnprivileged(const std::function<int()>& body);

} // namespace torquel::test
