#include "outputs/OutputReaders.h"

#include "runtime/Characters.h"
#include "text/Blanks.h"

#include <algorithm>
#include <array>

namespace torquel {

namespace {

// The part of the output a line belongs to, where that decides its meaning.
enum class Block {
    None,
    Observations,
    DataFile,
    Loglikelihood,
    ChiSquare,
    Difference,
    Information,
    Rmsea,
    CfiTli,
    Srmr
};

// The headings of the fit indices' blocks in MODEL FIT INFORMATION.
constexpr std::array<std::pair<std::string_view, Block>, 4> kFitHeadings = {{
    {"Information Criteria", Block::Information},
    {"RMSEA (Root Mean Square Error Of Approximation)", Block::Rmsea},
    {"CFI/TLI", Block::CfiTli},
    {"SRMR (Standardized Root Mean Square Residual)", Block::Srmr},
}};

// Estimators whose chi squares take this test, those whose chi square is the
// ordinary ML one (MLF: ML with first-order standard errors), and those whose
// difference test only the program's own DIFFTEST run can give.
constexpr std::array<std::string_view, 3> kScaledEstimators = {"MLR", "MLM", "WLSM"};
constexpr std::array<std::string_view, 2> kOrdinaryEstimators = {"ML", "MLF"};
// Refused unless the output itself prints the difference test, so Finish has to store that test
// before it looks at the estimator.
constexpr std::array<std::string_view, 3> kDifftestEstimators = {"MLMV", "WLSMV", "ULSMV"};

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), word) != names.end();
}

// Lines of a paragraph the program wrote, quoted as one (at most this many),
// and how far before the line that marks it a paragraph may begin and still
// be quoted from its first line.
constexpr std::size_t kParagraphLines = 10;
// The most lines an input statement is joined over.
constexpr std::size_t kStatementLines = 20;
constexpr std::size_t kLeadLines = 4;

// The program's own words about a run, kept whole: its first line and the
// lines after it up to a blank one.
struct Paragraph {
    std::size_t line = 0;
    std::string words;
    std::size_t lines = 0;
    bool failure = false;
    bool error = false; // an error in the input (*** ERROR)

    void Add(std::string_view trimmed) {
        words += words.empty() ? "" : " ";
        words += trimmed;
        ++lines;
    }
};

// What marks a paragraph as the program's word on the run: its failure, or
// a warning about the solution.
enum class Mark { None, Failure, Error, Warning };

Mark MarkOf(std::string_view trimmed) {
    if (trimmed.starts_with("THE MODEL ESTIMATION DID NOT TERMINATE NORMALLY")) {
        return Mark::Failure;
    }
    if (trimmed.starts_with("*** ERROR")) {
        return Mark::Error; // the input's error, on which the program stopped
    }
    for (const std::string_view words :
         {"NOT REPLICATED", "NOT POSITIVE DEFINITE", "NON-POSITIVE DEFINITE"}) {
        if (trimmed.find(words) != std::string_view::npos) {
            return Mark::Warning;
        }
    }
    return Mark::None;
}

// A mixture's latent classes as the input's CLASSES statement names them,
// blanks dropped and in lower case ("CLASSES = cg (2) c(3);" -> "cg(2) c(3)"
// becomes "cg(2)c(3)"); none where the line is no such statement.
std::optional<std::string> ClassesOf(std::string_view trimmed) {
    std::string line = AsciiLower(trimmed.substr(0, trimmed.find('!')));
    if (!line.starts_with("classes")) {
        return std::nullopt;
    }
    line.erase(0, std::string_view("classes").size());
    std::string classes;
    for (const char c : line.substr(0, line.find(';'))) {
        if (!IsBlank(c) && c != '=') {
            classes += c;
        }
    }
    for (const std::string_view verb : {"are", "is"}) {
        if (classes.starts_with(verb) && classes.size() > verb.size() &&
            classes[verb.size()] != '(') {
            classes.erase(0, verb.size());
        }
    }
    return classes.find('(') == std::string::npos ? std::nullopt : std::optional(classes);
}

class MplusReader {
public:
    explicit MplusReader(ModelOutput& out) : out_(out) {}

    void Take(const OutputLine& line) {
        const std::string_view text = line.text;
        const std::string_view trimmed = TrimBlanks(text);
        const bool atStart = !text.empty() && !IsBlank(text.front());
        if (atStart) {
            block_ = Block::None;
        }
        TakeParagraph(line, trimmed);
        if (inInput_) {
            TakeInput(line, trimmed);
        }
        if (!inInput_ && StartsWithWord(trimmed, "Number of missing data patterns")) {
            TakeMissingPatterns(out_, LastNumber(line)); // each group's under SUMMARY OF DATA
        }
        if (block_ == Block::Observations) {
            TakeGroupSize(line, trimmed);
        } else if (block_ == Block::DataFile && !trimmed.empty()) {
            TakeDataFile(line, trimmed);
        } else if (atStart) {
            TakeSummary(line, text);
            TakeFitHeading(line, trimmed);
        } else if (inFit_ || block_ == Block::Difference) {
            TakeFitValue(line, trimmed);
        }
    }

    // The next line does not follow the last one in the file (the parts
    // of an invariance run's model): no paragraph goes on across.
    void Break() {
        EndParagraph();
        run_ = nullptr, runLength_ = 0;
    }

    // What is known only at the end: which statistic the value is, and
    // whether any test can use the output.
    void Finish() {
        EndParagraph();
        if (chiValue_) {
            (chiStarred_ ? out_.scaledChiSquare : out_.chiSquare) = chiValue_;
        }
        if (difference_.value && difference_.df) {
            out_.differenceTest =
                ProgramDifferenceTest{*difference_.value, *difference_.df,
                                      difference_.p.value_or(PrintedNumber{}), "DIFFTEST"};
        }
        if (!out_.refusal) {
            out_.refusal = RefusalOfRun();
            // a second run's heading, or the fit section cut off
            out_.damaged = out_.refusal && (secondRun_ || (fitSeen_ && !fitEnded_));
        }
        if (!out_.refusal) {
            out_.refusal = RefusalOfEstimator();
        }
        const std::string estimator = out_.estimator ? out_.estimator->text : "";
        out_.family.estimator = estimator;
        // CFI, TLI and RMSEA come from the model's chi square, the scaled one
        // under a scaled or a mean-and-variance adjusted estimator; SRMR, AIC
        // and BIC from no chi square.
        if (IsOneOf(estimator, kScaledEstimators) || IsOneOf(estimator, kDifftestEstimators)) {
            for (FitIndex& fit : out_.fit) {
                const bool fromChiSquare =
                    fit.index == "cfi" || fit.index == "tli" || fit.index.starts_with("rmsea");
                fit.variant = fromChiSquare ? FitVariant::Scaled : FitVariant::Standard;
            }
        }
        // A model of an invariance run is tested by the run's own
        // comparisons, the least constrained one as the other model of each.
        const bool programTest =
            out_.differenceTest || (IsOneOf(estimator, kDifftestEstimators) && out_.runModel);
        out_.test = programTest                               ? OutputTest::ProgramDifference
                    : IsOneOf(estimator, kOrdinaryEstimators) ? OutputTest::Ordinary
                                                              : OutputTest::Scaled;
    }

private:
    // The paragraphs a run is judged by: its failure, in the program's words,
    // and its warnings about the solution, each quoted from its first line.
    void TakeParagraph(const OutputLine& line, std::string_view trimmed) {
        if (trimmed.empty()) {
            EndParagraph();
            run_ = nullptr, runLength_ = 0;
            return;
        }
        if (run_ == nullptr) {
            run_ = &line;
        }
        ++runLength_;
        if (open_) {
            if (open_->lines < kParagraphLines) {
                open_->Add(trimmed);
            }
            return;
        }
        if (trimmed == "THE MODEL ESTIMATION TERMINATED NORMALLY") {
            out_.endedNormally = true;
        } else if (trimmed.starts_with("RANDOM STARTS RESULTS RANKED FROM THE BEST TO THE WORST")) {
            randomStarts_ = true;
        }
        const Mark mark = MarkOf(trimmed);
        if (mark == Mark::None) {
            return;
        }
        // The paragraph from its first line, where that is near; the lines
        // are the span's, one after another.
        const OutputLine* first = mark == Mark::Error            ? &line
                                  : runLength_ <= kLeadLines + 1 ? run_
                                                                 : &line;
        open_ = Paragraph{first->number, {}, 0, mark == Mark::Failure, mark == Mark::Error};
        for (const OutputLine* l = first; l != &line + 1; ++l) {
            open_->Add(TrimBlanks(l->text));
        }
    }

    void EndParagraph() {
        if (!open_) {
            return;
        }
        if (open_->error) {
            if (!error_) {
                error_ = open_;
            }
        } else if (!open_->failure) {
            out_.warnings.push_back("line " + std::to_string(open_->line) + ": " +
                                    QuotedWords(open_->words));
        } else if (!failure_) {
            failure_ = open_;
        }
        open_.reset();
    }

    // The input as the output echoes it: a mixture's classes, a Monte Carlo
    // study.
    void TakeInput(const OutputLine& line, std::string_view trimmed) {
        // The input ends where the program says so, or at the next section.
        if (trimmed == "INPUT READING TERMINATED NORMALLY" ||
            (IsMplusSectionHeading(line.text) && trimmed != "INPUT INSTRUCTIONS")) {
            inInput_ = false;
            statement_.clear();
        } else if (const auto classes = ClassesOf(Statement(trimmed, line.number));
                   classes && !out_.latentClasses) {
            out_.latentClasses = PrintedText{*classes, statementLine_};
            out_.classTests = "the program's TECH11 (the Lo-Mendell-Rubin test) or TECH14 (the "
                              "bootstrapped likelihood ratio test)";
        } else if (AsciiLower(trimmed).starts_with("montecarlo:") && !monteCarlo_) {
            monteCarlo_ = PrintedText{"MONTECARLO:", line.number};
        }
    }

    // The input's CLASSES statement whole: Mplus statements end at their
    // semicolon, whatever their lines ("CLASSES = c1(" / "2" / ");"), each
    // line's comment (after '!') cut first; statementLine_ is its first
    // line. The line itself where no statement is open.
    std::string Statement(std::string_view trimmed, std::size_t number) {
        const std::string_view uncommented = trimmed.substr(0, trimmed.find('!'));
        if (!statement_.empty()) {
            statement_ += ' ';
            statement_ += uncommented;
            if (uncommented.find(';') == std::string_view::npos &&
                ++statementLines_ < kStatementLines) {
                return {};
            }
            std::string whole = std::move(statement_);
            statement_.clear();
            // A statement that no semicolon ended within its lines is none.
            return whole.find(';') == std::string::npos ? std::string() : whole;
        }
        const std::string lower = AsciiLower(uncommented);
        if (lower.starts_with("classes") && lower.find_first_of("=(") != std::string::npos &&
            uncommented.find(';') == std::string_view::npos) {
            statement_ = std::string(uncommented);
            statementLines_ = 1;
            statementLine_ = number;
            return {};
        }
        statementLine_ = number;
        return std::string(uncommented);
    }

    // Reads the indented list under a 'Number of observations' line that bears no number itself.
    // 'Group G1 200' splits into three words, giving the name 'G1' and the size 200; 'Group 200'
    // has no word between the two and gives an empty name.
    void TakeGroupSize(const OutputLine& line, std::string_view trimmed) {
        if (trimmed.empty()) {
            block_ = Block::None;
        } else if (trimmed.starts_with("Total sample size")) {
            out_.observations = LastNumber(line);
        } else if (trimmed.starts_with("Group ")) {
            if (auto size = LastNumber(line)) {
                const std::vector<std::string_view> words = Words(trimmed);
                out_.groups.push_back({std::string(words.size() > 2 ? words[1] : ""), *size});
            }
        }
    }

    // The data file, or for imputed data sets the file that lists them.
    void TakeDataFile(const OutputLine& line, std::string_view trimmed) {
        // The block stays open after this line, so the next indented line with text is still taken
        // as the data file. The mark left in imputed_ later makes RefusalOfRun refuse the output.
        if (trimmed == "Multiple data files from") {
            imputed_ = PrintedText{std::string(trimmed), line.number};
            return;
        }
        out_.dataFile = PrintedText{std::string(trimmed), line.number};
        block_ = Block::None;
    }

    void TakeSummary(const OutputLine& line, std::string_view text) {
        if (StartsWithWord(text, "Number of groups")) {
            out_.groupCount = LastNumber(line);
        } else if (StartsWithWord(text, "Number of observations")) {
            out_.observations = LastNumber(line);
            block_ = out_.observations ? Block::None : Block::Observations;
        } else if (StartsWithWord(text, "Average number of observations")) {
            // Over imputed data sets: a number, or in groups a block as below.
            out_.observations = LastNumber(line);
            block_ = out_.observations ? Block::None : Block::Observations;
            imputed_ = PrintedText{"Average number of observations", line.number};
        } else if (StartsWithWord(text, "Estimator") && Words(text).size() == 2) {
            out_.estimator = PrintedText{std::string(Words(text)[1]), line.number};
        } else if (text.starts_with("Input data file(s)")) {
            block_ = Block::DataFile;
        } else if (StartsWithWord(text, "Number of replications") && !replications_) {
            replications_ = PrintedText{"Number of replications", line.number};
        } else if (text == "INPUT INSTRUCTIONS" || text == "SUMMARY OF ANALYSIS") {
            inInput_ = inInput_ || text == "INPUT INSTRUCTIONS";
            // A run prints each once: a second is another run's, whose
            // header was lost (two outputs joined, a header cut away).
            int& seen = text == "INPUT INSTRUCTIONS" ? inputHeadings_ : summaryHeadings_;
            if (++seen == 2 && !secondRun_) {
                secondRun_ = PrintedText{std::string(text), line.number};
            }
        }
    }

    void TakeFitHeading(const OutputLine& line, std::string_view trimmed) {
        // A model of an invariance run has its fit in its own section; the
        // plain heading that Mplus 8 prints before the run's tests heads
        // none of its numbers.
        const bool fitHeading = out_.runModel ? RunModelOfHeading(trimmed).has_value()
                                              : trimmed == "MODEL FIT INFORMATION";
        if (fitHeading && !fitSeen_) {
            inFit_ = fitSeen_ = true;
            fitLine_ = line.number;
        } else if (trimmed == "Chi-Square Test for Difference Testing") {
            block_ = Block::Difference;
        } else if (!inFit_) {
            return;
        } else if (IsMplusSectionHeading(trimmed)) {
            inFit_ = false;
            fitEnded_ = true;
        } else if (StartsWithWord(trimmed, "Number of Free Parameters")) {
            out_.freeParameters = LastNumber(line);
        } else if (trimmed == "Loglikelihood") {
            block_ = Block::Loglikelihood;
        } else if (trimmed == "Chi-Square Test of Model Fit") {
            block_ = Block::ChiSquare;
        } else {
            for (const auto& [heading, block] : kFitHeadings) {
                if (trimmed == heading) {
                    block_ = block;
                }
            }
        }
    }

    void TakeFitValue(const OutputLine& line, std::string_view trimmed) {
        switch (block_) {
        case Block::Loglikelihood:
            Keep(trimmed, "H0 Value", line, out_.logLikelihood);
            Keep(trimmed, "H0 Scaling Correction Factor", line, out_.logLikelihoodFactor);
            break;
        case Block::ChiSquare:
            if (StartsWithWord(trimmed, "Value") && !chiValue_) {
                chiValue_ = LastNumber(line);
                chiStarred_ = !trimmed.empty() && trimmed.back() == '*';
            }
            Keep(trimmed, "Degrees of Freedom", line, out_.df);
            Keep(trimmed, "Scaling Correction Factor", line, out_.scalingFactor);
            break;
        case Block::Difference:
            Keep(trimmed, "Value", line, difference_.value);
            Keep(trimmed, "Degrees of Freedom", line, difference_.df);
            Keep(trimmed, "P-Value", line, difference_.p);
            break;
        case Block::Information:
        case Block::Rmsea:
        case Block::CfiTli:
        case Block::Srmr:
            TakeFitIndex(line, trimmed);
            break;
        default:
            break;
        }
    }

    // The fit indices, from the statistic the estimator tests: Finish says
    // which (scaled under MLR, MLM and WLSM). The interval's two ends stand
    // on one line.
    void TakeFitIndex(const OutputLine& line, std::string_view trimmed) {
        const auto add = [&](std::string_view index, const std::optional<PrintedNumber>& number) {
            out_.AddFit(index, FitVariant::Standard, number);
        };
        if (block_ == Block::Information && StartsWithWord(trimmed, "Akaike (AIC)")) {
            add("aic", LastNumber(line));
        } else if (block_ == Block::Information && StartsWithWord(trimmed, "Bayesian (BIC)")) {
            add("bic", LastNumber(line));
        } else if (block_ == Block::Rmsea && StartsWithWord(trimmed, "Estimate")) {
            add("rmsea", LastNumber(line));
        } else if (block_ == Block::Rmsea && StartsWithWord(trimmed, "90 Percent C.I.")) {
            const std::vector<std::string_view> words = Words(trimmed);
            if (words.size() >= 5 && IsPrintedNumber(words[3]) && IsPrintedNumber(words[4])) {
                add("rmsea_ci_low", PrintedNumber{std::string(words[3]), line.number});
                add("rmsea_ci_high", PrintedNumber{std::string(words[4]), line.number});
            }
        } else if (block_ == Block::Rmsea && StartsWithWord(trimmed, "Probability RMSEA <= .05")) {
            add("rmsea_pclose", LastNumber(line));
        } else if (block_ == Block::CfiTli && StartsWithWord(trimmed, "CFI")) {
            add("cfi", LastNumber(line));
        } else if (block_ == Block::CfiTli && StartsWithWord(trimmed, "TLI")) {
            add("tli", LastNumber(line));
        } else if (block_ == Block::Srmr && StartsWithWord(trimmed, "Value")) {
            add("srmr", LastNumber(line));
        }
    }

    // Fills a field from the first line that starts with the key and bears a number; later ones
    // leave it alone. The key is matched at the line's start, so 'H0 Scaling Correction Factor'
    // does not answer to 'Scaling Correction Factor'.
    static void Keep(std::string_view trimmed, std::string_view key, const OutputLine& line,
                     std::optional<PrintedNumber>& into) {
        if (!into && StartsWithWord(trimmed, key)) {
            into = LastNumber(line);
        }
    }

    // Whether the run gives a model at all: its failure in its own words,
    // imputed data sets, a fit section missing or cut off.
    std::optional<Refusal> RefusalOfRun() const {
        if (secondRun_) {
            return Refusal("the output holds a second run's " + secondRun_->text + " (line " +
                           std::to_string(secondRun_->line) +
                           ") without an 'Mplus VERSION' header of its own: two outputs joined, "
                           "or a header lost; give each output whole");
        }
        if (failure_) {
            return Refusal("the model estimation did not end normally (line " +
                           std::to_string(failure_->line) + "): " + QuotedWords(failure_->words));
        }
        if (imputed_) {
            return Refusal("the output combines the analyses of several imputed data sets (" +
                           QuotedWords(imputed_->text) + ", line " +
                           std::to_string(imputed_->line) +
                           "): its chi square is averaged over them, which no difference test "
                           "of this kind can take");
        }
        if (const auto study = MonteCarloStudy()) {
            return Refusal("the output is the summary of a Monte Carlo study over replications (" +
                           QuotedWords(study->text) + ", line " + std::to_string(study->line) +
                           "): its chi square is a mean over the replications' models, not one "
                           "model's test, so no difference test can take it");
        }
        if (!fitSeen_ && error_) {
            return Refusal("the program stopped on an error in its input (line " +
                           std::to_string(error_->line) + "): " + QuotedWords(error_->words));
        }
        if (!fitSeen_) {
            return Refusal("the output holds no MODEL FIT INFORMATION (the estimation failed, "
                           "or the output is cut off)");
        }
        if (!fitEnded_) {
            return Refusal("the output is cut off inside its MODEL FIT INFORMATION (it begins "
                           "at line " +
                           std::to_string(fitLine_) + " and does not end)");
        }
        if (!out_.endedNormally && !randomStarts_) {
            return Refusal("the output does not say 'THE MODEL ESTIMATION TERMINATED NORMALLY' "
                           "(the estimation failed, or the output is cut off)");
        }
        return std::nullopt;
    }

    // A Monte Carlo study: its input's MONTECARLO command, or its summary's
    // replications (an analysis of imputed data sets counts them too, and is
    // said to be one before this is asked).
    std::optional<PrintedText> MonteCarloStudy() const {
        return monteCarlo_ ? monteCarlo_ : replications_;
    }

    std::optional<Refusal> RefusalOfEstimator() const {
        if (!out_.estimator) {
            return Refusal("the output names no estimator (no 'Estimator' line in its summary)");
        }
        const std::string& name = out_.estimator->text;
        if (IsOneOf(name, kDifftestEstimators) && !out_.differenceTest && !out_.runModel) {
            return Refusal("estimator " + name +
                           ": its difference test needs the program's own DIFFTEST run (no "
                           "formula from the printed chi squares is valid); run the more "
                           "constrained model with DIFFTEST");
        }
        if (!IsOneOf(name, kScaledEstimators) && !IsOneOf(name, kOrdinaryEstimators) &&
            !IsOneOf(name, kDifftestEstimators)) {
            return Refusal("estimator " + name +
                           ": Torquel tests MLR, MLM and WLSM outputs (and ML and MLF with the "
                           "ordinary difference test)");
        }
        return std::nullopt;
    }

    struct Difference {
        std::optional<PrintedNumber> value, df, p;
    };
    ModelOutput& out_;
    Block block_ = Block::None;
    bool inFit_ = false;
    bool fitSeen_ = false;
    bool fitEnded_ = false;
    std::size_t fitLine_ = 0;
    bool randomStarts_ = false;
    std::optional<PrintedText> imputed_;
    std::optional<PrintedNumber> chiValue_;
    bool chiStarred_ = false;
    Difference difference_;
    std::optional<Paragraph> failure_;
    std::optional<Paragraph> error_;  // the first error in the input
    std::optional<Paragraph> open_;   // the marked paragraph being collected
    const OutputLine* run_ = nullptr; // the first line of the paragraph the line is in
    std::size_t runLength_ = 0;
    bool inInput_ = false;
    std::optional<PrintedText> monteCarlo_, replications_;
    int inputHeadings_ = 0, summaryHeadings_ = 0;
    std::string statement_; // a CLASSES statement open over lines
    std::size_t statementLines_ = 0;
    std::size_t statementLine_ = 0;
    std::optional<PrintedText> secondRun_; // a second run's heading
};

} // namespace

bool IsMplusHeader(std::string_view line) {
    return line.starts_with("Mplus VERSION");
}

std::size_t MplusHeaderWithin(std::string_view line) {
    return line.find("Mplus VERSION", 1);
}

bool IsMplusSectionHeading(std::string_view line) {
    if (line.size() < 4 || IsBlank(line.front())) {
        return false;
    }
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || c == ' '; });
}

ModelOutput ReadMplusOutput(std::span<const OutputLine> lines) {
    return ReadMplusRunModel(lines, {}, {}, {});
}

ModelOutput ReadMplusRunModel(std::span<const OutputLine> common,
                              std::span<const OutputLine> section, std::span<const OutputLine> tail,
                              const MplusRunModel& model) {
    ModelOutput out;
    out.program = "Mplus";
    out.version = std::string(After(common.front().text, "Mplus VERSION"));
    out.firstLine = section.empty() ? common.front().number : section.front().number;
    if (!model.name.text.empty()) {
        out.runModel = model.name;
        out.runComparisons = model.comparisons;
        out.runKey = model.run;
    }
    MplusReader reader(out);
    for (const std::span<const OutputLine> part : {common.subspan(1), section, tail}) {
        reader.Break();
        for (const OutputLine& line : part) {
            reader.Take(line);
        }
    }
    reader.Finish();
    return out;
}

} // namespace torquel
