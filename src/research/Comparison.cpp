/*
 * Turns the typed fit statistics of two nested models into a scaled difference test. ReadModel
 * brings each accepted form to one Model, CheckOrder makes sure that the pair is nested the right
 * way round, and Fill computes the statistic, its probability and the range left by the printed
 * digits. Compare does this for one pair; CompareChain sorts many models with ChainSorter and lets
 * ChainComparer test each against the one before it. Bad input travels as an exception up to
 * Checked or the chain functions, which turn it into an Error outcome or, for the sorter, an empty
 * key.
 */
#include "research/Comparison.h"

#include "entry/Checks.h"
#include "research/ChainSorter.h"
#include "research/DigitRange.h"
#include "research/Numbers.h"
#include "research/ShownText.h"
#include "runtime/Extended.h"
#include "runtime/RunTimeError.h"
#include "stats/ScaledDifference.h"
#include "stats/UpperTail.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace torquel {

namespace {

// A message naming what failed; thrown inside this file only.
struct Rejected {
    // Already begins with the row, so the handlers add no prefix, as they must for a RunTimeError.
    std::string message;
};

// For the chi-square forms, scaled, normal and c are all filled, with normal = scaled * c,
// whichever two were given. For a log-likelihood, scaled and normal stay 0 and ll is used instead.
struct Model {
    bool logLikelihood = false;
    double scaled = 0.0;
    double normal = 0.0;
    double c = 0.0;
    double df = 0.0; // the df, or the number of free parameters
    double ll = 0.0;
    GivenModel given; // the two numbers given, with the precision of their digits
};

std::string Where(const std::string& row, const std::string& field) {
    return "row " + row + ", " + field + ": ";
}

// The suffix is "0" or "1" in a pair and empty in a chain, giving "row 3, model 0: " or just "row
// 3: ".
std::string ModelWhere(const std::string& row, const std::string& suffix) {
    return "row " + row + (suffix.empty() ? "" : ", model " + suffix) + ": ";
}

// Numbers follow one strict grammar and are converted correctly rounded.
double ParseField(std::string_view text, const std::string& row, const std::string& field) {
    std::string problem;
    const std::optional<double> value = ReadNumber(text, problem);
    if (!value) {
        throw Rejected{Where(row, field) + problem + ": " + Quoted(text)};
    }
    return *value;
}

double Positive(std::string_view text, const std::string& row, const std::string& field) {
    const double value = ParseField(text, row, field);
    // Written as a negated test so that a NaN would be rejected as well.
    if (!(value > 0.0)) {
        throw Rejected{Where(row, field) + "must be positive"};
    }
    return value;
}

double WholeNumber(std::string_view text, const std::string& row, const std::string& field) {
    const double value = ParseField(text, row, field);
    if (!(value >= 1.0 && value < kWholeNumberLimit && std::trunc(value) == value)) {
        throw Rejected{Where(row, field) + "must be a whole number from 1 to below 2^63"};
    }
    return value;
}

// Accepts ll with c and p, or two of sb, chi and c with df; a field too many is rejected like one
// too few. The suffix serves the messages alone: it makes the field names match the pair's
// columns, such as "sb0".
Model ReadModel(const ModelFields& f, const std::string& row, const std::string& suffix) {
    auto name = [&](const char* field) { return std::string(field) + suffix; };
    Model m;
    // Counts the chi-square fields given. It must come to exactly 2, as the third value is derived
    // from them; all three together could contradict each other.
    const int scaledNormalFactor = (f.sb ? 1 : 0) + (f.chi ? 1 : 0) + (f.c ? 1 : 0);
    if (f.ll) {
        if (f.sb || f.chi || f.df || !f.c || !f.p) {
            throw Rejected{ModelWhere(row, suffix) + "a log-likelihood " + name("ll") +
                           " goes with " + name("c") + " and " + name("p") + " only"};
        }
        m.logLikelihood = true;
        m.ll = ParseField(*f.ll, row, name("ll"));
        m.c = Positive(*f.c, row, name("c"));
        m.df = WholeNumber(*f.p, row, name("p"));
        // Takes the texts and not the parsed values, because 1.2 and 1.20 are the same double but
        // state different precision.
        m.given = {GivenForm::LogLikelihood, GivenNumber(*f.ll), GivenNumber(*f.c, f.factorIsExact),
                   m.df};
        return m;
    }
    if (scaledNormalFactor != 2 || !f.df || f.p) {
        throw Rejected{ModelWhere(row, suffix) + "give two of " + name("sb") + ", " + name("chi") +
                       " and " + name("c") + " with " + name("df") + ", or " + name("ll") + ", " +
                       name("c") + " and " + name("p")};
    }
    m.df = WholeNumber(*f.df, row, name("df"));
    if (f.sb && f.chi) {
        m.scaled = Positive(*f.sb, row, name("sb"));
        m.normal = Positive(*f.chi, row, name("chi"));
        // The missing value follows from normal = scaled * c: chi 120 with sb 100 gives c 1.2. The
        // quotient is formed in Extended and rounded once by Store, which the tolerance in
        // ScalingIsZero counts on.
        m.c = Store(Divide(m.normal, m.scaled));
        m.given = {GivenForm::ScaledNormal, GivenNumber(*f.sb), GivenNumber(*f.chi), m.df};
    } else if (f.sb) {
        m.scaled = Positive(*f.sb, row, name("sb"));
        m.c = Positive(*f.c, row, name("c"));
        // The cast makes the product an Extended one; without it, two doubles would be multiplied
        // before Store rounds.
        m.normal = Store(static_cast<Extended>(m.scaled) * m.c);
        m.given = {GivenForm::ScaledFactor, GivenNumber(*f.sb), GivenNumber(*f.c, f.factorIsExact),
                   m.df};
    } else {
        m.normal = Positive(*f.chi, row, name("chi"));
        m.c = Positive(*f.c, row, name("c"));
        m.scaled = Store(Divide(m.normal, m.c));
        m.given = {GivenForm::NormalFactor, GivenNumber(*f.chi), GivenNumber(*f.c, f.factorIsExact),
                   m.df};
    }
    return m;
}

// `more` is the more constrained model: it has more df or fewer free parameters, and it fits
// worse. Chi 150 on 30 df against 120 on 25 df passes, as does ll -2620 with 10 parameters against
// -2600 with 14. In a chain the sort has settled the counts, so what can still fail is a change of
// form, equal counts or a fit that goes the wrong way.
void CheckOrder(const Model& more, const Model& less, const std::string& row) {
    if (more.logLikelihood != less.logLikelihood) {
        throw Rejected{"row " + row +
                       ": both models need chi-square forms, or both log-likelihoods"};
    }
    // Tested ahead of the order, so that equal counts get their own explanation and not a request
    // to swap the models.
    if (more.df == less.df) {
        throw Rejected{"row " + row + ": both models have " + WriteNumber(more.df) +
                       (more.logLikelihood ? " free parameters" : " df") +
                       ": they are not nested, so there is no difference to test"};
    }
    if (more.logLikelihood) {
        if (!(more.df < less.df)) {
            throw Rejected{"row " + row +
                           ": p0 must be smaller than p1 (the more constrained "
                           "model has fewer free parameters)"};
        }
        if (!(less.ll > more.ll)) {
            throw Rejected{"row " + row +
                           ": ll1 must be greater than ll0 (the less constrained "
                           "model fits better)"};
        }
        return;
    }
    if (!(more.normal > less.normal)) {
        throw Rejected{"row " + row +
                       ": chi0 must be greater than chi1 (the more constrained "
                       "model fits worse)"};
    }
    if (!(more.df > less.df)) {
        throw Rejected{"row " + row + ": df0 must be greater than df1"};
    }
}

// Both forms end in the same DifferenceParts, so the steps after this need not know which one was
// given.
DifferenceParts PartsOf(const Model& more, const Model& less) {
    return more.logLikelihood
               ? LogLikelihoodDifferenceParts(more.c, less.c, more.ll, less.ll, more.df, less.df)
               : ChiSquareDifferenceParts(more.c, less.c, more.normal, less.normal, more.df,
                                          less.df);
}

// Significant digits of the bounds named in a note (the fields hold them whole).
constexpr int kRangeDigits = 6;

constexpr const char* kNegative =
    "negative scaled difference: no significance test is possible (both models fit very poorly)";
constexpr const char* kZeroScaling =
    "cd is zero: the models' scaling does not differ, no test is possible";
// How many units in the last place of the larger weighted factor the
// numerator of cd may stand from 0 and still be 0 up to the rounding of its
// terms (each factor is rounded once, as typed or as a quotient).
constexpr double kZeroScalingUlps = 8.0;

// cd's numerator w0 c0 - w1 c1 is zero to within the rounding of its terms.
bool ScalingIsZero(const DifferenceParts& parts) {
    // The tolerance grows with the larger weighted factor. With both near 33 it is 8 * 2.2e-16 *
    // 33, about 5.9e-14; a smaller gap is taken for rounding and counts as zero.
    const WeightedFactors weighted = WeightedScalingFactors(parts);
    const Extended larger = std::max(std::fabs(weighted.more), std::fabs(weighted.less));
    return std::fabs(weighted.more - weighted.less) <= kZeroScalingUlps * DBL_EPSILON * larger;
}

// The scaled statistic and its probability, to double precision.
struct Scaled {
    ScaledDifferenceResult result;
    // Empty when the statistic is 0 or below, which the callers report as a negative statistic.
    std::optional<double> p;
};

// `which` goes into the messages to tell the two tests of a row apart; it is empty for the
// ordinary one. A cd of zero is rejected before the statistic is computed, while a negative
// statistic is a result and is returned without a probability.
Scaled ScaledTest(const DifferenceParts& parts, const std::string& row, const char* which) {
    if (ScalingIsZero(parts)) {
        throw Rejected{"row " + row + ": " + which + kZeroScaling};
    }
    Scaled scaled{ScaledStatisticOfParts(parts), std::nullopt};
    if (scaled.result.ScaledDifference > 0.0) {
        scaled.p = ChiSquareUpperTail(scaled.result.ScaledDifference, parts.df);
        if (!scaled.p) {
            throw Rejected{"row " + row + ": " + which +
                           "the probability could not be computed to double precision"};
        }
    }
    return scaled;
}

// Where a probability's range crosses a conventional level.
constexpr std::array<double, 2> kLevels = {0.05, 0.01};

std::string RangeText(double low, double high) {
    return "from " + WriteNumber(low, kRangeDigits) + " to " + WriteNumber(high, kRangeDigits);
}

// The range the printed digits leave to cd, the statistic and p, and words
// where they do not decide the result.
void AddDigitRange(ComparisonOutcome& out, const Model& more, const Model& less, double df) {
    // Works from the numbers as given, not from the derived ones, whose extra digits were never
    // printed.
    const std::optional<DigitRange> range = RangeOverDigits(more.given, less.given, df);
    if (!range) {
        AddNote(out, "the range the printed digits allow could not be computed");
        return;
    }
    // No lower bound means that cd may be on either side of 0. The range fields of the outcome
    // then stay empty and only the note tells why.
    if (!range->statisticLow) {
        AddNote(out, "the printed digits do not decide the sign of cd (" +
                         RangeText(range->cdLow, range->cdHigh) +
                         "): the scaled difference can take any size");
        return;
    }
    out.scaledDifferenceLow = range->statisticLow;
    out.scaledDifferenceHigh = range->statisticHigh;
    out.pLow = range->pLow;
    out.pHigh = range->pHigh;
    if (!(*range->statisticLow > 0.0)) {
        AddNote(out, "the printed digits allow a scaled difference of 0 or below (" +
                         RangeText(*range->statisticLow, *range->statisticHigh) + ")");
    }
    for (const double level : kLevels) {
        // A p equal to the level counts as not below it, so 0.03 to 0.05 is undecided but 0.05 to
        // 0.08 is not. The high bound is read on the strength of the low one: RangeOverDigits has
        // to give both or neither.
        if (range->pLow && *range->pLow < level && *range->pHigh >= level) {
            AddNote(out, "the printed digits do not decide p against " + WriteNumber(level) +
                             " (p " + RangeText(*range->pLow, *range->pHigh) + ")");
            break;
        }
    }
}

void Fill(ComparisonOutcome& out, const Model& more, const Model& less,
          const std::optional<double>& c10, const std::string& row) {
    // Not const, because the c10 test below reuses these parts with one factor replaced. What
    // belongs to the ordinary test must be taken from them before that.
    DifferenceParts parts = PartsOf(more, less);
    const Scaled scaled = ScaledTest(parts, row, "");
    const ScaledDifferenceResult& r = scaled.result;
    out.c0 = r.ScalingFactorMore;
    out.c1 = r.ScalingFactorLess;
    out.cd = r.DifferenceScaling;
    out.chiDifference = r.ChiSquareDifference;
    out.scaledDifference = r.ScaledDifference;
    out.df = r.DifferenceDf;
    out.pUnscaled = ChiSquareUpperTail(parts.T, parts.df);
    out.p = scaled.p;
    // CheckOrder has let through only a positive unscaled difference, so a missing p comes from a
    // negative cd. The outcome still keeps its factors, cd and statistic.
    out.status = out.p ? ComparisonStatus::Ok : ComparisonStatus::NegativeStatistic;
    if (!out.p) {
        out.message = kNegative;
    }
    AddDigitRange(out, more, less, parts.df);
    if (c10) {
        // The second test differs from the first in this factor alone. If it is rejected, the
        // exception leaves Fill and Checked replaces the whole outcome, ordinary results included.
        parts.c1 = *c10;
        const Scaled strict = ScaledTest(parts, row, "strictly positive test: ");
        out.cd10 = strict.result.DifferenceScaling;
        out.scaledDifference10 = strict.result.ScaledDifference;
        out.p10 = strict.p;
        // The status stays as the ordinary test set it; a negative result here shows only in the
        // message and the empty p10.
        if (!strict.p) {
            out.message += std::string(out.message.empty() ? "" : "; ") +
                           "strictly positive test: negative scaled difference";
        }
    }
}

// Runs the checks and the computation into an outcome; a rejection or a
// run-time error becomes an Error outcome with its message.
template <class Body>
ComparisonOutcome Checked(const std::string& row, std::string_view label, Body body) {
    ComparisonOutcome out;
    out.row = row;
    out.label = label;
    try {
        body(out);
        return out;
    } catch (const Rejected& rejected) {
        // Built afresh, so nothing that the body had already filled in reaches the caller.
        // Exceptions of other types pass through.
        return FailedOutcome(row, label, rejected.message);
    } catch (const RunTimeError& error) {
        return FailedOutcome(row, label, "row " + row + ": " + ErrorBoxText(error.Text()));
    }
}

} // namespace

// The views point into this model's own cells, so the result must not outlive the model or a
// change to it. Cells are matched to the members of ModelFields by position: reordering either
// side alone would mix up the statistics.
ModelFields ChainModel::Fields() const {
    const auto view = [](const std::optional<std::string>& cell) {
        return cell ? std::optional<std::string_view>(*cell) : std::nullopt;
    };
    return ModelFields{view(cells[0]), view(cells[1]), view(cells[2]),
                       view(cells[3]), view(cells[4]), view(cells[5])};
}

ComparisonOutcome FailedOutcome(const std::string& row, std::string_view label,
                                const std::string& message) {
    ComparisonOutcome out;
    out.row = row;
    out.label = label;
    out.status = ComparisonStatus::Error;
    out.message = message;
    return out;
}

void AddNote(ComparisonOutcome& out, const std::string& sentence) {
    out.note += (out.note.empty() ? "" : "; ") + sentence;
}

// Fewer df or more free parameters mean less constrained: 20 df goes before 25, but 14 parameters
// before 10. Chi-square forms go before log-likelihoods, so a mixed chain changes form only once
// in a stretch. Equal models give false both ways, as a sort needs.
bool LessConstrainedFirst(bool logLikelihoodA, double countA, bool logLikelihoodB, double countB) {
    if (logLikelihoodA != logLikelihoodB) {
        return !logLikelihoodA;
    }
    return logLikelihoodA ? countA > countB : countA < countB;
}

const char* StatusName(ComparisonStatus status) {
    switch (status) {
    case ComparisonStatus::Ok:
        return "ok";
    case ComparisonStatus::NegativeStatistic:
        return "negative statistic";
    case ComparisonStatus::Error:
        return "error";
    }
    return "error";
}

ComparisonOutcome Compare(const ComparisonInput& input) {
    return Checked(input.row, input.label, [&](ComparisonOutcome& out) {
        // A row that could not be read is reported with its own reason, before its fields can
        // raise a less useful complaint.
        if (!input.unreadable.empty()) {
            throw Rejected{"row " + input.row + ": " + input.unreadable};
        }
        const Model more = ReadModel(input.more, input.row, "0");
        const Model less = ReadModel(input.less, input.row, "1");
        CheckOrder(more, less, input.row);
        std::optional<double> c10;
        if (input.c10) {
            if (more.logLikelihood) {
                throw Rejected{"row " + input.row +
                               ": c10 needs chi-square forms (the dfs of both models)"};
            }
            c10 = Positive(*input.c10, input.row, "c10");
        }
        Fill(out, more, less, c10, input.row);
    });
}

// A null `first` stands for an empty chain, which is reported as row 1 without a label.
ComparisonOutcome TooShortChain(const ChainModel* first) {
    const std::string row = first ? first->row : "1";
    return FailedOutcome(row, first ? first->label : "",
                         "row " + row +
                             ": a chain needs two models or more; there is nothing to compare");
}

namespace {

// A chain's model read; a row that cannot be read, or whose numbers cannot be
// stored (a factor beyond the doubles), is rejected with the reason.
Model ReadChainModel(const ChainModel& m) {
    if (!m.unreadable.empty()) {
        throw Rejected{"row " + m.row + ": " + m.unreadable};
    }
    try {
        return ReadModel(m.Fields(), m.row, "");
    } catch (const RunTimeError& error) {
        throw Rejected{"row " + m.row + ": " + ErrorBoxText(error.Text())};
    }
}

} // namespace

// Reads the whole model although only two values are kept. The sorter thus ends a stretch at
// exactly the models that Next will refuse; a lighter check could let the two disagree.
std::optional<ChainKey> ChainKeyOf(const ChainModel& model) {
    try {
        const Model read = ReadChainModel(model);
        return ChainKey{read.logLikelihood, read.df};
    } catch (const Rejected&) {
        return std::nullopt;
    }
}

// Expects the models in chain order, least constrained first. The first readable model of a
// stretch has nothing to be compared with and returns no outcome.
std::optional<ComparisonOutcome> ChainComparer::Next(const ChainModel& m) {
    Model more;
    try {
        more = ReadChainModel(m);
    } catch (const Rejected& rejected) {
        // Forgetting the previous model keeps the next one from being compared across the gap.
        previous_.reset();
        return FailedOutcome(m.row, m.label,
                             rejected.message +
                                 " (the chain breaks here: no comparison across this row)");
    }
    std::optional<ComparisonOutcome> outcome;
    if (previous_) {
        // Cannot be rejected here, as a model is remembered only after it was read without error.
        const Model less = ReadChainModel(*previous_);
        // The more constrained model is named first: "1>2" tests row 1 against row 2.
        const std::string row = m.row + ">" + previous_->row;
        outcome = Checked(row, m.label + " vs " + previous_->label, [&](ComparisonOutcome& out) {
            CheckOrder(more, less, row);
            Fill(out, more, less, std::nullopt, row);
        });
    }
    // Also done when the comparison failed, so one bad pair does not end the chain. It has to be a
    // copy, since the sorter may reuse the model it passed in.
    previous_ = m;
    return outcome;
}

// With 30 df in row 1, 25 in row 2, row 3 unreadable and row 4 good, the outcomes are "1>2" and an
// error for row 3; row 4 starts a new stretch alone and adds none.
std::vector<ComparisonOutcome> CompareChain(const std::vector<ChainModel>& models) {
    if (models.size() < 2) {
        return {TooShortChain(models.empty() ? nullptr : &models.front())};
    }
    ChainSorter sorter(models.size());
    for (const ChainModel& model : models) {
        sorter.Add(model);
    }
    std::vector<ComparisonOutcome> outcomes;
    ChainComparer comparer;
    sorter.Drain([&](const ChainModel& model) {
        if (auto outcome = comparer.Next(model)) {
            outcomes.push_back(std::move(*outcome));
        }
        // Tells Drain to go on: an Error outcome does not stop the chain.
        return true;
    });
    return outcomes;
}

} // namespace torquel
