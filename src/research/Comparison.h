// Scaled difference tests from the numbers an SEM program prints, in any of
// the common forms, one pair at a time or a whole chain of models.
//
// Every number given carries the precision of its digits (87.132 is
// 87.132 +/- 0.0005); the outcome says what range they leave to the statistic
// and its probability. Dfs and numbers of parameters are counts, exact.
//
// Forms of one model (the fields given decide the form):
//   sb, chi, df  the scaled and the normal chi square with the df;
//   sb, c, df    the scaled chi square with its scaling correction factor
//                (normal chi square = sb x c);
//   chi, c, df   the normal chi square with its scaling correction factor;
//   ll, c, p     the log-likelihood with its scaling correction factor and
//                the number of free parameters.
// A pair compares a more constrained model (0) with a less constrained one
// (1); both use chi-square forms, or both log-likelihoods. With c10, the less
// constrained model's factor at the more constrained model's estimates, the
// strictly positive test is computed as well.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torquel {

// The texts of one model's fields, as given; an absent field is empty. The
// texts belong to the caller and must outlive the comparison.
struct ModelFields {
    std::optional<std::string_view> sb, chi, c, df, ll, p;
    bool factorIsExact = false; // c is known, not printed (1 for a test without scaling)
};

struct ComparisonInput {
    std::string row; // where it came from, for messages ("3", or "3>5" in a chain)
    std::string_view label;
    std::string unreadable; // why the row could not be read into fields, if it could not
    ModelFields more;       // model 0
    ModelFields less;       // model 1
    std::optional<std::string_view> c10;
};

enum class ComparisonStatus { Ok, NegativeStatistic, Error };

struct ComparisonOutcome {
    std::string row;
    std::string label;
    ComparisonStatus status = ComparisonStatus::Error;
    std::string message; // the reason for an error or for a missing probability
    std::optional<double> c0, c1, cd, cd10, chiDifference, scaledDifference, df, p,
        scaledDifference10, p10;
    std::optional<double> pUnscaled; // the naive test: the chi-square difference itself
    // The range of the statistic and of p over all values that print the same
    // as the numbers given (each within half a unit of its last digit).
    std::optional<double> scaledDifferenceLow, scaledDifferenceHigh, pLow, pHigh;
    std::string note; // where the digits do not decide the result, and warnings
    std::string read; // the numbers read from SEM outputs, each with its file and line
};

// Checks and computes one comparison. Never throws: every failure is an
// Error outcome whose message names the row and the field.
ComparisonOutcome Compare(const ComparisonInput& input);

// One model of a chain, with where it came from.
struct ChainModel {
    std::string row;
    std::string label;
    std::string unreadable;
    std::array<std::optional<std::string>, 6> cells; // its own copies: sb, chi, c, df, ll, p
    std::optional<std::string> out;                  // the output it names, if it names one

    ModelFields Fields() const;
};

// Sorts the models from the least to the most constrained (by df, smallest
// first, or by free parameters, most first) and compares each with the one
// before it, so the outcomes read as an invariance table: metric vs
// configural, scalar vs metric, ... A model that cannot be read is reported
// in its place and breaks the chain there: the models before it and those
// after it are chains of their own. Fewer than two models is an error.
// (ChainSorter and ChainComparer do the same for a chain of any length.)
std::vector<ComparisonOutcome> CompareChain(const std::vector<ChainModel>& models);

// The error outcome of a chain of fewer than two models.
ComparisonOutcome TooShortChain(const ChainModel* first);

// A model's place in its chain, or nothing when it cannot be read.
struct ChainKey {
    bool logLikelihood = false;
    double count = 0.0; // df, or free parameters
};
std::optional<ChainKey> ChainKeyOf(const ChainModel& model);

// Compares each model with the one before it, the models given in chain
// order (ChainSorter's).
class ChainComparer {
public:
    // This model's comparison with the one before it in its stretch, its
    // error when it cannot be read, or nothing for the first of a stretch.
    std::optional<ComparisonOutcome> Next(const ChainModel& model);

private:
    std::optional<ChainModel> previous_;
};

// The order of a chain, least constrained first, as an invariance table
// reads: chi-square forms by df, smallest first, before log-likelihood forms
// by free parameters, most first. `count` is the df or the free parameters.
bool LessConstrainedFirst(bool logLikelihoodA, double countA, bool logLikelihoodB, double countB);

const char* StatusName(ComparisonStatus status);

// An Error outcome of the comparison `row`, with its message.
ComparisonOutcome FailedOutcome(const std::string& row, std::string_view label,
                                const std::string& message);

// Joins a sentence to the outcome's note ("; " between sentences).
void AddNote(ComparisonOutcome& out, const std::string& sentence);

} // namespace torquel
