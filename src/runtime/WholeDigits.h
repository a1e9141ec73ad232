// The decimal digits of a whole number, sixteen at a time, for the writers
// of numbers (FloatTextCharconv.cpp).
#pragma once

#include <bit>
#include <cstdint>

namespace torquel {

// What it computes: the eight decimal digits of two four-digit groups, a
// and b < 10^4 given as a | b << 32, as eight bytes of value 0 to 9 (leading
// zeros included), a's first digit in the lowest byte, so that a
// little-endian store writes them in order.
// Domain: a, b < 10^4. Method: SIMD within a register: each 32-bit lane is
// split into hundreds in 16-bit lanes, each of those into tens in bytes; each
// division by 100 or 10 is a multiplication and a shift (x / 100 = x 10486 /
// 2^20 for x < 43699; x / 10 = x 103 / 2^10 for x < 179), no lane's product
// reaching the next.
// Accuracy: exact (checked by the tests for every four-digit value in each
// place). No iteration.
// Reference: P.-A. Khuong (2017), "How to print integers really fast (with
// open source AppNexus code!)", pvk.ca; D. Lemire, "Faster integer
// formatting", lemire.me (2021).
inline std::uint64_t GroupDigitValues(std::uint64_t groups) {
    constexpr std::uint64_t kHundredMagic = 10486; // 2^20 / 100, rounded up
    constexpr int kHundredShift = 20;
    constexpr std::uint64_t kTenMagic = 103; // 2^10 / 10, rounded up
    constexpr int kTenShift = 10;
    constexpr std::uint64_t kHundredsMask = (std::uint64_t{0x7F} << 32) | 0x7F;
    constexpr std::uint64_t kTensMask = 0x000F'000F'000F'000F;
    const std::uint64_t high = ((groups * kHundredMagic) >> kHundredShift) & kHundredsMask;
    const std::uint64_t hundreds = ((groups - 100 * high) << 16) + high;
    std::uint64_t tens = ((hundreds * kTenMagic) >> kTenShift) & kTensMask;
    tens += (hundreds - 10 * tens) << 8;
    return tens;
}

// Sixteen characters in one register, the first in the lowest byte: stored
// as they stand, they are the text.
__extension__ using SixteenBytes = unsigned __int128;

// The sixteen decimal digits of n < 10^16 ('0' to '9', leading zeros
// included) and how many of them at the end are zeros (16 for n = 0).
struct SixteenDigits {
    SixteenBytes text = 0;
    int zeros = 0;
};

inline SixteenDigits SixteenDigitsOf(std::uint64_t n) {
    constexpr std::uint64_t kGroup = 10'000;
    constexpr std::uint64_t kTwoGroups = kGroup * kGroup;
    constexpr std::uint64_t kThreeGroups = kTwoGroups * kGroup;
    constexpr std::uint64_t kZeros = 0x3030'3030'3030'3030; // '0' in each byte
    static_assert(std::endian::native == std::endian::little,
                  "the digits' bytes are laid out for a little-endian store");
    // The four groups of four digits each from n itself, the three quotients
    // side by side rather than one after the other.
    const std::uint64_t q3 = n / kThreeGroups, q2 = n / kTwoGroups, q1 = n / kGroup;
    const std::uint64_t first = GroupDigitValues(q3 | ((q2 - q3 * kGroup) << 32));
    const std::uint64_t second = GroupDigitValues((q1 - q2 * kGroup) | ((n - q1 * kGroup) << 32));
    // A zero digit is a zero byte; the last digits are the highest bytes.
    const int zeros = second != 0 ? std::countl_zero(second) / 8 : 8 + std::countl_zero(first) / 8;
    return {SixteenBytes{first + kZeros} | (SixteenBytes{second + kZeros} << 64), zeros};
}

} // namespace torquel
