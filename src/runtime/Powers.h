// Tables of powers, computed when compiled.
#pragma once

#include <array>
#include <cstddef>

namespace torquel {

// base^0 to base^(N - 1) in T, each from the one before by one
// multiplication: exact as far as T holds them exactly.
template <class T, std::size_t N> constexpr std::array<T, N> PowersOf(T base) {
    std::array<T, N> powers{};
    powers[0] = T{1};
    for (std::size_t i = 1; i < N; ++i) {
        powers[i] = powers[i - 1] * base;
    }
    return powers;
}

} // namespace torquel
