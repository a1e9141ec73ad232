#include "outputs/OutputReaders.h"

#include "outputs/OutputChecks.h"
#include "outputs/PrintedDigits.h"
#include "runtime/Characters.h"
#include "text/Blanks.h"

#include <array>
#include <tuple>

namespace torquel {

namespace {

constexpr std::string_view kResultsHeading = "Structural equation model";
constexpr std::string_view kSatorraBentler = "Satorra-Bentler";

// A word such as "chi2_ms(75)" or "chi2(75)": its name and its df.
struct Statistic {
    std::string_view name;
    std::string_view df;
};

std::optional<Statistic> StatisticOf(std::string_view word) {
    const std::size_t open = word.find('(');
    if (open == std::string_view::npos || !word.ends_with(')')) {
        return std::nullopt;
    }
    const std::string_view df = word.substr(open + 1, word.size() - open - 2);
    if (!IsPrintedNumber(df)) {
        return std::nullopt;
    }
    return Statistic{word.substr(0, open), df};
}

// A count as Stata prints it, thousands separated by commas: 1,255 -> 1255.
std::optional<PrintedNumber> CountAfterEquals(const OutputLine& line, std::string_view key) {
    const std::size_t at = line.text.find(key);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t equals = line.text.find('=', at + key.size());
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    std::string digits;
    for (const char c : TrimBlanks(line.text.substr(equals + 1))) {
        if (IsAsciiDigit(c)) {
            digits += c;
        } else if (c != ',') {
            break;
        }
    }
    return digits.empty() ? std::nullopt : std::optional(PrintedNumber{digits, line.number});
}

// The value after the '=' that follows `key` ("chi2(75)  =    185.75,").
std::optional<PrintedNumber> ValueAfter(const OutputLine& line, std::string_view key) {
    const std::size_t equals = line.text.find('=', line.text.find(key));
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::vector<std::string_view> words = Words(line.text.substr(equals + 1));
    if (words.empty()) {
        return std::nullopt;
    }
    std::string_view value = words.front();
    if (value.ends_with(',')) {
        value.remove_suffix(1);
    }
    return IsPrintedNumber(value) ? std::optional(PrintedNumber{std::string(value), line.number})
                                  : std::nullopt;
}

class StataReader {
public:
    explicit StataReader(ModelOutput& out) : out_(out) {}

    void Take(const OutputLine& line) {
        const std::string_view t = TrimBlanks(line.text);
        if (t.starts_with(kResultsHeading)) {
            results_ = true;
            out_.observations = CountAfterEquals(line, "Number of obs");
        } else if (t.find("Number of groups") != std::string_view::npos) {
            out_.groupCount = CountAfterEquals(line, "Number of groups");
        } else if (t.starts_with("Estimation method")) {
            const std::size_t equals = t.find('=');
            if (equals != std::string_view::npos) {
                out_.estimator =
                    PrintedText{std::string(TrimBlanks(t.substr(equals + 1))), line.number};
            }
        } else if (AsciiLower(t).find("convergence not achieved") != std::string::npos &&
                   !out_.refusal) {
            out_.refusal = Refusal("the estimation did not converge (line " +
                                   std::to_string(line.number) + "): " + QuotedWords(t));
        } else if (t.find(" test of model vs. saturated:") != std::string_view::npos &&
                   !t.starts_with("LR test")) {
            footerSeen_ = true; // another estimator's test (ADF's "Discr. test")
        } else if (t.starts_with("LR test of model vs. saturated:")) {
            footerSeen_ = true;
            TakeFooter(line, footerChi_);
        } else if (t.starts_with("Satorra-Bentler scaled test:")) {
            TakeFooter(line, footerScaled_);
            out_.correction = PrintedText{std::string(kSatorraBentler), line.number};
        } else if (t.starts_with("Fit statistic") && t.find('|') != std::string_view::npos) {
            gofTable_ = line.number; // estat gof's table, which a rule of dashes ends
        } else if (gofTable_ && !t.empty() && t.find_first_not_of('-') == std::string_view::npos) {
            gofTable_.reset();
        } else {
            TakeGoodnessOfFit(line, t);
        }
    }

    void Finish() {
        // estat gof's three decimals where printed, else the footer's two.
        const auto pick = [](const std::optional<Read>& gof, const std::optional<Read>& footer) {
            return gof ? gof : footer;
        };
        const std::optional<Read> chi = pick(gofChi_, footerChi_);
        const std::optional<Read> scaled = pick(gofScaled_, footerScaled_);
        const bool refusedBefore = out_.refusal.has_value();
        if (!out_.refusal && gofTable_) {
            out_.refusal = Refusal("the output is cut off inside estat gof's table (it begins at "
                                   "line " +
                                   std::to_string(*gofTable_) + " and does not end)");
        }
        if (!out_.refusal && misplaced_) {
            out_.refusal = Refusal("estat gof's table (line " + std::to_string(*misplaced_) +
                                   ") stands before the footer of sem's results ('... test of "
                                   "model vs. saturated'): a block of the log is out of place");
        }
        if (!out_.refusal) {
            out_.refusal = RefusalOfTwoPrintings(footerChi_, gofChi_, "the model's chi square");
        }
        if (!out_.refusal) {
            out_.refusal =
                RefusalOfTwoPrintings(footerScaled_, gofScaled_, "the model's scaled chi square");
        }
        out_.damaged = !refusedBefore && out_.refusal.has_value(); // a block cut or out of place
        if (chi) {
            out_.chiSquare = chi->value;
            out_.df = chi->df;
        }
        if (scaled) {
            out_.scaledChiSquare = scaled->value;
        }
        out_.family.estimator = out_.estimator ? out_.estimator->text : "";
        // sem's one scaled test, whether its footer or estat gof printed it.
        out_.family.robust = scaled ? std::string(kSatorraBentler) : "";
        out_.test = scaled ? OutputTest::Scaled : OutputTest::Ordinary;
        out_.endedNormally = results_ && !out_.refusal;
        if (!out_.refusal) {
            out_.refusal = RefusalOfRun(chi.has_value(), scaled.has_value());
        }
    }

private:
    struct Read {
        PrintedNumber value;
        PrintedNumber df;
    };

    // "LR test of model vs. saturated: chi2(75)  =    185.75, Prob > chi2 = 0.0000"
    static void TakeFooter(const OutputLine& line, std::optional<Read>& into) {
        for (const std::string_view word : Words(line.text)) {
            if (const auto statistic = StatisticOf(word); statistic && statistic->name == "chi2") {
                if (const auto value = ValueAfter(line, word)) {
                    into = Read{*value, PrintedNumber{std::string(statistic->df), line.number}};
                }
                return;
            }
        }
    }

    // estat gof's fit indices: "RMSEA |      0.034", "90% CI, lower bound |",
    // "CFI_SB |" (the Satorra-Bentler variants, from the scaled chi square).
    void TakeFitIndex(const OutputLine& line, std::string_view t) {
        constexpr std::array<std::tuple<std::string_view, std::string_view, FitVariant>, 12> kRows =
            {{{"RMSEA", "rmsea", FitVariant::Standard},
              {"90% CI, lower bound", "rmsea_ci_low", FitVariant::Standard},
              {"upper bound", "rmsea_ci_high", FitVariant::Standard},
              {"pclose", "rmsea_pclose", FitVariant::Standard},
              {"RMSEA_SB", "rmsea", FitVariant::Scaled},
              {"AIC", "aic", FitVariant::Standard},
              {"BIC", "bic", FitVariant::Standard},
              {"CFI", "cfi", FitVariant::Standard},
              {"TLI", "tli", FitVariant::Standard},
              {"CFI_SB", "cfi", FitVariant::Scaled},
              {"TLI_SB", "tli", FitVariant::Scaled},
              {"SRMR", "srmr", FitVariant::Standard}}};
        const std::size_t bar = t.find('|');
        if (bar == std::string_view::npos) {
            return;
        }
        const std::string_view label = TrimBlanks(t.substr(0, bar));
        const std::vector<std::string_view> after = Words(t.substr(bar + 1));
        if (after.empty() || !IsPrintedNumber(after.front())) {
            return;
        }
        for (const auto& [name, index, variant] : kRows) {
            if (label == name) {
                out_.AddFit(index, variant, PrintedNumber{std::string(after.front()), line.number});
            }
        }
    }

    // estat gof: "chi2_ms(75) |    185.755   model vs. saturated" and
    // "chi2sb_ms(75) |    172.216"; never the baseline's chi2_bs and chi2sb_bs.
    void TakeGoodnessOfFit(const OutputLine& line, std::string_view t) {
        TakeFitIndex(line, t);
        const std::vector<std::string_view> words = Words(t);
        if (words.size() < 3 || words[1] != "|") {
            return;
        }
        const auto statistic = StatisticOf(words[0]);
        if (!statistic || !IsPrintedNumber(words[2])) {
            return;
        }
        const Read read{PrintedNumber{std::string(words[2]), line.number},
                        PrintedNumber{std::string(statistic->df), line.number}};
        if ((statistic->name == "chi2_ms" || statistic->name == "chi2sb_ms") && !footerSeen_ &&
            !misplaced_) {
            // estat gof reports the sem results before it, which end in
            // their footer: a table before any footer came from elsewhere.
            misplaced_ = line.number;
        }
        if (statistic->name == "chi2_ms") {
            gofChi_ = read;
        } else if (statistic->name == "chi2sb_ms") {
            gofScaled_ = read;
        }
    }

    // sem's footer and estat gof print one statistic twice, to two and to
    // three decimals, with its df.
    static std::optional<Refusal> RefusalOfTwoPrintings(const std::optional<Read>& footer,
                                                        const std::optional<Read>& gof,
                                                        const std::string& what) {
        if (!footer || !gof) {
            return std::nullopt;
        }
        if (footer->df.text != gof->df.text) {
            return Refusal(Disagreeing(footer->df, gof->df, "the df of " + what));
        }
        const auto a = IntervalOf(footer->value.text);
        const auto b = IntervalOf(gof->value.text);
        if (a && b && !Meet(*a, *b)) {
            return Refusal(Disagreeing(footer->value, gof->value, what));
        }
        return std::nullopt;
    }

    std::optional<Refusal> RefusalOfRun(bool chi, bool scaled) const {
        if (!results_) {
            return Refusal("the output holds no results of sem (no '" +
                           std::string(kResultsHeading) +
                           "' heading: the estimation failed, or the output is cut off)");
        }
        const std::string method = out_.estimator ? out_.estimator->text : "";
        if (method != "ml") {
            return Refusal("estimation method " + (method.empty() ? "unknown" : method) +
                           ": Torquel tests sem's ML with vce(sbentler), the Satorra-Bentler "
                           "scaled test");
        }
        if (!chi) {
            return Refusal("the output holds no test of the model against the saturated model "
                           "('LR test of model vs. saturated', or estat gof's chi2_ms)");
        }
        if (!scaled) {
            return Refusal("the model was fitted without vce(sbentler): the output holds no "
                           "Satorra-Bentler scaled test; fit it with vce(sbentler)");
        }
        return std::nullopt;
    }

    ModelOutput& out_;
    bool results_ = false;
    std::optional<std::size_t> misplaced_; // an estat gof row before sem's footer
    bool footerSeen_ = false;
    std::optional<std::size_t> gofTable_; // the heading of an estat gof table not yet ended
    std::optional<Read> footerChi_, footerScaled_, gofChi_, gofScaled_;
};

} // namespace

bool IsStataCommand(std::string_view line) {
    const std::string_view t = TrimBlanks(line);
    return t == ". sem" || t.starts_with(". sem ") || t.starts_with(". sem,");
}

bool IsStataResults(std::string_view line) {
    return TrimBlanks(line).starts_with(kResultsHeading);
}

std::size_t StataResultsWithin(std::string_view line) {
    const std::size_t at = line.find(kResultsHeading, 1);
    const bool heading = at != std::string_view::npos &&
                         line.find("Number of obs", at) != std::string_view::npos &&
                         !TrimBlanks(line.substr(0, at)).empty();
    return heading ? at : std::string_view::npos;
}

ModelOutput ReadStataOutput(std::span<const OutputLine> lines) {
    ModelOutput out;
    out.program = "Stata";
    out.firstLine = lines.front().number;
    StataReader reader(out);
    for (const OutputLine& line : lines) {
        reader.Take(line);
    }
    reader.Finish();
    return out;
}

} // namespace torquel
