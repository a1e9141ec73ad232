// Numbers and words as the research commands read and write them: one
// strict grammar read correctly rounded, the shortest text that reads back,
// and text from a file or an argument made safe to show.
#include "runtime/LineEnds.h"
#include "support/CaseName.h"
#include "text/DisplayWidth.h"
#include "text/Numbers.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace torquel {
namespace {

struct CountText {
    const char* says;
    const char* text;
    std::optional<long long> value; // empty: no count
};

TEST(Counts, AreDigitsAloneUpToATrillion) {
    const std::array cases = {
        CountText{"a count as printed", "301", 301},
        CountText{"zero, as a saturated model's parameters", "0", 0},
        CountText{"a trillion", "1000000000000", kMostCounted},
        CountText{"past a trillion", "1000000000001", std::nullopt},
        CountText{"past long long", "5571329149991125037000", std::nullopt},
        CountText{"a sign", "-3", std::nullopt},
        CountText{"a plus", "+3", std::nullopt},
        CountText{"a decimal point", "2.0", std::nullopt},
        CountText{"a thousands comma", "1,255", std::nullopt},
        CountText{"nothing", "", std::nullopt},
    };
    for (const CountText& c : cases) {
        EXPECT_EQ(ReadCount(c.text), c.value) << c.says;
    }
}

struct NumberText {
    const char* says;
    const char* text;
    std::optional<double> value; // empty: rejected
};

class StrictNumbers : public ::testing::TestWithParam<NumberText> {};

TEST_P(StrictNumbers, FollowOneGrammarAndReadCorrectlyRounded) {
    const NumberText& n = GetParam();
    EXPECT_EQ(ReadNumber(n.text), n.value) << n.says;
    if (n.value) {
        EXPECT_EQ(NumberIn(n.text, "row 2, sb0: "), *n.value) << n.says;
    } else {
        EXPECT_THROW(NumberIn(n.text, "row 2, sb0: "), Refusal) << n.says;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, StrictNumbers,
    ::testing::Values(
        NumberText{"a whole number", "40", 40.0},
        NumberText{"blanks around are trimmed", " \t12.5 ", 12.5},
        NumberText{"a leading plus", "+3", 3.0}, NumberText{"a leading point", ".5", 0.5},
        NumberText{"a trailing point", "5.", 5.0},
        NumberText{"an exponent as R writes it", "1e+05", 100000.0},
        NumberText{"a capital exponent", "2.5E-3", 0.0025},
        NumberText{"a negative log-likelihood", "-2606.25", -2606.25},
        NumberText{"1.15 is the double nearest 1.15", "1.15", 1.15},
        NumberText{"ten digits are read to the last bit", "1.0400880833", 1.0400880833},
        NumberText{"a blank inside", "40 41", std::nullopt},
        NumberText{"a lone point", ".", std::nullopt},
        NumberText{"a lone minus", "-", std::nullopt},
        NumberText{"minus and point", "-.", std::nullopt},
        NumberText{"an exponent without digits", "1e", std::nullopt},
        NumberText{"not a number", "nan", std::nullopt},
        NumberText{"infinity", "inf", std::nullopt},
        NumberText{"hexadecimal", "0x10", std::nullopt}, NumberText{"a comma", "1,5", std::nullopt},
        NumberText{"empty", "", std::nullopt}),
    test::CaseName());

struct DecimalText {
    const char* says;
    const char* text;
    unsigned long long digits;
    long long place;
    int significant;
};

// A number's digits, the place of its last and how many count from the first
// that is not 0: the same whether the text is short enough for every digit
// to be taken whole (up to 19 characters) or longer.
TEST(Decimals, GiveTheirDigitsThePlaceOfTheLastAndTheSignificantCount) {
    const std::array cases = {
        DecimalText{"a chi square as printed", "87.132", 87132, -3, 5},
        DecimalText{"leading zeros do not count, trailing ones do", "0.050", 50, -3, 2},
        DecimalText{"zeros before a whole number", "007", 7, 0, 1},
        DecimalText{"zero", "0", 0, 0, 0},
        DecimalText{"zero with decimals", "0.000", 0, -3, 0},
        DecimalText{"a trailing point", "5.", 5, 0, 1},
        DecimalText{"a leading point", ".25", 25, -2, 2},
        DecimalText{"an exponent moves the place", "1.5e3", 15, 2, 2},
        DecimalText{"a sign is not a digit", "-2606.25", 260625, -2, 6},
        DecimalText{"19 characters, every digit whole", "1234567890.12345678", 123456789012345678,
                    -8, 18},
        DecimalText{"19 digits", "1234567890123456789", 1234567890123456789, 0, 19},
        DecimalText{"20 digits: the 19 first kept whole", "12345678901234567890",
                    1234567890123456789, 0, 20},
        DecimalText{"20 characters with leading zeros", "0000000000.123456789", 123456789, -9, 9},
        DecimalText{"21 characters, 20 significant", "0.12345678901234567890", 1234567890123456789,
                    -20, 20},
    };
    for (const DecimalText& c : cases) {
        const std::optional<DecimalNumber> d = ReadDecimal(c.text);
        ASSERT_TRUE(d) << c.says;
        EXPECT_EQ(d->digits, c.digits) << c.says;
        EXPECT_EQ(d->place, c.place) << c.says;
        EXPECT_EQ(d->significant, c.significant) << c.says;
    }
}

// Every number is read as the double nearest to it, by the quick way (its
// digits and a power of ten, each exact) or the general one: as the C
// library's strtod reads it. Decimals of 1 to 20 digits, the point anywhere,
// exponents either way.
TEST(Numbers, AreReadAsTheNearestDouble) {
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> length(1, 20), digit(0, 9), exponent(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        std::string text = i % 3 == 0 ? "-" : "";
        const int digits = length(random);
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int k = 0; k < digits; ++k) {
            text += k == point && k > 0 ? "." : "";
            text += static_cast<char>('0' + digit(random));
        }
        if (i % 2 == 0) {
            text += "e" + std::to_string(exponent(random));
        }
        const std::optional<double> read = ReadNumber(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(*read, std::strtod(text.c_str(), nullptr)) << text;
    }
}

TEST(Numbers, AreWrittenShortestAndReadBackTheSame) {
    EXPECT_EQ(WriteNumber(100000.0), "100000") << "a whole df without an exponent";
    EXPECT_EQ(WriteNumber(26.0), "26");
    EXPECT_EQ(WriteNumber(1.15), "1.15");
    EXPECT_EQ(WriteNumber(1.0400880833), "1.0400880833");
    EXPECT_EQ(WriteNumber(2.2603294069810542e-06), "2.2603294069810542e-06");
    for (double value : {0.1, 1.0 / 3.0, 6.9429373646432677e-300, 1e21, 123456789012.0}) {
        EXPECT_EQ(ReadNumber(WriteNumber(value)), value) << WriteNumber(value);
    }
}

struct Shown {
    const char* says;
    const char* text;
    const char* shown;
};

class TerminalText : public ::testing::TestWithParam<Shown> {};

TEST_P(TerminalText, EscapesControlsAndCutsLongCells) {
    EXPECT_EQ(ShownText(GetParam().text), GetParam().shown) << GetParam().says;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, TerminalText,
    ::testing::Values(Shown{"plain text stays", "ten", "ten"},
                      Shown{"an escape character is written out", "a\x1b[2Jb", "a\\x1b[2Jb"},
                      Shown{"a line break is written out", "a\nb", "a\\x0ab"},
                      Shown{"a byte that is not UTF-8 is written out",
                            "a\xFF"
                            "b",
                            "a\\xffb"},
                      Shown{"UTF-8 stays", "caf\xC3\xA9", "caf\xC3\xA9"},
                      Shown{"a long cell is cut after 40 characters",
                            "0123456789012345678901234567890123456789overflow",
                            "0123456789012345678901234567890123456789\xE2\x80\xA6"}),
    test::CaseName());

// A decimal's exact digits: its sign, its significant digits without
// trailing zeros, and the power of ten of the first ("%.767e" writes any
// double exactly).
struct ExactDecimal {
    bool negative = false;
    std::string digits;
    long exponent = 0;
};

ExactDecimal ExactOf(const std::string& text) {
    ExactDecimal d;
    std::size_t i = 0;
    d.negative = text[0] == '-';
    i += d.negative ? 1 : 0;
    long pointAt = -1;
    long count = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            pointAt = count;
        } else {
            d.digits += text[i];
            ++count;
        }
    }
    const long exponent = i < text.size() ? std::stol(text.substr(i + 1)) : 0;
    const std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return {false, "0", 0};
    }
    d.exponent = (pointAt < 0 ? count : pointAt) - 1 - static_cast<long>(first) + exponent;
    d.digits = d.digits.substr(first);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
}

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const ExactDecimal& a, const ExactDecimal& b) {
    const auto magnitude = [](const ExactDecimal& x, const ExactDecimal& y) {
        if (x.digits == "0" || y.digits == "0") {
            return (x.digits != "0") - (y.digits != "0");
        }
        if (x.exponent != y.exponent) {
            return x.exponent < y.exponent ? -1 : 1;
        }
        const int c = x.digits.compare(y.digits);
        return (c > 0) - (c < 0);
    };
    if (a.negative != b.negative) {
        return a.negative ? -1 : 1;
    }
    return a.negative ? -magnitude(a, b) : magnitude(a, b);
}

// The decimal one unit in the last of `digits` digits from `bound`, up
// (toward +1) or down (-1); exact, in whole numbers of up to 16 digits.
ExactDecimal Stepped(const ExactDecimal& bound, int digits, int toward) {
    std::string padded = bound.digits;
    padded.resize(static_cast<std::size_t>(digits), '0');
    const long long whole = std::stoll(padded) * (bound.negative ? -1 : 1) + toward;
    return ExactOf(std::to_string(whole) + "e" + std::to_string(bound.exponent - digits + 1));
}

// A lower bound is the nearest text of its digits at or below the value, an
// upper one at or above, as exact decimals: never inside the range, by less
// than one unit in its last digit. (Not the value's shortest text where that
// reads back as the value but lies inside the range as a decimal.)
TEST(Numbers, BoundsAreTheNearestTextsOnTheirSideOfTheValue) {
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> power(-300, 300);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 20000; ++i) {
        double value = mantissa(random) * std::pow(10.0, power(random) / (i % 2 ? 1 : 30));
        value = i % 5 == 0 ? -value : value;
        std::array<char, 800> exact{};
        std::snprintf(exact.data(), exact.size(), "%.767e", value);
        const ExactDecimal v = ExactOf(exact.data());
        for (const int digits : {1, 4, 6, 13, 15, 16}) {
            for (const BoundSide side : {BoundSide::Lower, BoundSide::Upper}) {
                const std::string text = WriteBound(value, digits, side);
                const ExactDecimal bound = ExactOf(text);
                ASSERT_LE(bound.digits.size(), static_cast<std::size_t>(digits)) << text;
                const int sign = side == BoundSide::Lower ? 1 : -1;
                ASSERT_GE(sign * Compare(v, bound), 0) << text << " for " << exact.data();
                // One unit in its last digit further toward the value passes it.
                EXPECT_LT(sign * Compare(v, Stepped(bound, digits, sign)), 0)
                    << text << " for " << exact.data();
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Columns of a fixed-width font.

struct WidthCase {
    const char* says;
    const char* text;
    std::size_t columns;
};

class Columns : public ::testing::TestWithParam<WidthCase> {};

TEST_P(Columns, CountEachCharacterAsATerminalDrawsIt) {
    EXPECT_EQ(DisplayWidth(GetParam().text), GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(Widths, Columns,
                         ::testing::Values(WidthCase{"ASCII, one a byte", "metric.out", 10},
                                           WidthCase{"a German letter in two bytes, one column",
                                                     "Modell-gleich-\xC3\xBC", 15},
                                           WidthCase{"CJK, two columns each",
                                                     "\xE6\x97\xA5\xE6\x9C\xAC", 4},
                                           WidthCase{"a combining accent, none", "e\xCC\x81", 1},
                                           WidthCase{"a full-width letter, two", "\xEF\xBC\xA1", 2},
                                           WidthCase{"an emoji, two", "\xF0\x9F\x98\x80", 2},
                                           WidthCase{"a byte of no sequence, one",
                                                     "a\xFF"
                                                     "b",
                                                     3}),
                         test::CaseName());

struct ShortNamesCase {
    const char* says;
    std::vector<std::string> names;
    std::size_t width;
    std::vector<std::string> shown;
};

class ShortNames : public ::testing::TestWithParam<ShortNamesCase> {};

TEST_P(ShortNames, FitTheColumnAndStayToldApart) {
    const ShortNamesCase& c = GetParam();
    const std::vector<std::string> shown = DistinctShortNames(c.names, c.width);
    EXPECT_EQ(shown, c.shown);
    for (const std::string& name : shown) {
        EXPECT_LE(DisplayWidth(name), c.width) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShortNames,
    ::testing::Values(
        ShortNamesCase{"names that fit stay whole",
                       {"metric.out", "configural.out"},
                       20,
                       {"metric.out", "configural.out"}},
        ShortNamesCase{"names that differ early keep their starts",
                       {"configural-model-of-the-study.out", "metric-model-of-the-study.out"},
                       12,
                       {"configural-\xE2\x80\xA6", "metric-mode\xE2\x80\xA6"}},
        ShortNamesCase{"names that share a long start keep their ends",
                       {"my-invariance-study-2024-wave1-configural.out",
                        "my-invariance-study-2024-wave1-metric.out"},
                       16,
                       {"\xE2\x80\xA6-configural.out", "\xE2\x80\xA6"
                                                       "ave1-metric.out"}},
        ShortNamesCase{"names that differ in their middle alone keep it",
                       {"study-2024-a-wave1-metric.out", "study-2024-b-wave1-metric.out"},
                       12,
                       {"\xE2\x80\xA6"
                        "24-a-wave1\xE2\x80\xA6",
                        "\xE2\x80\xA6"
                        "24-b-wave1\xE2\x80\xA6"}},
        ShortNamesCase{"wide characters are cut at a whole character",
                       {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E-metric.out", "x"},
                       6,
                       {"\xE6\x97\xA5\xE6\x9C\xAC\xE2\x80\xA6", "x"}}),
    test::CaseName());

struct WrapCase {
    const char* says;
    const char* text;
    std::size_t columns;
    const char* laidOut;
};

class Wrapped : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapped, LinesFitTheBoxAndGoOnIndentedUnderTheirOwn) {
    const WrapCase& c = GetParam();
    const std::string laidOut = WrappedToWidth(c.text, c.columns);
    EXPECT_EQ(laidOut, c.laidOut);
    for (const std::string_view line : TextLines(laidOut)) {
        EXPECT_LE(DisplayWidth(line), c.columns) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Wrapped,
    ::testing::Values(
        WrapCase{"lines that fit stay as they are, blanks and all", "  Model   df\n\n  a      48\n",
                 12, "  Model   df\n\n  a      48\n"},
        WrapCase{"a sentence breaks at its last blank and goes on four columns in",
                 "    The limit of .010 (Chen, 2007).\n", 20,
                 "    The limit of\n        .010 (Chen,\n        2007).\n"},
        WrapCase{"an equation and a page are not broken", "x = 1 (p. 501) y = 22\n", 12,
                 "x = 1\n    (p. 501)\n    y = 22\n"},
        WrapCase{"a line exactly as wide as the box fits", "abc def\n", 7, "abc def\n"},
        WrapCase{"a word wider than the box is cut at the width", "  abcdefghij\n", 8,
                 "  abcdef\n      gh\n      ij\n"},
        WrapCase{"the indent is never broken off as a line of its own", "      abcdefgh\n", 8,
                 "      ab\n       c\n       d\n       e\n       f\n       g\n       h\n"},
        WrapCase{"wide characters count two columns and are not split",
                 "\xCE\x94\xCF\x87\xC2\xB2 = 9 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n", 7,
                 "\xCE\x94\xCF\x87\xC2\xB2 = 9\n    \xE6\x97\xA5\n    \xE6\x9C\xAC\n"
                 "    \xE8\xAA\x9E\n"},
        WrapCase{"a last line without its line feed gets one", "a b c", 3, "a b\n  c\n"}),
    test::CaseName());

} // namespace
} // namespace torquel
