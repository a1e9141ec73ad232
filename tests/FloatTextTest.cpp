// Doubles as text and back, the same in each variant (<charconv>, or the C
// library's snprintf and strtod): this file is built once with each.
// References: Python 3's repr, "%.*g" and "%.*f" (correctly rounded).
#include "runtime/FloatText.h"
#include "runtime/DecimalDigits.h"
#include "runtime/WholeDigits.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace torquel {
namespace {

struct ShortestCase {
    double value;
    bool fixedOnly;
    const char* text;
};

TEST(FloatText, ShortestTextReadsBackAndPicksTheShorterNotation) {
    for (const ShortestCase& c : {
             ShortestCase{0.1, false, "0.1"},
             ShortestCase{1.0 / 3.0, false, "0.3333333333333333"},
             ShortestCase{12.240000000000009, false, "12.240000000000009"},
             ShortestCase{2.2603294069810542e-06, false, "2.2603294069810542e-06"},
             ShortestCase{1.5e-05, false, "1.5e-05"},
             ShortestCase{1e-05, false, "1e-05"},
             ShortestCase{0.00012, false, "0.00012"}, // a tie of lengths: fixed
             ShortestCase{-0.001, false, "-0.001"},
             ShortestCase{123456.789, false, "123456.789"},
             ShortestCase{1e21, false, "1e+21"},
             ShortestCase{1.2345e22, false, "1.2345e+22"},
             ShortestCase{5e-324, false, "5e-324"},
             ShortestCase{1e20, true, "100000000000000000000"},
             ShortestCase{123456789012.0, true, "123456789012"},
             ShortestCase{9007199254740992.0, true, "9007199254740992"},
             ShortestCase{0.0, true, "0"},
         }) {
        EXPECT_EQ(ShortestText(c.value, c.fixedOnly), c.text) << c.text;
    }
}

TEST(FloatText, GeneralAndFixedTextRoundCorrectly) {
    EXPECT_EQ(GeneralText(12.240000000000009, 15), "12.24");
    EXPECT_EQ(GeneralText(2.2603294069810542e-06, 15), "2.26032940698105e-06");
    EXPECT_EQ(GeneralText(0.0001, 4), "0.0001");
    EXPECT_EQ(GeneralText(123456.0, 4), "1.235e+05");
    EXPECT_EQ(GeneralText(0.0878707314635967, 4), "0.08787");
    EXPECT_EQ(FixedText(2.675, 2), "2.67"); // 2.67499999999999982236431605997495353221893310546875
    EXPECT_EQ(FixedText(17.93103448275862, 4), "17.9310");
    EXPECT_EQ(FixedText(0.1, 20), "0.10000000000000000555");
}

// printf's %g, digit for digit, over doubles of every size and digits from
// 1 to 17 (the C library converts exactly): whichever way the build writes.
TEST(FloatText, GeneralTextIsTheCLibrarysPercentG) {
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> exponent(-320, 320);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 20000; ++i) {
        double value = mantissa(random) * std::pow(10.0, exponent(random));
        if (i % 3 == 0) { // short decimals too, as the comparisons give them
            value = std::round(value * 1000.0) / 1000.0;
        }
        value = i % 2 == 0 ? value : -value;
        for (const int digits : {1, 4, 6, 13, 15, 16, 17}) {
            std::array<char, 64> printed{};
            std::snprintf(printed.data(), printed.size(), "%.*g", digits, value);
            ASSERT_EQ(GeneralText(value, digits), printed.data()) << digits;
        }
    }
    // Whole numbers (dfs, counts), of as many digits as asked and more.
    for (const double whole : {1.0, 2.0, -3.0, 40.0, 9999.0, 10000.0, -100000.0, 999999999999999.0,
                               1e15, 1e16, 4503599627370497.0}) {
        for (const int digits : {1, 4, 5, 6, 13, 15, 16, 17}) {
            std::array<char, 64> printed{};
            std::snprintf(printed.data(), printed.size(), "%.*g", digits, whole);
            EXPECT_EQ(GeneralText(whole, digits), printed.data()) << whole << ", " << digits;
        }
    }
    for (const double special : {0.0, -0.0, 1e-320, 123456789012345.0, 999999999999999.9}) {
        std::array<char, 64> printed{};
        std::snprintf(printed.data(), printed.size(), "%.*g", 15, special);
        EXPECT_EQ(GeneralText(special, 15), printed.data());
    }
}

// The digits of whole numbers below 10^16 against printf's "%016llu", and the
// zeros at their end counted: every four-digit value in each of the four
// places of four digits (the lanes the digits are split into), beside
// neighbours that fill the other places, and a seeded sample of the rest.
TEST(FloatText, SixteenDigitsAreTheWholeNumbersDigitsWithTheZerosAtTheirEnd) {
    const auto check = [](std::uint64_t n) {
        std::array<char, 17> printed{};
        std::snprintf(printed.data(), printed.size(), "%016llu",
                      static_cast<unsigned long long>(n));
        const SixteenDigits sixteen = SixteenDigitsOf(n);
        std::array<char, 16> digits{};
        std::memcpy(digits.data(), &sixteen.text, digits.size());
        const int zeros = sixteen.zeros;
        const std::string text(digits.data(), digits.size());
        const std::string expected(printed.data(), 16);
        const std::size_t last = expected.find_last_not_of('0');
        const int expectedZeros = last == std::string::npos ? 16 : 15 - static_cast<int>(last);
        return text == expected && zeros == expectedZeros;
    };
    constexpr std::uint64_t kPlace = 10000;
    for (std::uint64_t digits = 0; digits < kPlace; ++digits) {
        for (const std::uint64_t other : {std::uint64_t{0}, std::uint64_t{1}, kPlace - 1}) {
            std::uint64_t scale = 1;
            for (int place = 0; place < 4; ++place, scale *= kPlace) {
                const std::uint64_t n = digits * scale + other * (scale == 1 ? kPlace : 1);
                ASSERT_TRUE(check(n)) << n;
            }
        }
    }
    std::mt19937_64 random(20261218);
    std::uniform_int_distribution<std::uint64_t> any(0, 9'999'999'999'999'999);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t n = any(random);
        ASSERT_TRUE(check(n)) << n;
        ASSERT_TRUE(check(n / 1000 * 1000)) << n; // zeros at the end
    }
}

// Rounded toward zero or away from it, whichever way the build writes:
// doubles whose shortest text has few digits lie just below or above it, and
// the text on that side is not the shortest text.
struct BoundCase {
    const char* says;
    double value;
    int digits;
    const char* lower;
    const char* upper;
};

class WrittenBound : public ::testing::TestWithParam<BoundCase> {};

std::string Directed(double value, int digits, bool awayFromZero) {
    std::array<char, kGeneralTextRoom> text{};
    return std::string(text.data(), DirectedGeneralTextInto(text.data(), text.data() + text.size(),
                                                            value, digits, awayFromZero));
}

TEST_P(WrittenBound, LiesOnItsSideOfTheExactValue) {
    const BoundCase& c = GetParam();
    const bool negative = c.value < 0.0;
    EXPECT_EQ(Directed(c.value, c.digits, negative), c.lower);
    EXPECT_EQ(Directed(c.value, c.digits, !negative), c.upper);
}

// References: the doubles' exact decimals (Python's decimal.Decimal(0.3) is
// 0.299999999999999988897769753748434595763683319091796875).
INSTANTIATE_TEST_SUITE_P(
    Directed, WrittenBound,
    ::testing::Values(BoundCase{"0.3 is a double below 0.3", 0.3, 15, "0.299999999999999", "0.3"},
                      BoundCase{"0.1 is a double above 0.1", 0.1, 15, "0.1", "0.100000000000001"},
                      BoundCase{"-0.3 mirrors it", -0.3, 15, "-0.3", "-0.299999999999999"},
                      BoundCase{"0.5 is exact", 0.5, 15, "0.5", "0.5"},
                      BoundCase{"a tiny probability takes the exact decimal's way", 1e-300, 13,
                                "1e-300", "1.000000000001e-300"},
                      BoundCase{"16 digits are exact too", 0.3, 16, "0.2999999999999999", "0.3"},
                      BoundCase{"a carry past 9s moves the exponent", 0.99999999999999994, 13,
                                "0.9999999999999", "1"}),
    test::CaseName());

// The bounds' text, whichever way it is found (the whole-number way, the
// guard digits), is the text of the exact decimal's digits cut toward zero or
// away from it: doubles of every magnitude, the tiny and subnormal range
// (where probabilities underflow) most of all, the smallest subnormal and 0,
// and values whose guard digits are all zeros (the exact way's own cases).
TEST(FloatText, DirectedTextIsTheExactDecimalCut) {
    const auto expectExact = [](double value, int digits) {
        for (const bool away : {false, true}) {
            std::array<char, kGeneralTextRoom> exact{};
            const std::size_t n = GeneralLayout(exact.data(), exact.data() + exact.size(),
                                                DirectedExactDigits(value, digits, away), digits);
            ASSERT_EQ(Directed(value, digits, away), std::string(exact.data(), n))
                << std::hexfloat << value << std::defaultfloat << ", " << digits << " digits, "
                << (away ? "away from zero" : "toward zero");
        }
    };
    std::mt19937_64 random(20270105);
    std::uniform_int_distribution<std::uint64_t> bits(0, 0x7FEFFFFFFFFFFFFF);
    std::uniform_int_distribution<std::uint64_t> tiny(0, 0x0200000000000000); // below ~1e-290
    for (int i = 0; i < 20000; ++i) {
        for (const double value :
             {std::bit_cast<double>(bits(random)), std::bit_cast<double>(tiny(random)),
              -std::bit_cast<double>(tiny(random) >> 8)}) {
            for (const int digits : {1, 7, 13, 15, 17}) {
                expectExact(value, digits);
            }
        }
    }
    for (const double value :
         {0.0, -0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
          1e-300, 4.5e-320, 1.000000000000000000001e-310, 0.5, 1e22, 123456789012.5}) {
        for (const int digits : {1, 13, 17}) {
            expectExact(value, digits);
        }
    }
}

TEST(FloatText, ParseDecimalReadsCorrectlyRoundedAndRefusesWhatIsOutOfRange) {
    EXPECT_EQ(ParseDecimal("0.1"), 0.1);
    EXPECT_EQ(ParseDecimal("-87.132"), -87.132);
    EXPECT_EQ(ParseDecimal("1.5e3"), 1500.0);
    EXPECT_EQ(ParseDecimal("2.2250738585072011e-308"), 2.2250738585072009e-308);
    EXPECT_EQ(ParseDecimal("5e-324"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(ParseDecimal("0e0"), 0.0);
    EXPECT_EQ(ParseDecimal("1e-400"), std::nullopt);
    EXPECT_EQ(ParseDecimal("1e400"), std::nullopt);
    EXPECT_EQ(ParseDecimal("12x"), std::nullopt);
}

} // namespace
} // namespace torquel
