// The changes in the fit indices from one model to the next along an
// invariance chain, each with the range that the printed digits allow, and
// whether those digits decide a change against the limits a paper uses.
#pragma once

#include "outputs/ModelOutput.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torquel {

// The more constrained model's index minus the less constrained one's, in
// one variant that both outputs print. Each is an exact decimal text: the
// difference of the printed values (0.920 - 0.921: "-0.001"), and the
// range of every difference of values that print the same (each printed
// value +/- half a unit in its last digit: "-0.002" to "0.000"; one place
// further where the two were printed to different places).
struct FitChange {
    std::string_view index; // one of kFitIndices
    FitVariant variant = FitVariant::Standard;
    std::string value, low, high;
};

// The changes of every index and variant that both outputs print, in the
// order of kFitIndices; a pair of numbers whose exact difference cannot be
// held (printed to places more than kMostPlacesApart apart) gives none.
// Domain: numbers as ReadDecimal reads them, up to kMostDecimalDigits
// significant digits. Method: each number as a whole number of units of the
// finer place (one place finer for the half units), in 128-bit integers
// (19 digits times 10^18 stays below 2^127). Accuracy: exact. No iteration
// (the powers of ten: at most kMostPlacesApart + 1 factors).
inline constexpr long long kMostPlacesApart = 17;
std::vector<FitChange> FitChanges(const ModelOutput& more, const ModelOutput& less);

// A limit on a change, as papers use it: a change at or past it (CFI: at
// or below; RMSEA and SRMR: at or above) speaks against invariance.
enum class LimitSide { AtMost, AtLeast };
struct FitLimit {
    std::string_view index;
    std::string limit; // a decimal text: "-0.010"
    LimitSide side = LimitSide::AtMost;
    std::string source; // "Cheung & Rensvold, 2002"
};

// What a step constrains, read from the more constrained model's name
// (metric, weak, loadings; scalar, strong, intercepts, thresholds, strict,
// residuals): the SRMR's limit depends on it.
enum class StepKind { Loadings, Intercepts, Unknown };
StepKind StepKindOf(std::string_view moreName);

// The limits used: Cheung & Rensvold (2002) for CFI, Chen (2007) for RMSEA
// and SRMR (loadings .030, intercepts and residuals .010; p. 501); each may be set
// instead (a decimal text, checked by FitLimitOption).
struct FitLimits {
    std::optional<std::string> cfi, rmsea, srmr;
    // What a step constrains where the user says it (a model's name and the
    // kind of the step that tests it), for names that do not tell.
    std::vector<std::pair<std::string, StepKind>> levels;
};
// The kind of the step that tests `moreName`: the one set for it, else as
// its name tells (StepKindOf).
StepKind StepKindIn(const FitLimits& limits, std::string_view moreName);
// A level as set by a user, NAME=loadings or NAME=intercepts (residuals and
// thresholds are intercepts' kind); a Refusal names `option` and says why not.
std::pair<std::string, StepKind> FitLevelOption(std::string_view option, std::string_view text);
// The limits of one step: CFI, RMSEA and, where the step's kind or a set
// limit says which, SRMR.
std::vector<FitLimit> LimitsOf(StepKind kind, const FitLimits& set);

// A limit as set by a user, checked: a number of at most kMostDecimalDigits
// digits; a Refusal names `option` and says why not.
std::string FitLimitOption(std::string_view option, std::string_view text);

// Whether the change's whole range lies past the limit (Beyond), short of
// it (Within), or the printed digits leave it open.
enum class FitVerdict { Within, Beyond, Open };
FitVerdict Judge(const FitChange& change, const FitLimit& limit);

// A step's decision by the combined rule: a change in CFI at or past its
// limit, supplemented by a change in RMSEA or in SRMR at or past its own,
// speaks against invariance (Chen, 2007, p. 501); an index without a change
// supplements nothing. Open where the printed digits leave the rule's answer
// open; none without a change in CFI, or without one in RMSEA or SRMR.
enum class StepDecision { Supported, NotSupported, Open, None };

// A limit a step's change was judged against: the change's variant and
// range, and the verdict.
struct JudgedLimit {
    FitLimit limit;
    FitVariant variant = FitVariant::Standard;
    std::string low, high; // the change's range
    FitVerdict verdict = FitVerdict::Open;
};
StepDecision DecisionOf(std::optional<FitVerdict> cfi, std::optional<FitVerdict> rmsea,
                        std::optional<FitVerdict> srmr);

} // namespace torquel
