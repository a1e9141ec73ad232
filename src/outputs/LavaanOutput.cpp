#include "outputs/OutputReaders.h"

#include "outputs/OutputChecks.h"
#include "runtime/Characters.h"
#include "text/Blanks.h"
#include "text/Numbers.h"

#include <algorithm>
#include <array>

namespace torquel {

namespace {

// The first line of the user model's test in each layout: "Test Statistic"
// (0.6-5 on, under "Model Test User Model:"; "Test statistic" for a
// standard test alone), "Model Fit Test Statistic" (0.6-3 and 0.6-4),
// "Minimum Function Test Statistic" (0.5).
constexpr std::array<std::string_view, 2> kTestStatisticLines = {"Model Fit Test Statistic",
                                                                 "Minimum Function Test Statistic"};
constexpr std::array<std::string_view, 2> kUserModelStatisticLines = {"Test Statistic",
                                                                      "Test statistic"};

// Where the user model's test has ended: the baseline model's test (which
// has a scaling factor of its own) and what follows.
constexpr std::array<std::string_view, 4> kAfterUserTest = {
    "Model Test Baseline Model:", "Model test baseline model:", "User Model versus Baseline Model:",
    "Parameter Estimates:"};

// Labels of a mean-and-variance adjusted or scaled-shifted test, which this
// test cannot take.
constexpr std::array<std::string_view, 4> kMeanVarianceLabels = {
    "Shift parameter", "second-order", "mean and variance adjusted", "scaled-shifted"};

// A line of a document around the output: a Markdown code fence, or an R
// console's prompt or continuation (">", "+" at the line's start). Each ends
// a block of the output, as a blank line does.
bool OutsideTheOutput(std::string_view line) {
    return line.starts_with("```") || line == ">" || line == "+" || line.starts_with("> ") ||
           line.starts_with("+ ");
}

template <std::size_t N>
bool StartsWithOneOf(std::string_view line, const std::array<std::string_view, N>& starts) {
    for (const std::string_view start : starts) {
        if (line.starts_with(start)) {
            return true;
        }
    }
    return false;
}

template <std::size_t N>
bool HoldsOneOf(std::string_view line, const std::array<std::string_view, N>& parts) {
    for (const std::string_view part : parts) {
        if (line.find(part) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The robust test's name from its label line: "Satorra-Bentler correction",
// "for the Satorra-Bentler correction", "Yuan-Bentler correction (Mplus variant)".
std::string CorrectionName(std::string_view label) {
    constexpr std::string_view kLead = "for the ";
    constexpr std::string_view kWord = " correction";
    std::string_view name = label;
    if (name.starts_with(kLead)) {
        name.remove_prefix(kLead.size());
    }
    std::string text(name);
    const std::size_t word = text.find(kWord);
    if (word != std::string::npos) {
        text.erase(word, kWord.size());
    }
    return text;
}

std::string NumberAt(const PrintedNumber& number) {
    return number.text + ", line " + std::to_string(number.line);
}

// Free parameters from lavaan's "Number of model parameters" less its
// "Number of equality constraints": computed, printed nowhere.
std::optional<PrintedNumber> FreeParameters(const ModelOutput& out) {
    if (!out.modelParameters) {
        return std::nullopt;
    }
    if (!out.equalityConstraints) {
        return out.modelParameters;
    }
    const std::optional<long long> parameters = ReadCount(out.modelParameters->text);
    const std::optional<long long> constraints = ReadCount(out.equalityConstraints->text);
    if (!parameters || !constraints || *constraints > *parameters) {
        return std::nullopt;
    }
    return PrintedNumber{std::to_string(*parameters - *constraints), out.modelParameters->line,
                         ComputedFrom{"the model parameters (" + NumberAt(*out.modelParameters) +
                                          ") less the equality constraints (" +
                                          NumberAt(*out.equalityConstraints) + ")",
                                      {out.modelParameters->line, out.equalityConstraints->line}}};
}

// The observations and the number of groups from the groups' sizes, where
// the output prints no total: computed, printed nowhere.
void TotalOfGroups(ModelOutput& out) {
    long long total = 0;
    std::vector<std::size_t> lines;
    for (const GroupSize& group : out.groups) {
        const std::optional<long long> size = ReadCount(group.size.text);
        if (!size || *size > kMostCounted - total) {
            return;
        }
        total += *size;
        lines.push_back(group.size.line);
    }
    const std::size_t first = out.groups.front().size.line;
    out.observations = PrintedNumber{std::to_string(total), first,
                                     ComputedFrom{"the sum of the groups' sizes", lines}};
    out.groupCount = PrintedNumber{std::to_string(out.groups.size()), first,
                                   ComputedFrom{"the groups listed", lines}};
}

// The blocks of fit measures in summary(fit, fit.measures = TRUE), by their
// headings, and the rows each holds: the index, and whether the row is a
// robust one (its one number in the Scaled column).
enum class FitBlock { None, Baseline, Information, Rmsea, Srmr };

struct FitRow {
    FitBlock block;
    std::string_view label; // at the row's start
    std::string_view index;
    bool robust;
};

constexpr std::array<FitRow, 15> kFitRows = {{
    {FitBlock::Baseline, "Comparative Fit Index (CFI)", "cfi", false},
    {FitBlock::Baseline, "Tucker-Lewis Index (TLI)", "tli", false},
    {FitBlock::Baseline, "Robust Comparative Fit Index (CFI)", "cfi", true},
    {FitBlock::Baseline, "Robust Tucker-Lewis Index (TLI)", "tli", true},
    {FitBlock::Information, "Akaike (AIC)", "aic", false},
    {FitBlock::Information, "Bayesian (BIC)", "bic", false},
    {FitBlock::Rmsea, "RMSEA", "rmsea", false},
    {FitBlock::Rmsea, "Robust RMSEA", "rmsea", true},
    {FitBlock::Rmsea, "90 Percent confidence interval - lower", "rmsea_ci_low", false},
    {FitBlock::Rmsea, "90 Percent confidence interval - upper", "rmsea_ci_high", false},
    {FitBlock::Rmsea, "P-value H_0: RMSEA <= 0.050", "rmsea_pclose", false},
    {FitBlock::Rmsea, "P-value RMSEA <= 0.05", "rmsea_pclose", false},
    {FitBlock::Rmsea, "P-value H_0: Robust RMSEA <= 0.050", "rmsea_pclose", true},
    {FitBlock::Rmsea, "P-value H_0: Robust RMSEA <= 0.05", "rmsea_pclose", true},
    {FitBlock::Srmr, "SRMR", "srmr", false},
}};

// The numbers that follow a row's label, as printed.
std::vector<PrintedNumber> NumbersAfter(const OutputLine& line, std::string_view label) {
    const std::string_view t = TrimBlanks(line.text);
    std::vector<PrintedNumber> numbers;
    for (const std::string_view word : Words(t.substr(label.size()))) {
        if (IsPrintedNumber(word)) {
            numbers.push_back({std::string(word), line.number});
        }
    }
    return numbers;
}

// An estimate's label that lavaan gives the parameters it constrains to be
// equal (group.equal): "(.p2.)".
bool HoldsEqualityLabel(std::string_view t) {
    for (std::size_t at = t.find("(.p"); at != std::string_view::npos; at = t.find("(.p", at + 1)) {
        std::size_t end = at + 3;
        while (end < t.size() && IsAsciiDigit(t[end])) {
            ++end;
        }
        if (end > at + 3 && t.substr(end).starts_with(".)")) {
            return true;
        }
    }
    return false;
}

class LavaanReader {
public:
    explicit LavaanReader(ModelOutput& out) : out_(out) {}

    void Take(const OutputLine& line) {
        const std::string_view t =
            OutsideTheOutput(line.text) ? std::string_view() : TrimBlanks(line.text);
        TakeFit(line, t);
        if (inGroups_) {
            TakeGroupSize(line, t);
            return;
        }
        if (inPatterns_) {
            TakeGroupPatterns(line, t);
            return;
        }
        if (TakeHeader(line, t)) {
            return;
        }
        if (testOpen_) {
            TakeTest(line, t);
        }
        TakeLogLikelihood(line, t);
        TakeGroupHeading(line, t);
        if (!equalityLabel_ && HoldsEqualityLabel(t)) {
            equalityLabel_ = line.number;
        }
    }

    void Finish() {
        if (testOpen_ && TestIsWhole()) {
            testOpen_ = false;
        }
        if (testOpen_ && !out_.refusal) {
            out_.damaged = true;
            out_.refusal = Refusal("the output is cut off inside its test of the user model (it "
                                   "begins at line " +
                                   std::to_string(testLine_) + " and does not end)");
        }
        if (!statisticRead_ && notComputed_ && !out_.refusal) {
            out_.refusal =
                Refusal("lavaan could not compute the test of the user model (line " +
                        std::to_string(notComputed_->line) + ": " +
                        QuotedWords(notComputed_->text) + "): the model may not be identified");
        }
        if (!statisticRead_ && !out_.logLikelihood && !out_.refusal) {
            out_.refusal = Refusal("the output holds no test of the user model (no 'Model Test "
                                   "User Model:' block with its test statistic): it is cut off "
                                   "after its header");
        }
        if (!out_.freeParameters) {
            out_.freeParameters = FreeParameters(out_);
        }
        if (out_.equalityConstraints && out_.equalityConstraints->text != "0") {
            out_.logLikelihoodUnusable =
                "lavaan divides its log-likelihood's scaling factor by the model parameters, the " +
                out_.equalityConstraints->text + " equality-constrained ones (line " +
                std::to_string(out_.equalityConstraints->line) +
                ") included, while the difference's df counts free parameters";
        }
        SetFamily();
        if (out_.groups.size() > 1 && !out_.observations) {
            TotalOfGroups(out_);
        }
        if (!out_.refusal) {
            out_.refusal = RefusalOfDamage();
            out_.damaged = out_.refusal.has_value();
        }
        if (!out_.refusal && !meanVariance_.empty()) {
            out_.refusal =
                Refusal("the test is mean-and-variance adjusted (" + meanVariance_ +
                        "): its difference test needs lavaan's own lavTestLRT on the fitted "
                        "models (no formula from the printed statistics is valid)");
        }
    }

private:
    // The summary's rows against each other: what a damaged file (a line
    // deleted, a number garbled, blocks out of place) shows.
    std::optional<Refusal> RefusalOfDamage() const {
        if (damaged_) {
            return Refusal("line " + std::to_string(damaged_->line) +
                           " does not read as numbers (" + QuotedWords(damaged_->text) +
                           "): the file is damaged");
        }
        if (!disagreement_.empty()) {
            return Refusal(disagreement_);
        }
        if (const std::optional<Refusal> twice = GroupListedTwice()) {
            return twice;
        }
        if (orphan_ && !statisticRead_) {
            return Refusal("the test statistic at line " + std::to_string(*orphan_) +
                           " stands under no 'Model Test User Model:' heading, so which model it "
                           "tests is unknown: a line of the output is missing or out of place");
        }
        if (equalityLabel_ && out_.modelParameters && !out_.equalityConstraints) {
            return Refusal("the estimates show equality constraints (the label at line " +
                           std::to_string(*equalityLabel_) +
                           ") but the output prints no 'Number of equality constraints': a line "
                           "of it is missing, and its free parameters cannot be read");
        }
        if (out_.scaledChiSquare && out_.scalingFactor && !out_.correction &&
            meanVariance_.empty()) {
            return Refusal("the output prints a robust test with its scaling correction factor "
                           "(line " +
                           std::to_string(out_.scalingFactor->line) +
                           ") but not the test's name (such as 'Satorra-Bentler correction'): a "
                           "line of it is missing");
        }
        if (out_.test == OutputTest::Ordinary && out_.logLikelihoodFactor) {
            return Refusal("the output prints a scaling correction factor of its log-likelihood "
                           "(line " +
                           std::to_string(out_.logLikelihoodFactor->line) +
                           ") but no robust test of the user model: its rows contradict each "
                           "other (a line of it is missing or out of place)");
        }
        return std::nullopt;
    }

    // A group listed twice among the groups' sizes: another block's rows
    // (the missing patterns' per group) run on into it where a heading
    // between them is missing, and would count as groups and observations.
    std::optional<Refusal> GroupListedTwice() const {
        for (std::size_t i = 0; i < out_.groups.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (out_.groups[j].name == out_.groups[i].name) {
                    return Refusal("group " + QuotedWords(out_.groups[i].name) +
                                   " is listed twice among the groups' sizes (lines " +
                                   std::to_string(out_.groups[j].size.line) + " and " +
                                   std::to_string(out_.groups[i].size.line) +
                                   "): a line of the output is missing");
                }
            }
        }
        return std::nullopt;
    }

    // A test block that the file ends in is whole where it holds every line
    // it needs: the statistic and its df, with a df its p-value, and a
    // robust test's factor and the whole of its name.
    bool TestIsWhole() const {
        if (!statisticRead_ || !out_.df) {
            return false;
        }
        if (out_.df->text == "0") {
            return true;
        }
        if (!pValueRead_) {
            return false;
        }
        if (!out_.scaledChiSquare) {
            return true;
        }
        return out_.scalingFactor &&
               (!meanVariance_.empty() || (out_.correction && correctionWhole_));
    }

    // The family from the estimator and its robust test; a saturated model
    // prints no robust test, and its standard errors tell which it has
    // (Robust.sem: Satorra-Bentler; Sandwich, once Robust.huber.white:
    // Yuan-Bentler). A saturated model's own test is 0 whatever its
    // scaling, so the difference test is the other model's own.
    void SetFamily() {
        EstimatorFamily& family = out_.family;
        family.estimator = out_.estimator ? out_.estimator->text : "";
        family.robust = out_.correction ? out_.correction->text : "";
        if (family.robust.empty() && out_.scaledChiSquare && out_.standardErrors) {
            const std::string errors = AsciiLower(out_.standardErrors->text);
            family.robust = errors == "robust.sem" ? "Satorra-Bentler"
                            : errors == "robust.huber.white" || errors == "sandwich"
                                ? "Yuan-Bentler"
                                : "";
            family.inferred = !family.robust.empty();
        }
        // A saturated model's short print names no robust test and no
        // standard errors: its two columns say only that it has one.
        if (family.robust.empty() && out_.scaledChiSquare && out_.df && out_.df->text == "0") {
            family.inferred = true;
        }
        out_.test =
            out_.correction || out_.scaledChiSquare ? OutputTest::Scaled : OutputTest::Ordinary;
    }

    bool TakeHeader(const OutputLine& line, std::string_view t) {
        if (StartsWithWord(t, "Estimator") && !out_.estimator) {
            const std::vector<std::string_view> words = Words(t);
            if (words.size() >= 2) {
                out_.estimator = PrintedText{std::string(words[1]), line.number};
            }
        } else if (t.starts_with("Number of observations per group")) {
            inGroups_ = true;
            // "Used Total": a group's line ends in two counts, else in one.
            groupCounts_ = t.find("Total") != std::string_view::npos ? 2 : 1;
        } else if (t.starts_with("Number of missing patterns per group")) {
            inPatterns_ = true;
        } else if (StartsWithWord(t, "Number of missing patterns")) {
            TakeMissingPatterns(out_, LastNumber(line));
        } else if (StartsWithWord(t, "Number of observations") && !out_.observations) {
            out_.observations = FirstNumber(line);
        } else if (StartsWithWord(t, "Number of model parameters")) {
            out_.modelParameters = LastNumber(line);
        } else if (StartsWithWord(t, "Number of equality constraints")) {
            out_.equalityConstraints = LastNumber(line);
        } else if (StartsWithWord(t, "Number of free parameters") && !out_.freeParameters) {
            out_.freeParameters = LastNumber(line);
        } else if (AsciiLower(t).starts_with("standard errors")) {
            const std::vector<std::string_view> words = Words(t);
            out_.standardErrors = PrintedText{std::string(words.back()), line.number};
        } else if (StartsWithOneOf(t, kAfterUserTest)) {
            // Past the user model's test: a statistic after this is the
            // baseline model's (lavaan 0.5 labels both alike).
            testOpen_ = false;
            testDone_ = true;
        } else if (t == "Model Test User Model:") {
            testOpen_ = !testDone_;
            testLine_ = line.number;
        } else if ((StartsWithOneOf(t, kTestStatisticLines) ||
                    (testOpen_ && StartsWithOneOf(t, kUserModelStatisticLines))) &&
                   !statisticRead_ && !testDone_) {
            TakeStatistic(line);
        } else if (StartsWithOneOf(t, kUserModelStatisticLines) && !statisticRead_ && !testDone_ &&
                   !orphan_ && FirstNumber(line)) {
            // lavaan prints its user model's statistic under its heading
            // alone: without the heading the statistic's model is unknown.
            orphan_ = line.number;
        } else {
            return false;
        }
        return true;
    }

    void TakeStatistic(const OutputLine& line) {
        const std::vector<std::string_view> words = Words(line.text);
        std::vector<std::string> numbers;
        bool label = true; // the words before the first number
        for (const std::string_view word : words) {
            if (IsPrintedNumber(word)) {
                numbers.emplace_back(word);
                label = false;
            } else if (!label && word != "NA") {
                Damaged(line);
            }
        }
        if (numbers.empty()) {
            if (std::find(words.begin(), words.end(), "NA") != words.end()) {
                notComputed_ = PrintedText{std::string(TrimBlanks(line.text)), line.number};
            }
            return;
        }
        if (!testOpen_) {
            testLine_ = line.number;
        }
        statisticRead_ = testOpen_ = true;
        out_.chiSquare = PrintedNumber{numbers[0], line.number};
        if (numbers.size() > 1) {
            out_.scaledChiSquare = PrintedNumber{numbers[1], line.number};
        }
    }

    void TakeTest(const OutputLine& line, std::string_view t) {
        if (t.starts_with("Test statistic for each group")) {
            groupTests_ = 0;
            return;
        }
        if (groupTests_ && !t.empty()) {
            TakeGroupTest(line, t);
            return;
        }
        if (t.empty() && (statisticRead_ || notComputed_)) {
            testOpen_ = false;
            testDone_ = true;
        } else if (StartsWithWord(t, "Degrees of freedom") && !out_.df) {
            out_.df = FirstNumber(line);
            SameInEachColumn(line, "Degrees of freedom", "the df of one test");
        } else if (t.starts_with("P-value")) {
            pValueRead_ = true;
        } else if (t.starts_with("Scaling correction factor") && !out_.scalingFactor) {
            out_.scalingFactor = LastNumber(line);
        } else if (HoldsOneOf(t, kMeanVarianceLabels)) {
            meanVariance_ = QuotedWords(t);
        } else if (t.find("-Bentler") != std::string_view::npos && !out_.correction) {
            out_.correction = PrintedText{CorrectionName(t), line.number};
            const std::size_t word = t.find(" correction");
            correctionWhole_ = word != std::string_view::npos;
            const std::string_view after =
                correctionWhole_ ? TrimBlanks(t.substr(word + 11)) : std::string_view();
            if (!after.empty() && after != "(Mplus variant)") {
                Damaged(line); // another text after the test's name
            }
        }
    }

    // A row that lavaan prints once per test, the same in its Standard and
    // its robust column.
    void SameInEachColumn(const OutputLine& line, std::string_view label, const char* what) {
        const std::vector<PrintedNumber> numbers = NumbersAfter(line, label);
        for (const PrintedNumber& number : numbers) {
            if (number.text != numbers.front().text && disagreement_.empty()) {
                disagreement_ = Disagreeing(numbers.front(), number, what);
            }
        }
    }

    // A row recognised by its label whose cells do not read as numbers.
    void Damaged(const OutputLine& line) {
        if (!damaged_) {
            damaged_ = PrintedText{std::string(TrimBlanks(line.text)), line.number};
        }
    }

    // A group's own statistic under "Test statistic for each group:", its
    // name first: the groups in the order their sizes were listed.
    void TakeGroupTest(const OutputLine& line, std::string_view t) {
        const std::vector<std::string_view> words = Words(t);
        std::size_t numbers = 0;
        while (numbers < words.size() && IsPrintedNumber(words[words.size() - 1 - numbers])) {
            ++numbers;
        }
        if (numbers == 0 || numbers == words.size()) {
            groupTests_.reset();
            return;
        }
        const std::string_view last = words[words.size() - 1 - numbers];
        const std::string_view name =
            t.substr(0, static_cast<std::size_t>(last.data() + last.size() - t.data()));
        CheckGroupName((*groupTests_)++, name, line);
    }

    // The k-th group (0 for the first) named where it is not listed so.
    void CheckGroupName(std::size_t k, std::string_view name, const OutputLine& line) {
        if (!disagreement_.empty() || out_.groups.empty()) {
            return;
        }
        const std::string at = " (line " + std::to_string(line.number) + ")";
        if (k >= out_.groups.size()) {
            disagreement_ = "the output names a group " + std::to_string(k + 1) + ", " +
                            QuotedWords(name) + at +
                            ", that the groups' sizes do not list: the file is damaged, or a "
                            "line of it is missing";
        } else if (out_.groups[k].name != name) {
            disagreement_ = "the output's group " + std::to_string(k + 1) + " is " +
                            QuotedWords(name) + at + " but the groups' sizes list " +
                            QuotedWords(out_.groups[k].name) + " there (line " +
                            std::to_string(out_.groups[k].size.line) +
                            "): the file is damaged, or a line of it is missing";
        }
    }

    // "Group 1 [Pasteur]:", the heading of a group's estimates: the groups
    // in the order their sizes were listed.
    void TakeGroupHeading(const OutputLine& line, std::string_view t) {
        const std::size_t open = t.find(" [");
        if (!t.starts_with("Group ") || !t.ends_with("]:") || open == std::string_view::npos) {
            return;
        }
        CheckGroupName(groupHeadings_++, t.substr(open + 2, t.size() - open - 4), line);
    }

    void TakeLogLikelihood(const OutputLine& line, std::string_view t) {
        if (t.starts_with("Loglikelihood user model (H0)") && !out_.logLikelihood) {
            out_.logLikelihood = FirstNumber(line);
            SameInEachColumn(line, "Loglikelihood user model (H0)", "the one log-likelihood");
            logLikelihoodOpen_ = true;
        } else if (t.starts_with("Loglikelihood unrestricted model (H1)") || t.empty()) {
            logLikelihoodOpen_ = false;
        } else if (logLikelihoodOpen_ && t.starts_with("Scaling correction factor") &&
                   !out_.logLikelihoodFactor) {
            out_.logLikelihoodFactor = LastNumber(line);
        }
    }

    // The fit measures: the Standard and the Scaled column of each row, or
    // its one number (a robust row's stands in the Scaled column); after
    // "Robust RMSEA" its interval's rows are the robust ones.
    void TakeFit(const OutputLine& line, std::string_view t) {
        if (TakeFitHeading(t) || fitBlock_ == FitBlock::None) {
            return;
        }
        if (fitBlock_ == FitBlock::Rmsea && StartsWithWord(t, kOneLineInterval)) {
            TakeOneLineInterval(line);
            return;
        }
        for (const FitRow& row : kFitRows) {
            if (row.block != fitBlock_ || !StartsWithWord(t, row.label)) {
                continue;
            }
            const bool robust = row.robust || (robustRmsea_ && row.index.starts_with("rmsea_ci"));
            robustRmsea_ = robustRmsea_ || (row.robust && row.index == "rmsea");
            const std::vector<PrintedNumber> numbers = NumbersAfter(line, row.label);
            if (robust && !numbers.empty()) {
                out_.AddFit(row.index, FitVariant::Robust, numbers.back());
            } else if (!robust && !numbers.empty()) {
                out_.AddFit(row.index, FitVariant::Standard, numbers.front());
                if (numbers.size() > 1) {
                    out_.AddFit(row.index, FitVariant::Scaled, numbers[1]);
                }
            }
            return;
        }
    }

    // Before 0.6-5 the interval stands on one line: its two ends, and for a
    // robust test the scaled column's two after them.
    static constexpr std::string_view kOneLineInterval = "90 Percent Confidence Interval";
    void TakeOneLineInterval(const OutputLine& line) {
        const std::vector<PrintedNumber> numbers = NumbersAfter(line, kOneLineInterval);
        if (numbers.size() != 2 && numbers.size() != 4) {
            return;
        }
        out_.AddFit("rmsea_ci_low", FitVariant::Standard, numbers[0]);
        out_.AddFit("rmsea_ci_high", FitVariant::Standard, numbers[1]);
        if (numbers.size() == 4) {
            out_.AddFit("rmsea_ci_low", FitVariant::Scaled, numbers[2]);
            out_.AddFit("rmsea_ci_high", FitVariant::Scaled, numbers[3]);
        }
    }

    // The blocks' headings as each version prints them, compared in lower
    // case ("User model versus baseline model:" before 0.6-5, "Full model
    // versus baseline model:" in 0.5's earliest releases).
    bool TakeFitHeading(std::string_view t) {
        const std::array<std::pair<std::string_view, FitBlock>, 6> headings = {{
            {"user model versus baseline model:", FitBlock::Baseline},
            {"full model versus baseline model:", FitBlock::Baseline},
            {"loglikelihood and information criteria:", FitBlock::Information},
            {"root mean square error of approximation:", FitBlock::Rmsea},
            {"standardized root mean square residual:", FitBlock::Srmr},
            {"parameter estimates:", FitBlock::None},
        }};
        if (t.empty() || !t.ends_with(':')) {
            return false;
        }
        const std::string lower = AsciiLower(t);
        for (const auto& [heading, block] : headings) {
            if (lower == heading) {
                fitBlock_ = block;
                robustRmsea_ = false;
                return true;
            }
        }
        return false;
    }

    // A group's line: its label (whatever it is: a name, or a number such as
    // 1) and its count or counts (the observations used, and before
    // deletion their total), the size being the first count.
    void TakeGroupSize(const OutputLine& line, std::string_view t) {
        const std::vector<std::string_view> words = Words(t);
        std::size_t counts = 0;
        while (counts < words.size() && IsPrintedNumber(words[words.size() - 1 - counts])) {
            ++counts;
        }
        if (counts >= groupCounts_ && words.size() > groupCounts_) {
            const std::size_t label = words.size() - groupCounts_;
            const std::size_t labelEnd = static_cast<std::size_t>(
                words[label - 1].data() + words[label - 1].size() - t.data());
            out_.groups.push_back({std::string(t.substr(0, labelEnd)),
                                   PrintedNumber{std::string(words[label]), line.number}});
            return;
        }
        inGroups_ = false;
        if (!words.empty()) {
            Take(line);
        }
    }

    // A group's count of missing-data patterns, after lavaan's "Number of
    // missing patterns per group:"; the block ends at a line that is none.
    void TakeGroupPatterns(const OutputLine& line, std::string_view t) {
        const std::vector<std::string_view> words = Words(t);
        if (words.size() >= 2 && IsPrintedNumber(words.back())) {
            TakeMissingPatterns(out_, LastNumber(line));
            return;
        }
        inPatterns_ = false;
        if (!words.empty()) {
            Take(line);
        }
    }

    ModelOutput& out_;
    bool inGroups_ = false;
    bool inPatterns_ = false;
    std::size_t groupCounts_ = 1;
    bool testOpen_ = false;
    std::size_t testLine_ = 0;
    bool testDone_ = false;
    bool statisticRead_ = false;
    bool pValueRead_ = false;
    std::optional<PrintedText> notComputed_; // a statistic printed as NA
    FitBlock fitBlock_ = FitBlock::None;
    bool robustRmsea_ = false; // the rows after "Robust RMSEA"
    bool correctionWhole_ = false;
    bool logLikelihoodOpen_ = false;
    std::string meanVariance_;
    std::optional<std::size_t> orphan_; // a statistic's line outside its heading
    std::optional<PrintedText> damaged_;
    std::string disagreement_; // two printings of a number that disagree
    std::size_t groupHeadings_ = 0;
    std::optional<std::size_t> groupTests_;    // the groups' own statistics read so far
    std::optional<std::size_t> equalityLabel_; // an estimate's "(.p2.)"
};

// "lavaan 0.6.14 ended normally ..." -> "0.6.14"; "lavaan (0.5-23.1097)
// converged ..." -> "0.5-23.1097".
std::string VersionOf(std::string_view header) {
    const std::vector<std::string_view> words = Words(header);
    if (words.size() < 2) {
        return {};
    }
    std::string_view version = words[1];
    if (version.starts_with('(') && version.ends_with(')')) {
        version = version.substr(1, version.size() - 2);
    }
    return std::string(version);
}

// Lines of an R warning quoted as one (at most this many).
constexpr std::size_t kWarningLines = 12;

// The first line of R's warning: "Warning message:", "Warning messages:",
// "Warning in f(x) :" and R's immediate "Warning:".
bool IsWarningStart(std::string_view t) {
    return t.starts_with("Warning message") || t.starts_with("Warning in ") ||
           t.starts_with("Warning:");
}

// A warning about the fit: it names one of lavaan's functions or its own
// word, or a matrix that is not positive definite.
bool IsAboutTheFit(const std::string& words) {
    const std::string lower = AsciiLower(words);
    return lower.find("lav") != std::string::npos ||
           lower.find("positive definite") != std::string::npos;
}

} // namespace

std::vector<LavaanWarning> LavaanWarnings(std::span<const OutputLine> lines) {
    std::vector<LavaanWarning> warnings;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = TrimBlanks(lines[i].text);
        if (!IsWarningStart(t)) {
            if (t.find("positive definite") != std::string_view::npos && !OutsideTheOutput(t)) {
                warnings.push_back(
                    {i, "line " + std::to_string(lines[i].number) + ": " + QuotedWords(t)});
            }
            continue;
        }
        std::string words(t);
        std::size_t end = i + 1;
        for (; end < lines.size() && end - i < kWarningLines; ++end) {
            const std::string_view next = TrimBlanks(lines[end].text);
            if (next.empty() || OutsideTheOutput(lines[end].text) || IsWarningStart(next) ||
                IsLavaanHeader(next)) {
                break;
            }
            words += ' ';
            words += next;
        }
        if (IsAboutTheFit(words)) {
            warnings.push_back(
                {i, "line " + std::to_string(lines[i].number) + ": " + QuotedWords(words)});
        }
        i = end - 1;
    }
    return warnings;
}

bool IsLavaanHeader(std::string_view line) {
    const std::string_view t = TrimBlanks(line);
    if (!t.starts_with("lavaan ")) {
        return false;
    }
    return t.find(" ended normally") != std::string_view::npos ||
           t.find(" converged normally") != std::string_view::npos ||
           t.find(" did NOT ") != std::string_view::npos;
}

std::size_t LavaanHeaderWithin(std::string_view line) {
    // A header that ends the line as lavaan prints it, so that prose
    // naming the program goes on unsplit.
    for (std::size_t at = line.find("lavaan ", 1); at != std::string_view::npos;
         at = line.find("lavaan ", at + 1)) {
        const std::string_view rest = TrimBlanks(line.substr(at));
        if (IsLavaanHeader(rest) &&
            (rest.ends_with(" iterations") || rest.ends_with(" iteration"))) {
            return at;
        }
    }
    return std::string_view::npos;
}

ModelOutput ReadLavaanOutput(std::span<const OutputLine> lines) {
    ModelOutput out;
    out.program = "lavaan";
    out.version = VersionOf(TrimBlanks(lines.front().text));
    out.firstLine = lines.front().number;
    const std::string_view header = TrimBlanks(lines.front().text);
    out.endedNormally = header.find(" did NOT ") == std::string_view::npos;
    if (!out.endedNormally) {
        out.refusal = Refusal("the estimation did not end normally (line " +
                              std::to_string(out.firstLine) + "): " + QuotedWords(header));
    }
    LavaanReader reader(out);
    for (const OutputLine& line : lines.subspan(1)) {
        reader.Take(line);
    }
    reader.Finish();
    return out;
}

} // namespace torquel
