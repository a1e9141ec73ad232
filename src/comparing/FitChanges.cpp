#include "comparing/FitChanges.h"

#include "runtime/Characters.h"
#include "text/Blanks.h"
#include "text/Numbers.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace torquel {

namespace {

__extension__ using Whole = __int128;

// A decimal number held exactly: units x 10^place.
struct Exact {
    Whole units = 0;
    long long place = 0;
};

// The largest power of ten a Whole holds is 10^38; the alignments below
// stay within 10^(kMostPlacesApart + 1) times a 19-digit number.
Whole TenTo(long long power) {
    Whole result = 1;
    for (long long i = 0; i < power; ++i) {
        result *= 10;
    }
    return result;
}

std::optional<Exact> ExactOf(std::string_view text) {
    const std::optional<DecimalNumber> d = ReadDecimal(text);
    if (!d || d->significant > kMostDecimalDigits || std::llabs(d->place) >= kLargestPlace) {
        return std::nullopt;
    }
    const Whole units = static_cast<Whole>(d->digits);
    return Exact{d->negative ? -units : units, d->place};
}

// The number with its units at `place` (at or below its own place).
Whole UnitsAt(const Exact& e, long long place) {
    return e.units * TenTo(e.place - place);
}

bool CloseEnough(const Exact& a, const Exact& b) {
    return std::llabs(a.place - b.place) <= kMostPlacesApart;
}

// -1, 0 or 1 as a is below, equal to or above b; both CloseEnough.
int Compared(const Exact& a, const Exact& b) {
    const long long place = std::min(a.place, b.place);
    const Whole x = UnitsAt(a, place);
    const Whole y = UnitsAt(b, place);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The decimal text of units x 10^place, every digit to that place.
std::string TextOf(Whole units, long long place) {
    const bool negative = units < 0;
    std::string digits;
    for (Whole rest = negative ? -units : units; rest > 0 || digits.empty(); rest /= 10) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    }
    std::string text;
    if (place >= 0) {
        text = digits + std::string(static_cast<std::size_t>(place), '0');
    } else {
        const auto decimals = static_cast<std::size_t>(-place);
        if (digits.size() <= decimals) {
            digits.insert(0, decimals + 1 - digits.size(), '0');
        }
        text = digits.substr(0, digits.size() - decimals) + "." +
               digits.substr(digits.size() - decimals);
    }
    return negative && units != 0 ? "-" + text : text;
}

// A bound of a change's range, at the place of the change itself where it
// falls on it (both numbers printed to one place), else one place below.
std::string BoundText(Whole units, long long place) {
    return units % 10 == 0 ? TextOf(units / 10, place + 1) : TextOf(units, place);
}

// more - less, and its range over each value +/- half a unit in its last
// digit: exact, one place below the finer of the two.
std::optional<FitChange> ChangeOf(const FitIndex& more, const FitIndex& less) {
    const std::optional<Exact> a = ExactOf(more.number.text);
    const std::optional<Exact> b = ExactOf(less.number.text);
    if (!a || !b || !CloseEnough(*a, *b)) {
        return std::nullopt;
    }
    const long long place = std::min(a->place, b->place) - 1;
    const Whole difference = UnitsAt(*a, place) - UnitsAt(*b, place);
    const Whole halves = 5 * (TenTo(a->place - 1 - place) + TenTo(b->place - 1 - place));
    return FitChange{more.index, more.variant, TextOf(difference / 10, place + 1),
                     BoundText(difference - halves, place), BoundText(difference + halves, place)};
}

bool NameHolds(const std::string& lower, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) {
        return lower.find(word) != std::string::npos;
    });
}

constexpr const char* kCheungRensvold = "Cheung & Rensvold, 2002";
// Chen (2007, p. 501): for loadings a change of .015 or more in RMSEA or of
// .030 or more in SRMR, for intercepts and residuals .015 in RMSEA or .010 in
// SRMR, beside a change of -.010 or less in CFI (Cheung & Rensvold, 2002).
constexpr const char* kChen = "Chen, 2007, p. 501";
constexpr const char* kSetLimit = "the limit set";

} // namespace

std::vector<FitChange> FitChanges(const ModelOutput& more, const ModelOutput& less) {
    std::vector<FitChange> changes;
    for (const std::string_view index : kFitIndices) {
        for (const FitVariant variant : kFitVariants) {
            const FitIndex* a = more.Fit(index, variant);
            const FitIndex* b = a ? less.Fit(index, variant) : nullptr;
            if (b) {
                if (std::optional<FitChange> change = ChangeOf(*a, *b)) {
                    changes.push_back(std::move(*change));
                }
            }
        }
    }
    return changes;
}

StepKind StepKindOf(std::string_view moreName) {
    const std::string lower = AsciiLower(moreName);
    if (NameHolds(lower, {"scalar", "strong", "intercept", "threshold", "strict", "residual"})) {
        return StepKind::Intercepts;
    }
    if (NameHolds(lower, {"metric", "weak", "loading"})) {
        return StepKind::Loadings;
    }
    return StepKind::Unknown;
}

StepKind StepKindIn(const FitLimits& limits, std::string_view moreName) {
    for (const auto& level : limits.levels) {
        if (level.first == moreName) {
            return level.second;
        }
    }
    return StepKindOf(moreName);
}

std::pair<std::string, StepKind> FitLevelOption(std::string_view option, std::string_view text) {
    const std::size_t equals = text.rfind('=');
    const std::string kind =
        equals == std::string_view::npos ? "" : AsciiLower(text.substr(equals + 1));
    if (equals == 0 || equals == std::string_view::npos ||
        (kind != "loadings" && kind != "intercepts" && kind != "residuals" &&
         kind != "thresholds")) {
        throw Refusal(std::string(option) +
                      " takes NAME=loadings or NAME=intercepts (residuals and thresholds count "
                      "as intercepts), not " +
                      Quoted(text));
    }
    return {std::string(text.substr(0, equals)),
            kind == "loadings" ? StepKind::Loadings : StepKind::Intercepts};
}

std::vector<FitLimit> LimitsOf(StepKind kind, const FitLimits& set) {
    std::vector<FitLimit> limits;
    limits.push_back({"cfi", set.cfi.value_or("-0.010"), LimitSide::AtMost,
                      set.cfi ? kSetLimit : kCheungRensvold});
    limits.push_back(
        {"rmsea", set.rmsea.value_or("0.015"), LimitSide::AtLeast, set.rmsea ? kSetLimit : kChen});
    if (set.srmr) {
        limits.push_back({"srmr", *set.srmr, LimitSide::AtLeast, kSetLimit});
    } else if (kind != StepKind::Unknown) {
        limits.push_back(
            {"srmr", kind == StepKind::Loadings ? "0.030" : "0.010", LimitSide::AtLeast, kChen});
    }
    return limits;
}

std::string FitLimitOption(std::string_view option, std::string_view text) {
    if (!ExactOf(text)) {
        throw Refusal(std::string(option) + " takes a number such as -0.010, not " + Quoted(text));
    }
    return std::string(TrimBlanks(text));
}

FitVerdict Judge(const FitChange& change, const FitLimit& limit) {
    const std::optional<Exact> low = ExactOf(change.low);
    const std::optional<Exact> high = ExactOf(change.high);
    const std::optional<Exact> at = ExactOf(limit.limit);
    if (!low || !high || !at || !CloseEnough(*low, *at) || !CloseEnough(*high, *at)) {
        return FitVerdict::Open;
    }
    if (limit.side == LimitSide::AtMost) {
        return Compared(*high, *at) <= 0 ? FitVerdict::Beyond
               : Compared(*low, *at) > 0 ? FitVerdict::Within
                                         : FitVerdict::Open;
    }
    return Compared(*low, *at) >= 0   ? FitVerdict::Beyond
           : Compared(*high, *at) < 0 ? FitVerdict::Within
                                      : FitVerdict::Open;
}

StepDecision DecisionOf(std::optional<FitVerdict> cfi, std::optional<FitVerdict> rmsea,
                        std::optional<FitVerdict> srmr) {
    if (!cfi || (!rmsea && !srmr)) {
        return StepDecision::None; // nothing for the rule to combine
    }
    // Three-valued: Beyond is true, Within false, Open unknown.
    const FitVerdict supplement =
        rmsea == FitVerdict::Beyond || srmr == FitVerdict::Beyond ? FitVerdict::Beyond
        : rmsea == FitVerdict::Open || srmr == FitVerdict::Open   ? FitVerdict::Open
                                                                  : FitVerdict::Within;
    if (*cfi == FitVerdict::Within || supplement == FitVerdict::Within) {
        return StepDecision::Supported;
    }
    return *cfi == FitVerdict::Beyond && supplement == FitVerdict::Beyond
               ? StepDecision::NotSupported
               : StepDecision::Open;
}

} // namespace torquel
