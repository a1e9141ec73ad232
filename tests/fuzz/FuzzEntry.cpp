// Fuzzes the entry parser with the checks and the key filter and length limit.
// Invariants: every entry is a rejection or a finite value; the only run-time
// errors are the parser's overflow and the integer check's invalid operation;
// each rejection shows exactly one warning.
#include "entry/Checks.h"
#include "entry/NumericEntry.h"
#include "runtime/RunTimeError.h"
#include "support/Require.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

using torquel::test::Require;

namespace {

// Counts messages instead of showing them, so the checks can require exactly one warning for a
// rejection and none for a pass. The counts never reset, so a separate check needs its own object.
class CountingMessages : public torquel::Messages {
public:
    void Beep() override { ++beeps; }
    void Warning(const std::string&) override { ++warnings; }
    int beeps = 0;
    int warnings = 0;
};

std::size_t Utf8Characters(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9
        // count as one character.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

void FuzzKeys(const std::string& text) {
    for (char key : text) {
        CountingMessages messages;
        const char passed = torquel::FilterNumericKey(key, messages);
        // A NUL result means the key was refused, which must both warn and beep. Otherwise the key
        // comes back unchanged, except that a comma may come back as another character.
        Require(passed == '\0' ? messages.warnings == 1 && messages.beeps == 1
                               : messages.warnings == 0 && (passed == key || key == ','));
    }
    if (text.size() > torquel::kMaxEntryLength) {
        CountingMessages messages;
        const std::string limited = torquel::LimitEntryLength(text, messages);
        Require(text.compare(0, limited.size(), limited) == 0);
        Require(Utf8Characters(limited) <= torquel::kMaxEntryLength);
        Require(messages.warnings == 1);
    }
}

void FuzzParse(const std::string& text) {
    CountingMessages messages;
    double value = 0.0;
    try {
        value = torquel::ParseNumericEntry(text, "Label:", messages);
    } catch (const torquel::FloatError& e) {
        Require(e.Fault() == torquel::FloatFault::Overflow);
        return;
    }
    // The parser reports a rejection through this shared flag, not its return value, so it is read
    // before the value is used.
    if (torquel::EntryError) {
        Require(messages.warnings == 1);
        return;
    }
    Require(messages.warnings == 0 && std::isfinite(value));
    const bool positive = torquel::CheckPositive("Label:", value, messages);
    Require(positive == (value > 0.0));
    try {
        const bool whole = torquel::CheckPositiveInteger("Label:", value, messages);
        // This holds one way only: an accepted value must be whole and at least 1, but a refusal
        // is not compared with the value.
        Require(!whole || (value >= 1.0 && std::trunc(value) == value));
    } catch (const torquel::FloatError& e) {
        // The integer check may throw only for huge magnitudes; a throw for 5.0 would break the
        // invariant.
        Require(e.Fault() == torquel::FloatFault::Invalid && std::fabs(value) >= 9.2e18);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The explicit size keeps NUL bytes inside the text, as the input has no terminator.
    const std::string text(reinterpret_cast<const char*>(data), size);
    FuzzKeys(text);
    FuzzParse(text);
    return 0;
}
