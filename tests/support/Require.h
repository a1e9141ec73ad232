// The fuzzers' check: a broken invariant stops the run where libFuzzer sees
// it, after saying where it was.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace torquel::test {

// The default arguments take the caller's place (std::source_location is
// not there yet for clang 14 over libstdc++ 12).
inline void Require(bool condition, const char* file = __builtin_FILE(),
                    int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "Broken invariant at %s:%d\n", file, line);
        std::abort();
    }
}

} // namespace torquel::test
