// The fuzzers' check: a broken invariant stops the run where libFuzzer sees it.
#pragma once

#include <cstdlib>

namespace torquel::test {

inline void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace torquel::test
