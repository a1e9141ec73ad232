/*
 * Writes the outcomes of model comparisons as text for a reader: a full report, one outcome's
 * section, or a summary in a single line. ShownOf chooses the digits that the summary and the
 * two-model table print, and AppendRange uses its cut flag to explain shortened ones.
 * AppendOutcome builds a section in a fixed order (title, table, range, details) by appending to
 * one string, and stops after the reason when a comparison was refused.
 */
#include "tables/ReadableReport.h"

#include "runtime/Format.h"
#include "stats/UpperTail.h"
#include "text/DisplayWidth.h"
#include "text/Numbers.h"
#include "text/ShownText.h"

#include <algorithm>
#include <array>

namespace torquel {

namespace {

constexpr const char* kHeading = "Scaled chi-square difference test (Satorra & Bentler, 2001)\n";
// The heading of a report whose tests are all ML's ordinary one.
constexpr const char* kUnscaledHeading =
    "Chi-square difference test (ML: the difference of the chi squares, no scaling)\n";
// lavTestLRT's digits: chi squares to 3 decimals, p to 4 significant digits.
constexpr int kChiDecimals = 3;
constexpr int kProbabilityShown = 4;
// The digits of a range's bounds in words.
constexpr int kRangeDigits = 6;
// Where a probability's range can cross a conventional level.
constexpr std::array<double, 2> kLevels = {0.05, 0.01};
// The table's widths: a model's name, then each number column.
constexpr std::size_t kLongestName = 30;
constexpr int kColumn = 12;

// A text as wide as its column or wider still gets one blank before it, so neighbouring columns
// never run together; the test also keeps the unsigned subtraction from wrapping around.
std::string Right(const std::string& text, int width = kColumn) {
    const auto w = static_cast<std::size_t>(width);
    return text.size() >= w ? " " + text : std::string(w - text.size(), ' ') + text;
}

std::string Chi(double value, int decimals = kChiDecimals) {
    return FormatFixed(value, 0, decimals, ".");
}

std::string Probability(double p, int digits = kProbabilityShown) {
    return WriteNumber(p, digits);
}

// The digits of a range that not even its first digit decides.
constexpr int kOpenRangeDigits = 2;

std::string OpenRange(double low, double high) {
    return WriteBound(low, kOpenRangeDigits, BoundSide::Lower) + ".." +
           WriteBound(high, kOpenRangeDigits, BoundSide::Upper);
}

} // namespace

// Shows a number only to the digits on which both ends of its range agree. Without a range, the
// full digits stand and cut is not set.
ShownTest ShownOf(const ComparisonOutcome& out) {
    ShownTest shown;
    if (out.scaledDifference) {
        int decimals = kChiDecimals;
        const auto& low = out.scaledDifferenceLow;
        const auto& high = out.scaledDifferenceHigh;
        // Compares the printed strings, not the values, and sees each new count of decimals. A
        // range from 12.341 to 12.343 differs at 3 decimals and agrees at 2, so "12.34" is shown.
        // A range from 12.2 to 14.1 still differs at 0 decimals and is written as a range. The
        // high bound is read wherever the low one is set, so the two must come as a pair.
        const auto alike = [&] { return Chi(*low, decimals) == Chi(*high, decimals); };
        while (low && decimals > 0 && !alike()) {
            --decimals;
        }
        shown.statistic =
            low && !alike() ? OpenRange(*low, *high) : Chi(*out.scaledDifference, decimals);
        shown.cut = decimals < kChiDecimals;
    }
    if (out.p) {
        int digits = kProbabilityShown;
        const bool ranged = out.pLow && out.pHigh;
        const auto alike = [&] {
            return Probability(*out.pLow, digits) == Probability(*out.pHigh, digits);
        };
        // Significant digits stop at 1, where decimals may go down to 0. From 0.03121 to 0.03148
        // the ends first agree at two digits, as 0.031.
        while (ranged && digits > 1 && !alike()) {
            --digits;
        }
        shown.p =
            ranged && !alike() ? OpenRange(*out.pLow, *out.pHigh) : Probability(*out.p, digits);
        // Joined with the earlier value, so that a shortened statistic still counts when p keeps
        // all its digits.
        shown.cut = shown.cut || digits < kProbabilityShown;
    }
    return shown;
}

std::string Reason(const ComparisonOutcome& out) {
    // The colon or comma belongs to the prefix, so row "1" does not match a message about "row
    // 12". A message without the prefix is returned whole.
    for (const char* after : {": ", ", "}) {
        const std::string named = "row " + out.row + after;
        if (out.message.starts_with(named)) {
            return out.message.substr(named.size());
        }
    }
    return out.message;
}

namespace {

// "'metric.txt' against 'configural.txt'", or the outcome's label.
std::string Title(const ComparisonOutcome& out) {
    // The more constrained model is named first here, while the table's rows go the other way
    // round.
    if (out.more && out.less) {
        return Quoted(out.more->name, kWholeText) + " (more constrained) against " +
               Quoted(out.less->name, kWholeText) + " (less constrained)";
    }
    return out.label.empty() ? "The comparison" : ShownText(out.label, kWholeText);
}

// lavTestLRT's table: the less constrained model first.
// Each name in the columns of a fixed-width font, told apart from the other.
void AppendTable(std::string& text, const ComparisonOutcome& out) {
    // Both models must be set here; AppendOutcome checks that before it calls. The two names are
    // shortened together, since telling them apart takes both.
    const std::vector<std::string> names =
        DistinctShortNames({out.less->name, out.more->name}, kLongestName);
    const std::size_t width = std::max(DisplayWidth(names[0]), DisplayWidth(names[1])) + 2;
    // The more constrained model alone decides the headings for both rows: with its chi square the
    // count is headed "Df", without it "Npar" and the Chisq heading stays blank. A blank is still
    // padded to its full width, so the columns after it keep their places.
    const char* count = out.more->chi ? "Df" : "Npar";
    text += "  " + PaddedToWidth("", width) + Right(count, 6) +
            Right(out.more->chi ? "Chisq" : "") + Right("Chisq diff") + Right("Df diff") +
            Right("Pr(>Chisq)") + "\n";
    const auto model = [&](const TestedModel& m, const std::string& name) {
        return "  " + PaddedToWidth(name, width) + Right(WriteNumber(m.count), 6) +
               Right(m.chi ? Chi(*m.chi) : "");
    };
    text += model(*out.less, names[0]) + "\n";
    // No line feed yet: the difference test's columns follow on this same row.
    text += model(*out.more, names[1]);
    const ShownTest shown = ShownOf(out);
    text += Right(shown.statistic) + Right(out.df ? WriteNumber(*out.df) : "") +
            Right(out.p ? shown.p : "none") + "\n";
    for (const TestedModel* m : {&*out.less, &*out.more}) {
        if (m->chi && m->chiComputed) {
            text += "  Chisq of " + Quoted(m->name, kWholeText) +
                    " is computed, its scaled chi square times its scaling correction factor: "
                    "the output prints no normal chi square.\n";
        }
    }
}

// The range in words, and whether the digits decide the test at the levels.
void AppendRange(std::string& text, const ComparisonOutcome& out) {
    if (!out.scaledDifferenceLow) {
        return;
    }
    text += "  The printed digits allow a scaled difference from " +
            WriteBound(*out.scaledDifferenceLow, kRangeDigits, BoundSide::Lower) + " to " +
            WriteBound(*out.scaledDifferenceHigh, kRangeDigits, BoundSide::Upper);
    // The sentence speaks of the table, so it is left out where no more constrained model is set.
    // It carries the line feed in either case, which is why both ends of this function append it.
    const char* cut = out.more && ShownOf(out).cut
                          ? " The table shows only the digits that they decide.\n"
                          : "\n";
    if (!out.pLow) {
        text += std::string(".") + cut;
        return;
    }
    text += " and Pr(>Chisq) from " + WriteBound(*out.pLow, kRangeDigits, BoundSide::Lower) +
            " to " + WriteBound(*out.pHigh, kRangeDigits, BoundSide::Upper) + ": ";
    std::string decided, undecided;
    for (const double level : kLevels) {
        // A level is open when the range holds values on both sides of "p below the level". From
        // 0.03 to 0.06, 0.05 is open and 0.01 is decided. A high bound of exactly 0.05 leaves it
        // open, a low bound of exactly 0.05 does not.
        const bool open = *out.pLow < level && *out.pHigh >= level;
        std::string& into = open ? undecided : decided;
        into.append(into.empty() ? "" : " and ").append(WriteNumber(level));
    }
    text += undecided.empty() ? "they decide the test at " + decided + "."
                              : "they do not decide it at " + undecided +
                                    (decided.empty() ? "." : " (they do at " + decided + ").");
    text += cut;
}

// The numbers to double precision (probabilities to the digits their
// accuracy stands behind), what was read, the notes.
void AppendDetails(std::string& text, const ComparisonOutcome& out) {
    std::string exact;
    // A value is listed when it is set, so a zero still appears. The comma goes before every entry
    // but the first, whichever of them that is.
    const auto add = [&](const char* name, const std::optional<double>& value, int digits) {
        if (value) {
            exact.append(exact.empty() ? "" : ", ")
                .append(name)
                .append(" ")
                .append(WriteNumber(*value, digits));
        }
    };
    add("scaled difference", out.scaledDifference, kDefaultDigits);
    add("df", out.df, kDefaultDigits);
    add("Pr(>Chisq)", out.p, kProbabilityDigits);
    add("c0", out.c0, kDefaultDigits);
    add("c1", out.c1, kDefaultDigits);
    add("cd", out.cd, kDefaultDigits);
    add("the unscaled test's Pr(>Chisq)", out.pUnscaled, kProbabilityDigits);
    add("strictly positive test: cd10", out.cd10, kDefaultDigits);
    add("its scaled difference", out.scaledDifference10, kDefaultDigits);
    add("its Pr(>Chisq)", out.p10, kProbabilityDigits);
    if (!exact.empty()) {
        text += "  To double precision: " + exact + ".\n";
    }
    if (const std::optional<RmseaInterval>& d = out.rmseaD) {
        const std::string allowed =
            d->valueLow && d->valueHigh
                ? " (the printed digits allow " +
                      WriteBound(*d->valueLow, kRangeDigits, BoundSide::Lower) + " to " +
                      WriteBound(*d->valueHigh, kRangeDigits, BoundSide::Upper) + ")"
                : "";
        text += "  The difference's RMSEA (RMSEA_D; Savalei, Brace & Fouladi, 2023): " +
                WriteNumber(d->value, kDefaultDigits) + allowed + ", 90% interval " +
                WriteNumber(d->low, kDefaultDigits) + " to " +
                WriteNumber(d->high, kDefaultDigits) + ".\n";
    }
    for (const std::string& read : out.reads) {
        text += "  Read from " + read + ".\n";
    }
    // Notes are told apart by their opening words alone, so the wording of the notes and this test
    // have to change together.
    for (const std::string& note : out.notes) {
        // The range's sentence above says what the digits leave open.
        if (!note.starts_with("the printed digits")) {
            text += "  Note: " + note + ".\n";
        }
    }
}

void AppendOutcome(std::string& text, const ComparisonOutcome& out) {
    text += '\n';
    text += Title(out) + (out.chain.empty() ? "" : " (chain " + out.chain + ")");
    if (out.status == ComparisonStatus::Error) {
        text += ": refused.\n  " + Reason(out) + "\n";
        return;
    }
    text += ":\n";
    // With two models the table shows the numbers; otherwise one line does, at full digits without
    // regard to the range, and only if the statistic, df and p are all set.
    if (out.more && out.less) {
        AppendTable(text, out);
    } else if (out.scaledDifference && out.df && out.p) {
        text += "  Chisq diff " + Chi(*out.scaledDifference) + ", Df diff " + WriteNumber(*out.df) +
                ", Pr(>Chisq) " + Probability(*out.p) + "\n";
    }
    if (out.status == ComparisonStatus::NegativeStatistic) {
        text += "  No probability: " + Reason(out) + ".\n";
    }
    // The range comes before the details, which leave out the notes that its sentence covers.
    AppendRange(text, out);
    AppendDetails(text, out);
}

} // namespace

std::string ReadableSummary(const std::vector<ComparisonOutcome>& outcomes) {
    std::string summary;
    for (const ComparisonOutcome& out : outcomes) {
        summary += summary.empty() ? "" : " ";
        summary += Title(out) + ": ";
        if (out.status == ComparisonStatus::Error) {
            summary += "refused, " + Reason(out) + ".";
            continue;
        }
        // The same choice of digits as in the table, so that summary and report agree.
        const ShownTest shown = ShownOf(out);
        summary += "Chisq diff " + shown.statistic;
        summary += out.df ? ", Df diff " + WriteNumber(*out.df) : "";
        summary += out.p ? ", Pr(>Chisq) " + shown.p + "." : ", no probability.";
    }
    return summary;
}

std::string ReadableHeading(const std::vector<ComparisonOutcome>& outcomes) {
    const auto tested = [](const ComparisonOutcome& out) {
        return out.status != ComparisonStatus::Error;
    };
    // Refused outcomes have no say in the heading. With none tested, the all_of below is true of
    // nothing, so this flag is what keeps the scaled heading for an empty or wholly refused list.
    // One scaled test among unscaled ones also gives the scaled heading.
    const bool any = std::any_of(outcomes.begin(), outcomes.end(), tested);
    const bool unscaled = std::all_of(outcomes.begin(), outcomes.end(), [&](const auto& out) {
        return !tested(out) || out.unscaled;
    });
    return any && unscaled ? kUnscaledHeading : kHeading;
}

// The section begins with an empty line and has no heading, so sections can be put one after
// another behind ReadableHeading.
std::string ReadableOutcome(const ComparisonOutcome& outcome) {
    std::string text;
    AppendOutcome(text, outcome);
    return text;
}

std::string ReadableReport(const std::vector<ComparisonOutcome>& outcomes,
                           const std::vector<std::string>& unread, const std::string& overview) {
    std::string text = ReadableHeading(outcomes);
    for (const std::string& why : unread) {
        text += "\nNot compared: " + why + "\n";
    }
    // Put in as it stands, between the comparisons not made and the outcomes, so it has to bring
    // its own line feeds.
    text += overview;
    for (const ComparisonOutcome& outcome : outcomes) {
        AppendOutcome(text, outcome);
    }
    return text;
}

} // namespace torquel
