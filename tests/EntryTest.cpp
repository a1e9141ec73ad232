// The keystroke filter, the length limit, the entry parser and the checks.
#include "Recorder.h"
#include "entry/Checks.h"
#include "entry/NumericEntry.h"
#include "runtime/RunTimeError.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace torquel {
namespace {

using test::RecordingMessages;

const std::string kRow1 = "Satorra-Bentler chi square for the MORE constrained model:";
// kRow1 has to stay defined above this line, since it is read while this string is built at
// start-up. The blank-entry message has two \r before the bracket instead of one, so its test
// spells the text out.
const std::string kNotNumeric = "INPUT ERROR\r(  " + kRow1 + "  ";

struct ParseCase {
    const char* says;
    // A std::string rather than a const char*, because one case builds its text at run time from
    // 400 zeros.
    std::string entry;
    std::optional<double> value; // nullopt: rejected
};

class ParseEntry : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseEntry, GivesItsValueOrIsRejected) {
    const ParseCase& c = GetParam();
    RecordingMessages messages;
    // Rejection is reported through EntryError and a warning, not through the returned value,
    // which is looked at only when the entry is accepted. The test does not reset the flag before
    // the call.
    const double value = ParseNumericEntry(c.entry, kRow1, messages);
    if (c.value) {
        EXPECT_FALSE(EntryError) << c.says;
        EXPECT_TRUE(messages.warnings.empty()) << c.says;
        EXPECT_EQ(value, *c.value) << c.says;
        // 0.0 == -0.0 holds, so the equality above cannot tell them apart; the entry "-" needs
        // this sign test to prove that it gives negative zero.
        EXPECT_EQ(std::signbit(value), std::signbit(*c.value)) << c.says;
    } else {
        EXPECT_TRUE(EntryError) << c.says;
        // ASSERT rather than EXPECT: with no warning recorded, the next line would index an empty
        // list.
        ASSERT_EQ(messages.warnings.size(), 1u) << c.says;
        EXPECT_EQ(messages.warnings[0], kNotNumeric + c.entry + "  )\r\rEnter numeric data only.")
            << c.says;
    }
    // Holds for accepted and rejected entries alike: the parser only warns, while the key filter
    // and the length limit also beep.
    EXPECT_EQ(messages.beeps, 0);
}

// The digit-by-digit sums, written out as the parser forms them.
const double kPoint12 = static_cast<double>(static_cast<long double>(0.1) + 2.0L / 100.0L);

// A skipped space still counts as a position: "1 2" reads as 12, yet " -5" is rejected because its
// minus is the second character. The eleven-decimal case matters because 10^11 does not fit a
// 32-bit int, and the 400-zero case because its last place, 10^401, is beyond a double.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseEntry,
    ::testing::Values(ParseCase{"a whole number", "40", 40.0},
                      ParseCase{"a leading point gives a fraction", ".5", 0.5},
                      ParseCase{"a trailing point is allowed", "5.", 5.0},
                      ParseCase{"a minus in the first position makes it negative", "-2.5", -2.5},
                      ParseCase{"a minus alone gives negative zero", "-", -0.0},
                      ParseCase{"a point alone gives zero", ".", 0.0},
                      ParseCase{"spaces are ignored anywhere", "1 2", 12.0},
                      ParseCase{"a trailing space is ignored", "7 ", 7.0},
                      ParseCase{"0.12 is the digit-by-digit sum, one step above the nearest double",
                                "0.12", kPoint12},
                      ParseCase{"eleven decimals count the eleventh place as 10^-11",
                                "0.00000000001", static_cast<double>(1.0L / 1e11L)},
                      ParseCase{"a fraction of 400 places adds nothing past a double's range",
                                "1." + std::string(400, '0') + "9", 1.0},
                      ParseCase{"a double minus is rejected", "--1", std::nullopt},
                      ParseCase{"a trailing minus is rejected", "1-", std::nullopt},
                      ParseCase{"a second point is rejected", "1.2.3", std::nullopt},
                      ParseCase{"an exponent is rejected", "1e5", std::nullopt},
                      ParseCase{"a plus sign is rejected", "+5", std::nullopt},
                      ParseCase{"a pasted comma is rejected", "1,5", std::nullopt},
                      ParseCase{"a minus after a space is not in the first position", " -5",
                                std::nullopt},
                      ParseCase{"a tab is not a space", "1\t2", std::nullopt}),
    test::CaseName());

TEST(ParseEntry, NotesThatOnlyTheMultiplicationDiffersFromCorrectRounding) {
    RecordingMessages messages;
    EXPECT_NE(ParseNumericEntry("0.12", kRow1, messages), 0.12);
    // The double for 0.1 lies about 5.6e-18 above 0.1. Adding 2/100 keeps that excess, which is
    // more than half way to the next double above the one nearest 0.12, so the sum rounds up by
    // one step. A correctly rounded conversion such as strtod would fail here.
    EXPECT_EQ(ParseNumericEntry("0.12", kRow1, messages), std::nextafter(0.12, 1.0));
}

TEST(ParseEntry, EmptyEntrySaysNoDataWasEntered) {
    RecordingMessages messages;
    ParseNumericEntry("", kRow1, messages);
    EXPECT_TRUE(EntryError);
    ASSERT_EQ(messages.warnings.size(), 1u);
    EXPECT_EQ(messages.warnings[0],
              "INPUT ERROR\r\r(  " + kRow1 + "  )\r\rData have not been entered in this field.");
}

// 308 nines are just under 1e308 and fit below the largest double, about 1.798e308; 310 nines do
// not. Overflow leaves the parser as a FloatError, not as a warning.
TEST(ParseEntry, DigitsBeyondTheLargestDoubleOverflow) {
    RecordingMessages messages;
    const double largest = ParseNumericEntry(std::string(308, '9'), kRow1, messages);
    EXPECT_FALSE(EntryError);
    // A lower bound instead of an exact value, so the rounding gathered over 308 digits does not
    // matter.
    EXPECT_GT(largest, 9.99e307);
    try {
        ParseNumericEntry(std::string(310, '9'), kRow1, messages);
        FAIL() << "no overflow";
    } catch (const FloatError& e) {
        EXPECT_EQ(e.Text(), "Floating point overflow");
    }
}

struct KeyCase {
    const char* says;
    char typed;
    // The character that goes on to the field, which may differ from the one typed: a comma comes
    // back as a full stop.
    char passed; // '\0': refused
};

class FilterKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FilterKey, PassesOrRefuses) {
    const KeyCase& c = GetParam();
    RecordingMessages messages;
    EXPECT_EQ(FilterNumericKey(c.typed, messages), c.passed) << c.says;
    if (c.passed == '\0') {
        EXPECT_EQ(messages.beeps, 1) << c.says;
        ASSERT_EQ(messages.warnings.size(), 1u) << c.says;
        // Unlike the parser's message this one names no row, because the filter is given only the
        // key and the message sink.
        EXPECT_EQ(messages.warnings[0], "INPUT ERROR\r\rEnter numeric data only.");
    } else {
        EXPECT_EQ(messages.beeps, 0) << c.says;
        EXPECT_TRUE(messages.warnings.empty()) << c.says;
    }
}

// The filter sees one key without its position or the text around it, so it is looser than the
// parser in one way and stricter in another: a minus passes anywhere, though "1-" is later
// rejected, and a space is refused, though the parser ignores spaces.
INSTANTIATE_TEST_SUITE_P(
    Keys, FilterKey,
    ::testing::Values(
        KeyCase{"comma becomes a full stop", ',', '.'}, KeyCase{"a full stop passes", '.', '.'},
        KeyCase{"a minus passes anywhere", '-', '-'}, KeyCase{"digits pass", '0', '0'},
        KeyCase{"nine passes", '9', '9'}, KeyCase{"backspace passes", '\b', '\b'},
        KeyCase{"tab passes", '\t', '\t'}, KeyCase{"carriage return passes", '\r', '\r'},
        KeyCase{"a letter is refused", 'a', '\0'}, KeyCase{"a space is refused", ' ', '\0'},
        KeyCase{"a plus is refused", '+', '\0'}, KeyCase{"Ctrl+C is refused", '\x03', '\0'},
        KeyCase{"Ctrl+V is refused", '\x16', '\0'}, KeyCase{"escape is refused", '\x1b', '\0'}),
    test::CaseName());

TEST(LimitEntryLength, KeepsTheFirstSixCharactersAfterBeepAndWarning) {
    RecordingMessages messages;
    EXPECT_EQ(LimitEntryLength("9123456", messages), "912345");
    EXPECT_EQ(messages.beeps, 1);
    ASSERT_EQ(messages.warnings.size(), 1u);
    EXPECT_EQ(messages.warnings[0], "Maximum length of input is 6 characters.");
    // Each \xc3\xa9 pair is one two-byte UTF-8 character, so the input is seven characters in 13
    // bytes. Six characters, 12 bytes, must remain; a limit counted in bytes would keep only three
    // of them.
    EXPECT_EQ(LimitEntryLength("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9x", messages),
              "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9")
        << "a pasted non-ASCII character is never split";
}

TEST(IntPower, MultipliesRepeatedly) {
    EXPECT_EQ(IntPower(10, 0), 1);
    // A negative exponent gives 1, the same as exponent 0, and not a fraction or an error.
    EXPECT_EQ(IntPower(10, -3), 1);
    // The largest power of ten that fits a 32-bit int.
    EXPECT_EQ(IntPower(10, 9), 1000000000);
    EXPECT_EQ(IntPower(-2, 3), -8);
}

struct ValueCheckCase {
    const char* says;
    // Picks the function under test: true for CheckPositiveInteger, false for CheckPositive. The
    // value 0.001 appears with both, failing the first and passing the second.
    bool integerCheck;
    double value;
    bool passes;
    // Left "" in passing cases, where the test returns before reading it.
    const char* shown; // the %3.3f text in the message
};

class ValueCheck : public ::testing::TestWithParam<ValueCheckCase> {};

TEST_P(ValueCheck, PassesOrShowsTheValue) {
    const ValueCheckCase& c = GetParam();
    RecordingMessages messages;
    const bool passed = c.integerCheck ? CheckPositiveInteger(kRow1, c.value, messages)
                                       : CheckPositive(kRow1, c.value, messages);
    EXPECT_EQ(passed, c.passes) << c.says;
    if (c.passes) {
        EXPECT_TRUE(messages.warnings.empty()) << c.says;
        return;
    }
    ASSERT_EQ(messages.warnings.size(), 1u) << c.says;
    EXPECT_EQ(messages.warnings[0], "INPUT ERROR\r(  " + kRow1 + "  " + c.shown + "  )\r" +
                                        (c.integerCheck ? "Value must be a positive integer."
                                                        : "Value must be positive."))
        << c.says;
}

// printf's %.3f would write both -0.0 and -0.0004 as "-0.000", so the expected "0.000" requires
// the sign to be dropped once the rounded text is zero. The value is still refused as not
// positive.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueCheck,
    ::testing::Values(
        ValueCheckCase{"3 is a positive integer", true, 3, true, ""},
        ValueCheckCase{"3.5 is not whole", true, 3.5, false, "3.500"},
        ValueCheckCase{"0 is not positive", true, 0, false, "0.000"},
        ValueCheckCase{"-2 is negative", true, -2, false, "-2.000"},
        ValueCheckCase{"0.001 is not whole", true, 0.001, false, "0.001"},
        ValueCheckCase{"0.001 is positive", false, 0.001, true, ""},
        ValueCheckCase{"0 is not positive", false, 0, false, "0.000"},
        ValueCheckCase{"negative zero shows without a minus", false, -0.0, false, "0.000"},
        ValueCheckCase{"-.0004 shows 0.000 without a minus", false, -0.0004, false, "0.000"},
        ValueCheckCase{"a large whole df passes", true, 999999, true, ""}),
    test::CaseName());

TEST(CheckPositiveInteger, MagnitudesFromTwoTo63RaiseInvalidOperation) {
    RecordingMessages messages;
    // Doubles just below 2^63 are 1024 apart, so this is the largest one under the limit.
    EXPECT_TRUE(CheckPositiveInteger(kRow1, 9223372036854774784.0, messages)); // 2^63 - 1024
    // -2^63 would fit a signed 64-bit integer, yet it must raise too: the limit is on magnitude,
    // the same on both sides. Smaller negative values such as -2 get the ordinary warning instead.
    for (double v : {9223372036854775808.0, -9223372036854775808.0, 1e300}) {
        try {
            CheckPositiveInteger(kRow1, v, messages);
            // ADD_FAILURE lets the loop go on to the remaining values, where FAIL would leave the
            // test at once.
            ADD_FAILURE() << v;
        } catch (const FloatError& e) {
            EXPECT_EQ(e.Text(), "Invalid floating point operation");
        }
    }
}

TEST(CrossChecks, EqualValuesFailEveryCheckAndLargerFirstPasses) {
    using Check = bool (*)(double, double, Messages&);
    // The checks share one signature, so a single loop can drive them through function pointers.
    // In each, the first argument is the one that must be larger; the last compares two statistics
    // of one model rather than two models.
    const std::vector<std::pair<Check, std::string>> checks = {
        {&CheckChiSquareOrder, "INPUT ERROR:\rChi square for the more constrained model must be "
                               "greater than chi square for the less constrained model."},
        {&CheckSBChiSquareOrder,
         "INPUT ERROR:\rThe S-B chi square for the more constrained model must be greater than "
         "the S-B chi square for the less constrained model."},
        {&CheckDfOrder, "INPUT ERROR:\rThe df for the more constrained model must be greater "
                        "than the df for the less constrained model."},
        {&CheckChiSquareAboveSB,
         "INPUT ERROR:\rChi square for a model must be greater than the S-B chi square."},
    };
    for (const auto& [check, text] : checks) {
        RecordingMessages messages;
        EXPECT_TRUE(check(20.5, 20, messages));
        EXPECT_TRUE(messages.warnings.empty());
        // The comparison is strict: 20 against 20 fails just as 19 against 20 does. Each failure
        // adds one warning, hence the two expected below, and the text compared is the one from
        // the equal pair.
        EXPECT_FALSE(check(20, 20, messages));
        EXPECT_FALSE(check(19, 20, messages));
        ASSERT_EQ(messages.warnings.size(), 2u);
        EXPECT_EQ(messages.warnings[0], text);
    }
}

} // namespace
} // namespace torquel
