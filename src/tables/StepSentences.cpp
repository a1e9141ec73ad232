#include "tables/StepSentences.h"

#include "runtime/Characters.h"
#include "runtime/Format.h"
#include "tables/JournalNumbers.h"
#include "tables/ReadableReport.h"
#include "text/Numbers.h"

#include <algorithm>

namespace torquel {

namespace {

// APA's digits: a statistic to two decimals, p to three.
constexpr int kStatisticDecimals = 2;
constexpr int kProbabilityDecimals = 3;
constexpr double kSmallestShownP = 0.001;
// The digits of each end of a range that decides no digit.
constexpr int kOpenDigits = 2;

std::string Fixed(double value, int decimals) {
    return FormatFixed(value, 0, decimals, ".");
}

// The value with the most decimals (up to `most`) at which both ends of its
// range round alike; nothing where not even whole numbers do.
std::optional<std::string> Decided(double value, std::optional<double> low,
                                   std::optional<double> high, int most) {
    for (int decimals = most; decimals >= 0; --decimals) {
        if (!low || !high || Fixed(*low, decimals) == Fixed(*high, decimals)) {
            return Fixed(value, decimals);
        }
    }
    return std::nullopt;
}

const TableModel* ModelNamed(const InvarianceTable& table, const std::string& name) {
    const auto found = std::find_if(table.models.begin(), table.models.end(),
                                    [&](const TableModel& m) { return m.name == name; });
    return found == table.models.end() ? nullptr : &*found;
}

std::string Changes(const InvarianceTable& table, const ComparisonOutcome& step) {
    std::string text;
    for (const std::string_view index : kSentenceIndices) {
        const TableColumn* column = ColumnFor(table, index);
        const FitChange* change = column ? ChangeIn(step, column->index, column->variant) : nullptr;
        if (change) {
            text += ", Δ" + AsciiUpper(index) + " = " + JournalForm(change->value, true);
        }
    }
    return text;
}

std::string Verdict(const FitChange& change, const TableColumn& column, const FitLimit& limit) {
    const std::string named =
        "Δ" + ColumnHeading(column) + " = " + WithoutLeadingZero(change.value) + " (from " +
        WithoutLeadingZero(change.low) + " to " + WithoutLeadingZero(change.high) + ")";
    const std::string against =
        "the limit of " + WithoutLeadingZero(limit.limit) + " (" + limit.source + ")";
    switch (Judge(change, limit)) {
    case FitVerdict::Beyond:
        return named + " is at or past " + against + ".";
    case FitVerdict::Within:
        return named + " stays within " + against + ".";
    case FitVerdict::Open:
        break;
    }
    return named + ": the printed digits do not decide it against " + against + ".";
}

} // namespace

std::string DifferenceSymbol(const InvarianceTable& table, const ComparisonOutcome& step) {
    const TableModel* more = step.more ? ModelNamed(table, step.more->name) : nullptr;
    return more && TestOf(*more->output) == OutputTest::Scaled ? "Δχ²SB" : "Δχ²";
}

std::string WithoutLeadingZero(const std::string& text) {
    if (text.starts_with("0.")) {
        return text.substr(1);
    }
    if (text.starts_with("-0.")) {
        return std::string("-").append(text, 2);
    }
    return text;
}

std::string ApaProbability(double p, std::optional<double> low, std::optional<double> high) {
    if (high.value_or(p) < kSmallestShownP) {
        return "< .001";
    }
    // A p shown as 0 says nothing: fewer decimals stop where one is not 0.
    if (const std::optional<std::string> shown = Decided(p, low, high, kProbabilityDecimals);
        shown && shown->find_first_not_of("0.") != std::string::npos) {
        return WithoutLeadingZero(*shown);
    }
    return WithoutLeadingZero(WriteBound(*low, kOpenDigits, BoundSide::Lower)) + " to " +
           WithoutLeadingZero(WriteBound(*high, kOpenDigits, BoundSide::Upper));
}

std::string StepSentence(const InvarianceTable& table, const ComparisonOutcome& step) {
    if (step.status == ComparisonStatus::Error) {
        return "refused: " + Reason(step) + ".";
    }
    if (!step.scaledDifference || !step.df) {
        return "no test: " + Reason(step) + ".";
    }
    // The table's decimals in every sentence; where the printed digits leave
    // the last one open, the range they allow beside it.
    const auto shown = [](const JournalNumber& n) {
        std::string text = n.text;
        if (n.allowed) {
            text +=
                " (the printed digits allow " + n.allowed->first + " to " + n.allowed->second + ")";
        }
        for (std::size_t at = text.find("\u00A0"); at != std::string::npos;
             at = text.find("\u00A0")) {
            text.replace(at, std::string_view("\u00A0").size(), " ");
        }
        return text;
    };
    const double statistic = *step.scaledDifference;
    std::string text =
        DifferenceSymbol(table, step) + "(" + WriteNumber(*step.df) + ") = " +
        shown(ComputedAtDecimals(statistic, step.scaledDifferenceLow.value_or(statistic),
                                 step.scaledDifferenceHigh.value_or(statistic), kStatisticDecimals,
                                 false));
    if (step.p) {
        const std::string p = shown(
            JournalProbability(*step.p, step.pLow.value_or(*step.p), step.pHigh.value_or(*step.p)));
        text += p.starts_with("<") ? ", p " + p : ", p = " + p;
    } else {
        text += ", no p (" + Reason(step) + ")";
    }
    return text + Changes(table, step);
}

std::vector<std::string> LimitSentences(const InvarianceTable& table,
                                        const ComparisonOutcome& step) {
    std::vector<std::string> sentences;
    if (step.status == ComparisonStatus::Error || !step.more) {
        return sentences;
    }
    const std::vector<FitLimit> limits = LimitsOf(StepKindIn(table.limits, step.more->name), table.limits);
    for (const FitLimit& limit : limits) {
        const TableColumn* column = ColumnFor(table, limit.index);
        if (const FitChange* change =
                column ? ChangeIn(step, column->index, column->variant) : nullptr) {
            sentences.push_back(Verdict(*change, *column, limit));
        }
    }
    const bool srmrLimited = std::any_of(limits.begin(), limits.end(),
                                         [](const FitLimit& l) { return l.index == "srmr"; });
    const TableColumn* srmr = ColumnFor(table, "srmr");
    if (!srmrLimited && srmr && ChangeIn(step, srmr->index, srmr->variant)) {
        sentences.push_back("ΔSRMR is held against no limit: the model's name does not say "
                            "whether the step constrains loadings (metric: .030) or intercepts "
                            "(scalar: .010) (Chen, 2007, p. 501).");
    }
    return sentences;
}

} // namespace torquel
