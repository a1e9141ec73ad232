#include "outputs/OutputChecks.h"

#include "outputs/PrintedDigits.h"
#include "text/Numbers.h"
#include "text/ShownText.h"

#include <array>

namespace torquel {

namespace {

// What an index can be: at least `low`, at most `high` (where it has one).
struct IndexRange {
    std::string_view index;
    std::string_view name;
    double low;
    std::optional<double> high;
};

constexpr std::array<IndexRange, 6> kIndexRanges = {{
    {"cfi", "CFI", 0.0, 1.0},
    {"rmsea", "RMSEA", 0.0, std::nullopt},
    {"rmsea_ci_low", "RMSEA's lower 90% bound", 0.0, std::nullopt},
    {"rmsea_ci_high", "RMSEA's upper 90% bound", 0.0, std::nullopt},
    {"rmsea_pclose", "the p-value for RMSEA <= .05", 0.0, 1.0},
    // The residuals of correlations lie within -2 and 2, so their root mean
    // square does too; Stata prints SRMRs above 1 for models that fit very
    // badly (1.180 in a real log of an independence model).
    {"srmr", "SRMR", 0.0, 2.0},
}};

std::string Shown(const PrintedNumber& n) {
    return Quoted(n.text) + " (line " + std::to_string(n.line) + ")";
}

std::optional<Refusal> OutOfRange(const FitIndex& fit) {
    for (const IndexRange& range : kIndexRanges) {
        if (range.index != fit.index) {
            continue;
        }
        const std::optional<double> value = ReadNumber(fit.number.text);
        if (!value || *value < range.low || (range.high && *value > *range.high)) {
            const std::string within =
                range.high ? "within 0 and " + WriteNumber(*range.high) : "at least 0";
            return Refusal(std::string(range.name) + " " + Shown(fit.number) +
                           " is none: it lies " + within +
                           "; the file is damaged, or its blocks are out of place");
        }
    }
    return std::nullopt;
}

// RMSEA within its own 90% interval, in each variant printed.
std::optional<Refusal> OutsideItsInterval(const ModelOutput& o) {
    for (const FitVariant variant : kFitVariants) {
        const FitIndex* rmsea = o.Fit("rmsea", variant);
        const FitIndex* low = o.Fit("rmsea_ci_low", variant);
        const FitIndex* high = o.Fit("rmsea_ci_high", variant);
        if (!rmsea || !low || !high) {
            continue;
        }
        const auto r = IntervalOf(rmsea->number.text);
        const auto a = IntervalOf(low->number.text);
        const auto b = IntervalOf(high->number.text);
        if (r && a && b && (a->low > r->high || r->low > b->high)) {
            return Refusal("RMSEA " + Shown(rmsea->number) + " lies outside its 90% interval " +
                           Shown(low->number) + " to " + Shown(high->number) +
                           ": the file is damaged, or its blocks are out of place");
        }
    }
    return std::nullopt;
}

// A count as an exact interval; none where the text is no count.
std::optional<PrintedInterval> CountInterval(const PrintedNumber& n) {
    const std::optional<long long> count = ReadCount(n.text);
    if (!count) {
        return std::nullopt;
    }
    const auto value = static_cast<double>(*count);
    return PrintedInterval{value, value};
}

// The scaling factor printed with both statistics: c = chi / sb.
std::optional<Refusal> FactorAgainstStatistics(const ModelOutput& o) {
    if (!o.chiSquare || !o.scaledChiSquare || !o.scalingFactor) {
        return std::nullopt;
    }
    const auto chi = IntervalOf(o.chiSquare->text);
    const auto sb = IntervalOf(o.scaledChiSquare->text);
    const auto c = IntervalOf(o.scalingFactor->text);
    if (!chi || !sb || !c || !(sb->low > 0.0) || Meet(Quotient(*chi, *sb), *c)) {
        return std::nullopt;
    }
    return Refusal("the scaling correction factor " + Shown(*o.scalingFactor) +
                   " is not the normal chi square " + Shown(*o.chiSquare) +
                   " over the scaled one " + Shown(*o.scaledChiSquare) +
                   " within their printed digits: the file is damaged");
}

// AIC = -2 log-likelihood + 2 free parameters.
std::optional<Refusal> AicAgainstLogLikelihood(const ModelOutput& o) {
    const FitIndex* aic = o.Fit("aic", FitVariant::Standard);
    if (!aic || !o.logLikelihood || !o.freeParameters) {
        return std::nullopt;
    }
    const auto a = IntervalOf(aic->number.text);
    const auto ll = IntervalOf(o.logLikelihood->text);
    const auto p = CountInterval(*o.freeParameters);
    if (!a || !ll || !p || Meet(Combination(*ll, -2.0, *p, 2.0), *a)) {
        return std::nullopt;
    }
    const std::string parameters =
        o.freeParameters->computed
            ? o.freeParameters->text + " (" + o.freeParameters->computed->how + ")"
            : Shown(*o.freeParameters);
    return Refusal("AIC " + Shown(aic->number) + " is not -2 x the log-likelihood " +
                   Shown(*o.logLikelihood) + " + 2 x the free parameters " + parameters +
                   " within their printed digits: the file is damaged, or a line of it is "
                   "missing or out of place");
}

// A printed total of observations and its groups' printed sizes; a printed
// number of groups and the groups listed.
std::optional<Refusal> TotalAgainstGroups(const ModelOutput& o) {
    if (o.groups.empty()) {
        return std::nullopt;
    }
    if (o.groupCount && !o.groupCount->computed) {
        const std::optional<long long> count = ReadCount(o.groupCount->text);
        if (count && *count != static_cast<long long>(o.groups.size())) {
            return Refusal("the output says it has " + Shown(*o.groupCount) +
                           " groups but lists the sizes of " + std::to_string(o.groups.size()) +
                           ": the file is damaged, or a line of it is missing");
        }
    }
    if (!o.observations || o.observations->computed) {
        return std::nullopt;
    }
    long long total = 0;
    for (const GroupSize& group : o.groups) {
        const std::optional<long long> size = ReadCount(group.size.text);
        if (!size || *size > kMostCounted - total) {
            return std::nullopt;
        }
        total += *size;
    }
    const std::optional<long long> printed = ReadCount(o.observations->text);
    if (!printed || *printed == total) {
        return std::nullopt;
    }
    return Refusal("the observations " + Shown(*o.observations) + " are not the sum of the " +
                   std::to_string(o.groups.size()) + " groups' sizes (" + std::to_string(total) +
                   "): the file is damaged, or a line of it is missing");
}

} // namespace

std::string Disagreeing(const PrintedNumber& a, const PrintedNumber& b, const std::string& what) {
    return Shown(a) + " and " + Shown(b) + ", printed as " + what +
           ", disagree beyond their printed digits: the file is damaged";
}

void RefuseContradictions(ModelOutput& output) {
    if (output.refusal) {
        return;
    }
    for (const FitIndex& fit : output.fit) {
        if (auto refusal = OutOfRange(fit)) {
            output.refusal = std::move(refusal);
            output.damaged = true;
            return;
        }
    }
    for (const auto check : {OutsideItsInterval, FactorAgainstStatistics, AicAgainstLogLikelihood,
                             TotalAgainstGroups}) {
        if (auto refusal = check(output)) {
            output.refusal = std::move(refusal);
            output.damaged = true;
            return;
        }
    }
}

} // namespace torquel
