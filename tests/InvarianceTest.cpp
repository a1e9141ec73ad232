// The invariance table: the changes in the fit indices along a chain and
// their ranges, held against lavaan's own full-precision fit measures; the
// limits' verdicts; the table and the sentence a paper prints; torquel-cli's
// chain with names, references and the table's formats.
#include "cli/CliRun.h"
#include "comparing/Chain.h"
#include "comparing/FitChanges.h"
#include "support/CaseName.h"
#include "support/SemOutputs.h"
#include "tables/GivenOutputs.h"
#include "tables/InvarianceCsv.h"
#include "tables/InvarianceTable.h"
#include "tables/MakePaperTable.h"
#include "tables/PaperFormats.h"
#include "tables/ReadableReport.h"
#include "tables/StepSentences.h"
#include "tables/TableFormats.h"
#include "text/DisplayWidth.h"
#include "text/Numbers.h"
#include "text/Refusal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace torquel {
namespace {

using test::CaseName;
using test::FileText;

// Folder of the lavaan sequences and of the two tables of truth, FIT.tsv and LRT.tsv. Fixture,
// TsvRows and Path build their file names from it: a model's name is its file's name without
// ".txt", and the same name keys the rows of both tables.
const std::filesystem::path kSequences = test::OutputsFolder() / "invariance";

// A model of the fixtures' sequences, read once.
const ModelOutput& Fixture(const std::string& model) {
    // The map must keep its elements in place: tests store the address of the returned output in a
    // Model and then ask for further fixtures. std::map never moves an element on insertion, so
    // those pointers hold until the program ends; a vector here would leave them dangling when it
    // grows.
    static std::map<std::string, ModelOutput> read;
    if (const auto found = read.find(model); found != read.end()) {
        return found->second;
    }
    // A fixture file has to hold exactly one output. The check cannot be an ASSERT, because the
    // function returns a value, so an empty result goes on to at(0), which throws and ends the
    // calling test instead of handing out a bad reference.
    const std::vector<ModelOutput> outputs = ReadOutputs(FileText(kSequences / (model + ".txt")));
    EXPECT_EQ(outputs.size(), 1u) << model;
    return read.emplace(model, outputs.at(0)).first->second;
}

// The rows of a TSV file after its header, each as its fields.
std::vector<std::vector<std::string>> TsvRows(const char* name) {
    // The first line is read and dropped as the header. Fields are cut at tabs alone, without
    // quoting, and getline gives no field for an empty last cell ("a\tb\t" gives two). Callers
    // index the fields directly, so a row needs its full number of filled columns.
    std::istringstream lines(FileText(kSequences / name));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            fields.push_back(cell);
        }
        rows.push_back(fields);
    }
    return rows;
}

// Reads a number that must be there. Text that is no number fails the test and counts as 0, so the
// caller's remaining checks still run and the failure shows the text that was met.
double Number(const std::string& text) {
    const std::optional<double> value = ReadNumber(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(0.0);
}

// lavaan's fitMeasures() at full precision: model, index, variant -> value.
std::map<std::string, double> FullPrecisionFit() {
    // The key joins model, index and variant with spaces, so for SRMR it ends in "srmr standard".
    // The lookups in the sequence test build the same string, and a change of the separator has to
    // be made in both places.
    std::map<std::string, double> fit;
    for (const auto& row : TsvRows("FIT.tsv")) {
        fit[row[0] + " " + row[1] + " " + row[2]] = Number(row[3]);
    }
    return fit;
}

// lavaan prints SRMR, AIC and BIC in its Scaled column too, the same values.
std::string TruthVariant(std::string_view index, FitVariant variant) {
    // These three are looked up as "standard" whichever column the output printed them in; the
    // other indices keep their own variant's name. The lookup uses at(), which throws for a key
    // the map does not hold.
    const bool standardOnly = index == "srmr" || index == "aic" || index == "bic";
    return standardOnly ? "standard" : FitVariantName(variant);
}

// Finds the first entry with this index and variant. The result points into the output's own list,
// so it lives as long as the output, and it is null where the output does not print that pair,
// which the sequence test uses to count what two outputs share.
const FitIndex* PrintedIndex(const ModelOutput& output, std::string_view index,
                             FitVariant variant) {
    for (const FitIndex& f : output.fit) {
        if (f.index == index && f.variant == variant) {
            return &f;
        }
    }
    return nullptr;
}

// Every step of lavTestLRT's: each change equals the difference of the
// printed values, its range holds lavaan's full-precision change, every
// index and variant both print has its change, and the scaled difference's
// range holds lavTestLRT's own statistic.
TEST(FitChanges, OnLavaansSequencesHoldLavaansFullPrecisionChanges) {
    // LRT.tsv gives a step per row: the more constrained model, the less constrained one, the
    // statistic, its degrees of freedom and p, in that order. The paper table's test below reads
    // the same columns by the same positions.
    const std::map<std::string, double> truth = FullPrecisionFit();
    const auto rows = TsvRows("LRT.tsv");
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0] + " against " + row[1]);
        const ModelOutput& more = Fixture(row[0]);
        const ModelOutput& less = Fixture(row[1]);
        const std::vector<FitChange> changes = FitChanges(more, less);
        // Counts the index and variant pairs printed by both outputs, straight from their fit
        // lists and without FitChanges. Comparing the two counts catches a change that is left out
        // as well as one too many.
        std::size_t both = 0;
        for (const FitIndex& f : more.fit) {
            both += PrintedIndex(less, f.index, f.variant) != nullptr;
        }
        EXPECT_EQ(changes.size(), both);
        // A floor for the count above: two outputs read without any fit index would agree on zero
        // changes and leave the loop below with nothing to check.
        EXPECT_GE(changes.size(), 9u);
        for (const FitChange& change : changes) {
            SCOPED_TRACE(std::string(change.index) + " " + FitVariantName(change.variant));
            // The change is worked out again from the two printed texts. Both lookups are
            // dereferenced at once, which rests on a change existing only where both outputs print
            // the index. The tolerance of 1e-9 covers the binary subtraction here; the change
            // itself is decimal text.
            const double printed =
                Number(PrintedIndex(more, change.index, change.variant)->number.text) -
                Number(PrintedIndex(less, change.index, change.variant)->number.text);
            EXPECT_NEAR(Number(change.value), printed, 1e-9);
            const std::string variant = TruthVariant(change.index, change.variant);
            const double exact =
                truth.at(row[0] + " " + std::string(change.index) + " " + variant) -
                truth.at(row[1] + " " + std::string(change.index) + " " + variant);
            // The ends count as inside. The exact change uses digits the outputs do not print, so
            // it may differ from the printed difference, but it must stay within what rounding of
            // the two printed numbers allows.
            EXPECT_LE(Number(change.low), exact);
            EXPECT_GE(Number(change.high), exact);
        }
        // The full comparison is run on the same pair. The row label "2>1" puts the number of the
        // more constrained model first, matching the numbers given to the two models and the order
        // of the arguments.
        const Model a{row[0], "2", {}, &more};
        const Model b{row[1], "1", {}, &less};
        const ComparisonOutcome outcome = Compare(a, b, "2>1", "");
        ASSERT_EQ(outcome.status, ComparisonStatus::Ok) << outcome.message;
        EXPECT_EQ(outcome.df, Number(row[3]));
        // lavTestLRT worked from unrounded fits, so its statistic is held against the range and
        // not against the printed value. The status check above comes first because both bounds
        // are optionals that are dereferenced here.
        EXPECT_LE(*outcome.scaledDifferenceLow, Number(row[2]));
        EXPECT_GE(*outcome.scaledDifferenceHigh, Number(row[2]));
        EXPECT_EQ(outcome.fitChanges.size(), changes.size());
    }
}

// The numbers are texts on purpose: the checks compare strings, so trailing zeros count and
// "0.000" is not the same as "0". A double would lose the number of printed places, on which the
// bounds depend.
struct ExactCase {
    const char* says;
    const char* more;
    const char* less;
    const char* value;
    const char* low;
    const char* high;
};

class ExactChanges : public ::testing::TestWithParam<ExactCase> {};

// A change is the exact decimal difference; its bounds fall on its place
// where both numbers were printed to one place, one place further where not.
TEST_P(ExactChanges, AreDecimalsWithoutRounding) {
    // Two outputs are built with a single index each, so exactly one change can come out and
    // nothing but the two printed texts of the case can influence it.
    const ExactCase& c = GetParam();
    ModelOutput more, less;
    more.AddFit("cfi", FitVariant::Standard, PrintedNumber{c.more, 1});
    less.AddFit("cfi", FitVariant::Standard, PrintedNumber{c.less, 1});
    const std::vector<FitChange> changes = FitChanges(more, less);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].value, c.value);
    EXPECT_EQ(changes[0].low, c.low);
    EXPECT_EQ(changes[0].high, c.high);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ExactChanges,
    ::testing::Values(ExactCase{"two CFIs to three decimals differ within a thousandth either way",
                                "0.920", "0.921", "-0.001", "-0.002", "0.000"},
                      ExactCase{"an equal pair keeps its digits", "0.068", "0.068", "0.000",
                                "-0.001", "0.001"},
                      ExactCase{"numbers printed to different places give the finer place", "0.9",
                                "0.921", "-0.021", "-0.0715", "0.0295"},
                      ExactCase{"information criteria keep their whole part", "7508.647",
                                "7480.587", "28.060", "28.059", "28.061"},
                      ExactCase{"a sign crossing zero is written once", "0.101", "0.1015",
                                "-0.0005", "-0.00105", "0.00005"}),
    CaseName{});

// A change's range, a limit and the verdict expected of the two. The bounds are given directly
// instead of being derived from printed values, so each row can place them exactly on the limit or
// beside it.
struct JudgeCase {
    const char* says;
    const char* index;
    const char* low;
    const char* high;
    const char* limit;
    FitVerdict verdict;
};

class Verdicts : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(Verdicts, FollowTheWholeRange) {
    const JudgeCase& c = GetParam();
    // The change's own value is a fixed "0" in each case. A verdict drawn from the value instead
    // of from the bounds would therefore fail the rows whose range lies away from zero.
    const FitChange change{c.index, FitVariant::Robust, "0", c.low, c.high};
    // The limit is taken from LimitsOf so that it brings the direction in which its index gets
    // worse: down for CFI, up for RMSEA and SRMR. The third setting is the SRMR limit, so an SRMR
    // case receives its limit the way a user's choice arrives.
    const std::vector<FitLimit> limits =
        LimitsOf(StepKind::Loadings, {std::nullopt, std::nullopt, std::string(c.limit), {}});
    const auto limit = std::find_if(limits.begin(), limits.end(),
                                    [&](const FitLimit& l) { return l.index == c.index; });
    ASSERT_NE(limit, limits.end());
    FitLimit used = *limit;
    // For CFI and RMSEA only the limit's number is replaced, and its direction stays as LimitsOf
    // gave it. SRMR already carries the case's number through the settings above.
    if (used.index != "srmr") {
        used.limit = c.limit;
    }
    EXPECT_EQ(Judge(change, used), c.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Verdicts,
    ::testing::Values(JudgeCase{"a CFI drop whose whole range is at or below the limit is past it",
                                "cfi", "-0.040", "-0.010", "-0.010", FitVerdict::Beyond},
                      JudgeCase{"a CFI drop whose range crosses the limit is left open", "cfi",
                                "-0.011", "-0.009", "-0.010", FitVerdict::Open},
                      JudgeCase{"a CFI change whose range lies above the limit is within it", "cfi",
                                "-0.0095", "0.001", "-0.010", FitVerdict::Within},
                      JudgeCase{"an RMSEA rise that starts at the limit is past it", "rmsea",
                                "0.015", "0.017", "0.015", FitVerdict::Beyond},
                      JudgeCase{"an RMSEA rise whose range ends at the limit is left open", "rmsea",
                                "0.013", "0.015", "0.015", FitVerdict::Open},
                      JudgeCase{"an SRMR rise below a set limit is within it", "srmr", "0.003",
                                "0.005", "0.030", FitVerdict::Within}),
    CaseName{});

TEST(FitLimits, FollowTheStepsKindAndTheUsersChoice) {
    struct Row {
        const char* says;
        const char* name;
        StepKind kind;
    };
    // The kind is read from a word anywhere in the name and without regard to case: "fits.metric",
    // "Weak" and "partial-scalar" are all recognised. Residual steps share the Intercepts kind,
    // because the two have the same SRMR limit.
    for (const Row& row :
         {Row{"a metric model constrains loadings", "fits.metric", StepKind::Loadings},
          Row{"weak invariance is of loadings", "Weak", StepKind::Loadings},
          Row{"a partial scalar model constrains intercepts", "partial-scalar",
              StepKind::Intercepts},
          Row{"strict invariance is of residuals", "fit.residuals", StepKind::Intercepts},
          Row{"a name that says neither is unknown", "model 3", StepKind::Unknown}}) {
        EXPECT_EQ(StepKindOf(row.name), row.kind) << row.says;
    }
    // Joins the SRMR limit and its source into one string for comparing. "none" means that
    // LimitsOf returned no entry for SRMR at all, not an entry with an empty limit.
    const auto srmr = [](StepKind kind, const FitLimits& set) -> std::string {
        for (const FitLimit& limit : LimitsOf(kind, set)) {
            if (limit.index == "srmr") {
                return limit.limit + " " + limit.source;
            }
        }
        return "none";
    };
    EXPECT_EQ(srmr(StepKind::Loadings, {}), "0.030 Chen, 2007, p. 501");
    // Chen gives .010 for intercepts and residuals (2007, p. 501).
    EXPECT_EQ(srmr(StepKind::Intercepts, {}), "0.010 Chen, 2007, p. 501");
    // A step of unknown kind has no SRMR limit of its own, since the published ones differ by
    // kind. A limit the user sets applies to such a step too, keeps the digits it was given
    // ("0.02", not "0.020") and is credited to the user instead of to a paper.
    EXPECT_EQ(srmr(StepKind::Unknown, {}), "none");
    EXPECT_EQ(srmr(StepKind::Unknown, {std::nullopt, std::nullopt, "0.02", {}}),
              "0.02 the limit set");
    // The whole option must be a number: ".01" with an "x" after it is refused, not read up to the
    // x. Blanks around a number are dropped, and its text is otherwise kept as typed, without a
    // zero added before the point.
    EXPECT_THROW(FitLimitOption("--cfi-limit", "-.01x"), Refusal);
    EXPECT_EQ(FitLimitOption("--cfi-limit", " -.02 "), "-.02");
}

TEST(ApaNumbers, DropTheLeadingZeroAndKeepOnlyDecidedDigits) {
    EXPECT_EQ(WithoutLeadingZero("-0.013"), "-.013");
    EXPECT_EQ(WithoutLeadingZero("0.004"), ".004");
    // Only a whole part of zero is dropped; the final zero of "28.060" stays, since it is a
    // printed digit.
    EXPECT_EQ(WithoutLeadingZero("28.060"), "28.060");
    // The arguments are p, its lowest and its highest possible value, and the text shows only what
    // both ends agree on. 0.3626 and 0.3628 both round to .363. 0.0494 and 0.0508 give .049 and
    // .051 at three places but .05 at two, so two are shown. 0.0009 and 0.019 do not agree at two
    // places either, so the range is printed, rounded outward: the double nearest 0.0009 lies a
    // hair below it, which turns the lower end into .00089.
    EXPECT_EQ(ApaProbability(3.1e-7, 3.0e-7, 3.2e-7), "< .001");
    EXPECT_EQ(ApaProbability(0.3627, 0.3626, 0.3628), ".363");
    EXPECT_EQ(ApaProbability(0.0502, 0.0494, 0.0508), ".05");
    EXPECT_EQ(ApaProbability(0.0105, 0.0009, 0.019), ".00089 to .019"); // outward
}

// The fixtures' MLR sequence as a chain, the partial scalar model against
// metric.
struct SchoolChain {
    // The entries point at outputs owned by Fixture's map, not by this struct, so several chains
    // can be built from the same files. Each test makes its own chain, and one that renames models
    // changes only its own table.
    std::vector<ChainEntry> entries;
    InvarianceTable table;
    SchoolChain() {
        for (const char* level : {"configural", "metric", "scalar", "partial", "strict"}) {
            const std::string name = std::string("school-MLR-") + level;
            // The number is taken from the size before the entry is added, so the models start as
            // 1 to 5 in the order of the list.
            entries.push_back({Model{level, std::to_string(entries.size() + 1), {}, &Fixture(name)},
                               std::nullopt});
        }
        // Index 3 is "partial" in the order given, where it follows scalar. It frees some of
        // scalar's constraints, so it has to be tested against metric; without this line it would
        // take its reference from its place in the chain.
        entries[3].against = "metric";
        NumberAsTableRows(entries, TestForm::Chosen); // as the front ends number them
        // The comparison must come after the numbering, because a step's id is made from its
        // models' numbers. The CSV test relies on this with "4>2" for scalar against metric.
        table = TableOf(entries, CompareChain(entries), TestForm::Chosen);
    }
};

TEST(InvarianceTables, ShowEachModelAndEachStepAgainstItsReference) {
    const SchoolChain chain;
    ASSERT_EQ(chain.table.models.size(), 5u);
    EXPECT_EQ(chain.table.models[2].name, "partial"); // 58 df, between metric and scalar
    std::vector<std::string> steps;
    for (const ComparisonOutcome& step : chain.table.steps) {
        steps.push_back(step.more->name + " vs " + step.less->name);
    }
    // The steps follow the table's rows, not the order of the files. Metric has 54 df, partial 58
    // and scalar 60, so partial moves up before scalar. Scalar is still tested against metric and
    // not against the partial model above it, while strict takes the row above.
    EXPECT_EQ(steps, (std::vector<std::string>{"metric vs configural", "partial vs metric",
                                               "scalar vs metric", "strict vs scalar"}));
    // Row 0 of a grid is its headings, so models[1] is the first model and grid[3] below is the
    // third step. The columns for the scaled chi square and its factor appear because these are
    // MLR outputs; the ML test further down expects a shorter heading row.
    const Grid models = ModelGrid(chain.table);
    EXPECT_EQ(models[0], (std::vector<std::string>{"Model", "χ²", "df", "scaled χ²", "p", "c",
                                                   "CFI (robust)", "TLI (robust)", "RMSEA (robust)",
                                                   "90% CI", "SRMR", "AIC", "BIC"}));
    // The factor c ties the two chi squares together: 115.851 / 121.741 = 0.9516, printed as
    // 0.952. The cells keep the outputs' digits unchanged, leading zeros included, unlike the
    // sentences and the paper's table.
    EXPECT_EQ(models[1], (std::vector<std::string>{
                             "configural", "115.851", "48", "121.741", "< .001", "0.952", "0.921",
                             "0.881", "0.099", "[0.077, 0.120]", "0.068", "7484.395", "7706.822"}));
    // After the test come the changes in CFI, TLI, RMSEA, SRMR, AIC and BIC. The AIC change is
    // 7508.647 - 7480.587 = 28.060. The BIC change follows from it: six parameters fewer at 301
    // observations take off 6 × (ln 301 - 2) = 22.243, which leaves 5.817.
    const Grid grid = StepGrid(chain.table);
    EXPECT_EQ(grid[3],
              (std::vector<std::string>{"scalar vs metric", "40.84", "6", "< .001", "-0.039",
                                        "-0.036", "0.015", "0.010", "28.060", "5.817"}));
    // The sentence keeps CFI, RMSEA and SRMR only. It writes negative numbers with the true minus
    // sign U+2212, not with the hyphen the grid uses, and drops the zero before the point.
    EXPECT_EQ(StepSentence(chain.table, chain.table.steps[2]),
              "Δχ²SB(6) = 40.84, p < .001, ΔCFI = \u2212.039, ΔRMSEA = .015, ΔSRMR = .010");
    // The table's decimals kept where the digits leave the last one open
    // (lavTestLRT: 5.19508).
    EXPECT_TRUE(StepSentence(chain.table, chain.table.steps[1])
                    .starts_with("Δχ²SB(4) = 5.19 (the printed digits allow 5.19 to 5.20), p = "));
    // One sentence for each limit, in the order CFI, RMSEA, SRMR. The same step shows both
    // outcomes: CFI's range -.040 to -.038 lies wholly past -.010, while RMSEA's .014 to .016 has
    // its limit of .015 inside.
    const std::vector<std::string> limits = LimitSentences(chain.table, chain.table.steps[2]);
    ASSERT_EQ(limits.size(), 3u);
    EXPECT_EQ(limits[0], "ΔCFI (robust) = -.039 (from -.040 to -.038) is at or past the limit "
                         "of -.010 (Cheung & Rensvold, 2002).");
    EXPECT_EQ(limits[1], "ΔRMSEA (robust) = .015 (from .014 to .016): the printed digits do not "
                         "decide it against the limit of .015 (Chen, 2007, p. 501).");
    // lavaan's full-precision change is .0108: against .010 the digits do not decide it.
    EXPECT_EQ(limits[2], "ΔSRMR = .010 (from .009 to .011): the printed digits do not decide it "
                         "against the limit of .010 (Chen, 2007, p. 501).");
}

// A shown number's text without its no-break spaces' tail: "6.57" of
// "6.57 (6)".
double ShownValue(const std::string& cell) {
    // The cell is cut at the no-break space before "(", and a cell without one stays whole because
    // find then gives npos. The minus sign U+2212 takes three bytes in UTF-8 and is swapped for a
    // plain hyphen so that the text can be read as a number.
    std::string text = cell.substr(0, cell.find("\u00A0("));
    if (text.starts_with("\u2212")) {
        text.replace(0, std::string_view("\u2212").size(), "-");
    }
    return Number(text);
}

// The paper's table of the MLR sequence against lavTestLRT's own tests
// (LRT.tsv): every step's statistic and p rounded as the cell shows them
// where it carries no mark, and inside the range its mark's note gives where
// it does; a row per model, numbered, each step's reference where it is not
// the row above; the decision by the combined rule.
TEST(PaperTable, HoldsLavaansOwnTestsToTheDigitsItShows) {
    const SchoolChain chain;
    const PaperTable paper = PaperTableOf(chain.table);
    ASSERT_EQ(paper.rows.size(), 5u);
    std::vector<std::string> headings;
    // A heading is stored as pieces of styled text, so the pieces are joined before comparing. The
    // line breaks inside "RMSEA\n[90% CI]" and "Δχ²SB\n(Δdf)" belong to the text, and the lookups
    // below have to spell them the same way.
    for (const PaperColumn& column : paper.columns) {
        std::string text;
        for (const StyledText& piece : column.heading) {
            text += piece.text;
        }
        headings.push_back(text);
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"Model", "χ² (df)", "CFI", "TLI",
                                                  "RMSEA\n[90% CI]", "SRMR", "Ref.", "Δχ²SB\n(Δdf)",
                                                  "p", "ΔCFI", "ΔRMSEA", "ΔSRMR", "Decision"}));
    // Finds a column by its complete heading, so "p" does not match a longer one. A heading that
    // is not in the list gives the number of columns, one past the last cell, so the names used
    // below must come from the list checked above.
    const auto column = [&](std::string_view heading) {
        return std::find(headings.begin(), headings.end(), heading) - headings.begin();
    };
    // A mark is tied to its note by the mark's text alone. A cell whose mark has no note gives an
    // empty string, which then fails the search for the note's wording.
    const auto noteOf = [&](const PaperCell& cell) {
        const auto found = std::find_if(paper.marks.begin(), paper.marks.end(),
                                        [&](const MarkNote& m) { return m.mark == cell.mark; });
        return found == paper.marks.end() ? std::string() : found->text;
    };
    std::map<std::string, std::pair<double, double>> lavaan;
    for (const auto& row : TsvRows("LRT.tsv")) {
        lavaan[row[0]] = {Number(row[2]), Number(row[4])};
    }
    for (const PaperRow& row : paper.rows) {
        // The first cell reads "3. partial"; what follows its first space is the model's name, and
        // the prefix "school-MLR-" turns it into the key used in LRT.tsv.
        const std::string model = row.cells[0].text.substr(row.cells[0].text.find(' ') + 1);
        const auto truth = lavaan.find("school-MLR-" + model);
        // A model that LRT.tsv does not list as the more constrained one has no test to compare.
        // This is the case for configural, the start of the chain.
        if (truth == lavaan.end()) {
            continue;
        }
        SCOPED_TRACE(model);
        const PaperCell& test = row.cells[column("Δχ²SB\n(Δdf)")];
        const PaperCell& p = row.cells[column("p")];
        // An unmarked statistic has two decimals and may be off by half of the last one, 0.005.
        // The partial model shows why marks exist: lavaan has 5.19508, which rounds to 5.20, while
        // the cell shows 5.19, so the cell carries a mark whose note gives the range.
        if (test.mark.empty()) {
            EXPECT_NEAR(ShownValue(test.text), truth->second.first, 0.005);
        } else {
            EXPECT_NE(noteOf(test).find("The printed digits allow "), std::string::npos);
        }
        // A cell that only says p is below .001 has no digits to compare, so lavaan's p is held to
        // the same statement. Otherwise three shown decimals allow 0.0005.
        if (p.text.starts_with("<")) {
            EXPECT_LT(truth->second.second, 0.001);
        } else {
            EXPECT_NEAR(ShownValue(p.text), truth->second.second, 0.0005);
        }
    }
    // The paper's chi square is the scaled one, 121.741 to two decimals, not the unscaled 115.851
    // of the model grid.
    EXPECT_EQ(paper.rows[0].cells[1].text, "121.74\u00A0(48)");
    EXPECT_EQ(paper.rows[2].cells[0].text, "3. partial");
    EXPECT_EQ(paper.rows[2].cells[column("Ref.")].text, "2");
    EXPECT_EQ(paper.rows[3].cells[column("Ref.")].text, "2"); // scalar against metric
    EXPECT_EQ(paper.rows[4].cells[column("Ref.")].text, "4");
    EXPECT_EQ(paper.rows[1].cells[column("Decision")].text, "Accept");
    // Scalar: ΔCFI -.039 past -.010, ΔRMSEA .015 and ΔSRMR .010 on their limits.
    EXPECT_EQ(paper.rows[3].cells[column("Decision")].text, "Open");
    EXPECT_EQ(paper.rows[3].cells[column("ΔCFI")].text, "\u2212.039");
    EXPECT_EQ(paper.rows[3].cells[column("RMSEA\n[90% CI]")].text, ".108\u00A0[.089,\u00A0.127]");
}

// The occurrences of `what` in `text`.
std::size_t Count(std::string_view text, std::string_view what) {
    // Counts occurrences that do not overlap, since the search goes on behind each match. `what`
    // must not be empty: the search would then advance by nothing and never end.
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + what.size())) {
        ++n;
    }
    return n;
}

// Every form of the one table holds its cells: the HTML a cell for each
// column of each row, the text each cell within 100 columns, LaTeX a row of
// as many cells as columns (the spanners' row counted by what they span),
// its environments closed.
TEST(PaperTable, EveryFormHoldsTheSameRowsAndColumns) {
    const SchoolChain chain;
    const PaperTable paper = PaperTableOf(chain.table);
    const std::size_t columns = paper.columns.size();
    const std::string html = PaperHtml(paper);
    // "<td" is searched without its closing bracket so that cells with attributes count too.
    // Heading cells are "<th" and stay out, which leaves exactly rows times columns.
    EXPECT_EQ(Count(html, "<td"), paper.rows.size() * columns);
    EXPECT_EQ(Count(html, "<tr>"), paper.rows.size() + 2); // the spanner's row and the headings'
    EXPECT_NE(html.find("colspan=\"3\""), std::string::npos);
    const std::string text = PaperText(paper);
    for (const PaperRow& row : paper.rows) {
        for (const PaperCell& cell : row.cells) {
            std::string shown = cell.text;
            // The text form writes plain spaces where the cells hold no-break spaces. One of those
            // takes two bytes in UTF-8, hence the 2. Each pass removes one, so the loop ends when
            // none is left. A cell broken across two lines would not be found afterwards, so this
            // also checks that cells stay whole.
            for (std::size_t at = shown.find("\u00A0"); at != std::string::npos;
                 at = shown.find("\u00A0")) {
                shown.replace(at, 2, " ");
            }
            EXPECT_NE(text.find(shown), std::string::npos) << shown;
        }
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The limit is on columns of display, not on bytes: "Δχ²" fills three columns but takes
        // six bytes, and line.size() would reject lines that fit.
        EXPECT_LE(DisplayWidth(line), kPaperTextColumns) << line;
    }
    const std::string latex = PaperLatex(paper);
    std::istringstream rows(latex);
    std::size_t tableRows = 0;
    for (std::string line; std::getline(rows, line);) {
        // A table row is recognised by the two backslashes that end it. The general note and the
        // marks' notes may end the same way, so they are skipped by how they begin.
        if (!line.ends_with("\\\\") || line.starts_with("\\textit{Note.}") ||
            line.starts_with("\\textsuperscript")) {
            continue;
        }
        ++tableRows;
        // A row has one cell more than it has separators. "\multicolumn{" is 13 characters long,
        // so line[at + 13] is the span's digit, and a span of 3 adds the two columns it covers
        // beyond its own cell: 11 cells become 13. Only one span per row and one digit per span
        // are read.
        std::size_t cells = Count(line, "&") + 1;
        if (const std::size_t at = line.find("\\multicolumn{"); at != std::string::npos) {
            cells += static_cast<std::size_t>(line[at + 13] - '0') - 1;
        }
        EXPECT_EQ(cells, columns) << line;
    }
    EXPECT_EQ(tableRows, paper.rows.size() + 2);
    for (const char* environment : {"table", "tabular", "minipage"}) {
        EXPECT_EQ(Count(latex, std::string("\\begin{") + environment + "}"), 1u) << environment;
        EXPECT_EQ(Count(latex, std::string("\\end{") + environment + "}"), 1u) << environment;
    }
    EXPECT_EQ(Count(latex, "\\toprule"), 1u);
    EXPECT_EQ(Count(latex, "\\bottomrule"), 1u);
}

// The estimate of the pasted table's width: the MLR sequence's thirteen
// columns fit a portrait page (LibreOffice lays them out in 477 pt of its
// 481.9: tests/paste_table_check.py), a chi square of millions and a long
// heading do not.
TEST(PaperTable, SaysWhenItIsTooWideForAPortraitPage) {
    const SchoolChain chain;
    PaperTable paper = PaperTableOf(chain.table);
    // The width is an estimate made without laying the table out, so it is compared with the
    // measured 477 pt within 15 pt, and the yes or no of FitsPortrait is checked separately.
    EXPECT_NEAR(PaperWidthPoints(paper), 477.0, 15.0);
    EXPECT_TRUE(FitsPortrait(paper));
    EXPECT_TRUE(TableFormsOf(chain.table).portrait);
    // Both changes are made on the finished paper table: a long number in the chi square column,
    // then a long heading over ΔSRMR, which is column 11 counted from 0. With its spanner cleared,
    // that heading stands on its own.
    paper.rows[1].cells[1].text = "1234567.89\u00A0(123456)";
    paper.columns[11].heading = {{"A heading far wider than its numbers"}};
    paper.columns[11].spanner.clear();
    EXPECT_FALSE(FitsPortrait(paper));
}

TEST(InvarianceTables, AnOrdinaryTestShowsTheStandardIndicesOnly) {
    std::vector<ChainEntry> entries;
    for (const char* level : {"configural", "metric", "scalar"}) {
        // The numbers are set by hand here, and they agree with the table's rows because the three
        // models are listed from the least to the most constrained.
        entries.push_back({Model{level,
                                 std::to_string(entries.size() + 1),
                                 {},
                                 &Fixture(std::string("sex-ML-") + level)},
                           std::nullopt});
    }
    const InvarianceTable table = TableOf(entries, CompareChain(entries), TestForm::Chosen);
    const Grid models = ModelGrid(table);
    // An ordinary test has a single chi square, so the scaled columns are gone and the indices
    // stand without "(robust)". The check after this one cuts the sentence by bytes: Δ, χ and ²
    // take two each in UTF-8, so the 24 characters up to ".002" are 27 bytes.
    EXPECT_EQ(models[0], (std::vector<std::string>{"Model", "χ²", "df", "p", "CFI", "TLI", "RMSEA",
                                                   "90% CI", "SRMR", "AIC", "BIC"}));
    // lavTestLRT: 20.4308 on 6 df, p = 0.00232.
    EXPECT_EQ(StepSentence(table, table.steps[0]).substr(0, 27), "Δχ²(6) = 20.43, p = .002");
}

// The difference's RMSEA and its 90 % interval, against R's own evaluation of
// lavaan's formulas (lav_fit_rmsea and lav_fit_rmsea_ci) on the printed
// numbers: base R's pchisq with a noncentrality found by uniroot at a
// tolerance of 1e-14 (lavaan's own uniroot stops at about 1e-4), 301
// observations in 2 groups; cd from the printed chi squares. lavaan's own
// RMSEA_D of its fits (lavTestLRT, lavaan 0.6.14, which prints it for ML
// only), from chi squares at full precision, lies in the range the printed
// digits allow.
struct DifferenceRmseaCase {
    const char* says;
    const char* more;
    const char* less;
    // The estimate and the two ends of its 90 % interval. This interval comes from sampling and is
    // something other than valueLow and valueHigh of the result, which say how far the rounding of
    // the printed digits can move the estimate.
    double value, low, high;
    double lavaans = 0.0; // none: 0
    // GoogleTest finds this function by argument-dependent lookup and uses it when it prints a
    // parameter. Without it the struct would be shown as raw bytes.
    friend void PrintTo(const DifferenceRmseaCase& c, std::ostream* os) { *os << c.says; }
};

class DifferenceRmseaOfAStep : public ::testing::TestWithParam<DifferenceRmseaCase> {};

TEST_P(DifferenceRmseaOfAStep, IsLavaansFormulaWithItsInterval) {
    const DifferenceRmseaCase& c = GetParam();
    const ComparisonOutcome out = Compare(Model{c.more, "2", {}, &Fixture(c.more)},
                                          Model{c.less, "1", {}, &Fixture(c.less)}, "2>1", "");
    ASSERT_EQ(out.status, ComparisonStatus::Ok) << out.message;
    ASSERT_TRUE(out.rmseaD.has_value());
    constexpr double kRelative = 1e-12;
    // The tolerance is relative, so it asks for about twelve digits at any size. The lower end
    // uses the upper end's size instead of its own, because it can be exactly 0, as in the third
    // case, and would then be left with no tolerance at all.
    EXPECT_NEAR(out.rmseaD->value, c.value, kRelative * c.value);
    EXPECT_NEAR(out.rmseaD->low, c.low, kRelative * c.high);
    EXPECT_NEAR(out.rmseaD->high, c.high, kRelative * c.high);
    ASSERT_TRUE(out.rmseaD->valueLow && out.rmseaD->valueHigh);
    EXPECT_LE(*out.rmseaD->valueLow, out.rmseaD->value);
    EXPECT_GE(*out.rmseaD->valueHigh, out.rmseaD->value);
    // Cases without a figure from lavaan leave this at 0 and skip the check. The figure comes from
    // unrounded chi squares, so it is tested against the range the digits allow and not against
    // the value.
    if (c.lavaans > 0.0) {
        EXPECT_LE(*out.rmseaD->valueLow, c.lavaans);
        EXPECT_GE(*out.rmseaD->valueHigh, c.lavaans);
    }
    EXPECT_NE(ReadableOutcome(out).find("The difference's RMSEA (RMSEA_D; Savalei, Brace & "
                                        "Fouladi, 2023): "),
              std::string::npos);
}

// The first case by hand: the chi squares differ by 20.431 on 6 df, with 301 observations in 2
// groups, so the value is sqrt(2 × (20.431 - 6) / (6 × 301)) = 0.1264. In the third case the
// scaled difference, 6.57 on 6 df, hardly exceeds its degrees of freedom, which is why its
// interval starts at 0. The MLR cases give no last number.
INSTANTIATE_TEST_SUITE_P(
    Steps, DifferenceRmseaOfAStep,
    ::testing::Values(DifferenceRmseaCase{"ML, metric against configural", "sex-ML-metric",
                                          "sex-ML-configural", 0.12641666767042548,
                                          0.069015819985198401, 0.18863746705419418, 0.12641581},
                      DifferenceRmseaCase{"ML, scalar against metric", "sex-ML-scalar",
                                          "sex-ML-metric", 0.11892840099223233, 0.06056315191454812,
                                          0.18172120217366261, 0.11892629},
                      DifferenceRmseaCase{"MLR, an interval from 0", "school-MLR-metric",
                                          "school-MLR-configural", 0.027995268068485346, 0.0,
                                          0.1240796084880029},
                      DifferenceRmseaCase{"MLR, scalar against metric", "school-MLR-scalar",
                                          "school-MLR-metric", 0.19453700500605706,
                                          0.14067482361534908, 0.25304453967758778}),
    test::CaseName());

TEST(InvarianceTables, IncompleteDataFittedByFullInformationMlGiveNoDifferenceRmsea) {
    // lavaan prints "Number of missing patterns per group:", 2 in each group.
    const ModelOutput& metric = Fixture("school-FIML-metric");
    ASSERT_TRUE(metric.missingPatterns.has_value());
    EXPECT_EQ(metric.missingPatterns->text, "2");
    const ComparisonOutcome out =
        Compare(Model{"metric", "2", {}, &metric},
                Model{"configural", "1", {}, &Fixture("school-FIML-configural")}, "2>1", "");
    ASSERT_EQ(out.status, ComparisonStatus::Ok) << out.message;
    // The chi-square test itself still stands with status Ok; only the RMSEA is withheld. The note
    // has to name the model, the number of patterns and the place in its output, so that a reader
    // can look it up.
    EXPECT_FALSE(out.rmseaD.has_value());
    EXPECT_NE(out.Note().find("the difference's RMSEA is not given: 'metric' was fitted to "
                              "incomplete data (2 missing-data patterns, line 12)"),
              std::string::npos)
        << out.Note();
}

TEST(InvarianceTables, TheCsvGivesEachStepsDifferenceRmseaWithItsRangeAndInterval) {
    std::vector<ChainEntry> entries;
    for (const char* level : {"configural", "metric"}) {
        entries.push_back({Model{level,
                                 std::to_string(entries.size() + 1),
                                 {},
                                 &Fixture(std::string("school-MLR-") + level)},
                           std::nullopt});
    }
    const std::vector<ComparisonOutcome> steps = CompareChain(entries);
    ASSERT_TRUE(steps.front().rmseaD.has_value());
    const RmseaInterval d = *steps.front().rmseaD;
    const InvarianceTable table = TableOf(entries, steps, TestForm::Chosen);
    std::istringstream csv(InvarianceCsv(table));
    std::string header, line, step;
    std::getline(csv, header);
    // Keeps the last line that starts with "step,". Two models make one step, so that is the only
    // one.
    while (std::getline(csv, line)) {
        step = line.starts_with("step,") ? line : step;
    }
    // Cuts at commas and knows nothing of quotes. This holds while neither the header nor this
    // step's row has a quoted cell with a comma in it; the damaged output's test below counts
    // quoted fields properly.
    const auto cells = [](const std::string& row) {
        std::vector<std::string> out;
        std::stringstream cut(row);
        for (std::string cell; std::getline(cut, cell, ',');) {
            out.push_back(cell);
        }
        return out;
    };
    const std::vector<std::string> names = cells(header);
    // The comma is added because getline gives no field after a last separator: "a," would be one
    // field. With one more comma an empty last cell still becomes a field, and the values stay in
    // line with the header's names.
    const std::vector<std::string> values = cells(step + ",");
    // Looks a cell up by its column's name, so new columns may be added before it. A name missing
    // from the header gives "(none)", which matches no expected number and fails the check.
    const auto at = [&](const char* name) {
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? std::string("(none)")
                                    : values[static_cast<std::size_t>(found - names.begin())];
    };
    EXPECT_EQ(names.back(), "rmsea_d_ci_high");
    EXPECT_EQ(at("rmsea_d"), WriteNumber(d.value, kDefaultDigits));
    // The bounds of the rounding range go through WriteBound with their side, whereas the value
    // and the interval's ends are ordinary numbers written by WriteNumber. Each expectation has to
    // use the writer its column uses, or the last digit may differ.
    EXPECT_EQ(at("rmsea_d_low"), WriteBound(*d.valueLow, kDefaultDigits, BoundSide::Lower));
    EXPECT_EQ(at("rmsea_d_high"), WriteBound(*d.valueHigh, kDefaultDigits, BoundSide::Upper));
    EXPECT_EQ(at("rmsea_d_ci_low"), "0");
    EXPECT_EQ(at("rmsea_d_ci_high"), WriteNumber(d.high, kDefaultDigits));
}

TEST(InvarianceTables, APublishedFullInformationMlPairSaysWhyItHasNoDifferenceRmsea) {
    // Two nested ML models of a knitted document, lavaan 0.6-7, missing = "ML"
    // (real/SOURCES.tsv): "Number of missing patterns  136" in each.
    const std::vector<ModelOutput> outputs = ReadOutputs(
        FileText(test::OutputsFolder() /
                 "real/lavaan/ccbs-stradl__mdd-symptom-gwas__mdd-symptom-lavaan-model.md"));
    ASSERT_EQ(outputs.size(), 2U);
    for (const ModelOutput& output : outputs) {
        ASSERT_TRUE(output.missingPatterns.has_value());
        EXPECT_EQ(output.missingPatterns->text, "136");
    }
    // Here the first output of the document is the more constrained model, so the label is "1>2".
    // The note then speaks of "one factor", the first of the two models.
    const ComparisonOutcome out =
        Compare(Model{"one factor", "1", {}, &outputs[0]},
                Model{"with residual covariances", "2", {}, &outputs[1]}, "1>2", "");
    ASSERT_EQ(out.status, ComparisonStatus::Ok) << out.message;
    EXPECT_FALSE(out.rmseaD.has_value());
    EXPECT_NE(out.Note().find("'one factor' was fitted to incomplete data (136 missing-data "
                              "patterns, line 65)"),
              std::string::npos)
        << out.Note();
}

TEST(InvarianceTables, MarkdownAndHtmlKeepTheirCellsWhateverTheNames) {
    SchoolChain chain;
    chain.table.models[0].name = "configural | all free";
    const std::string markdown = PaperMarkdown(PaperTableOf(chain.table));
    // An unescaped "|" in a name would start a new cell and shift the rest of the row. The
    // expected text runs on into the chi square cell to show that the columns are still in place.
    EXPECT_NE(markdown.find("| 1. configural \\| all free | 121.74\u00A0(48) |"), std::string::npos)
        << markdown;
    EXPECT_NE(markdown.find("|:----"), std::string::npos);
    chain.table.models[0].name = "<b>configural</b> & co";
    const std::string html = PaperHtml(PaperTableOf(chain.table));
    // Brackets and the ampersand become entities, so the name is shown as text and not read as
    // markup. The zero-width space U+200B expected after the slash is invisible and lets a long
    // name break there.
    EXPECT_NE(html.find(">1. &lt;b&gt;configural&lt;/\u200Bb&gt; &amp; co</td>"), std::string::npos)
        << html;
    EXPECT_EQ(html.find("<b>configural"), std::string::npos);
    const std::string latex = PaperLatex(PaperTableOf(chain.table));
    // In LaTeX the angle brackets are set in math mode, and the name's ampersand is escaped. The
    // bare "&" at the end of the expected text is the real cell separator.
    EXPECT_NE(latex.find("1. $<$b$>$configural$<$/b$>$ \\& co &"), std::string::npos) << latex;
}

TEST(InvarianceTables, CsvHoldsEveryVariantAndTheRanges) {
    const SchoolChain chain;
    const std::string csv = InvarianceCsv(chain.table);
    std::istringstream lines(csv);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(line);
    }
    // One header, five models and four steps. The models fill rows 1 to 5 and the steps rows 6 to
    // 9, so rows[8] is the third step, scalar against metric.
    ASSERT_EQ(rows.size(), 1u + 5u + 4u);
    EXPECT_TRUE(rows[0].starts_with("kind,row,name,against,status,df,chisq,chisq_scaled,"));
    // Each index takes three columns for a variant: the number and its two bounds. In a step's row
    // they hold the change and its range, as -0.039, -0.040 and -0.038 below.
    EXPECT_NE(rows[0].find(",cfi_robust,cfi_robust_low,cfi_robust_high,"), std::string::npos);
    EXPECT_TRUE(rows[1].starts_with("model,1,configural,,model,48,115.851,121.741,0.952,"))
        << rows[1];
    // A step's id numbers its models as the models' rows do (scalar is the
    // fourth row, metric the second), not as the files were given.
    EXPECT_TRUE(rows[8].starts_with("step,4>2,scalar,metric,ok,6,,,,3.11")) << rows[8];
    EXPECT_NE(rows[8].find(",-0.039,-0.040,-0.038,"), std::string::npos) << rows[8];
}

// A copy cut inside its scaled chi square ("125.997" ending "125.9"): the
// chain refuses its step, and its row shows none of its numbers.
TEST(InvarianceTables, ADamagedOutputsRowShowsNoneOfItsNumbers) {
    const std::string whole = FileText(kSequences / "school-MLR-metric.txt");
    const std::size_t at = whole.find("125.997");
    ASSERT_NE(at, std::string::npos);
    // Keeping five characters from the match leaves "125.9", which still reads as a valid number.
    // The reader must therefore notice the cut by what is missing after it, and it returns the
    // output with a refusal instead of dropping it.
    const std::vector<ModelOutput> cut = ReadOutputs(whole.substr(0, at + 5));
    ASSERT_EQ(cut.size(), 1u);
    ASSERT_TRUE(cut[0].refusal);
    std::vector<ChainEntry> entries;
    entries.push_back({Model{"configural", "1", {}, &Fixture("school-MLR-configural")}, {}});
    entries.push_back({Model{"cut", "2", {}, &cut[0]}, {}});
    const InvarianceTable table = TableOf(entries, CompareChain(entries), TestForm::Chosen);
    // The refused model keeps its row, so the reader of the table sees that it was given. A dash
    // with a mark takes the place of its numbers, and the mark's note says why.
    ASSERT_EQ(table.models.size(), 2u);
    const PaperTable paper = PaperTableOf(table);
    const std::string markdown = PaperMarkdown(paper);
    EXPECT_EQ(markdown.find("125.9"), std::string::npos) << markdown;
    EXPECT_NE(markdown.find("| 2. cut | \u2014^a^ |"), std::string::npos) << markdown;
    EXPECT_NE(markdown.find("^a^ Refused: "), std::string::npos) << markdown;
    EXPECT_EQ(PaperHtml(paper).find("125.9"), std::string::npos);
    EXPECT_EQ(PaperText(paper).find("125.9"), std::string::npos);
    const std::string csv = InvarianceCsv(table);
    // The search starts with the line break so that it can match only at the beginning of a row.
    // The cut below then runs from the character after that break to the one before the next.
    const std::size_t row = csv.find("\nmodel,2,cut,,refused,");
    ASSERT_NE(row, std::string::npos) << csv;
    const std::string line = csv.substr(row + 1, csv.find('\n', row + 1) - row - 1);
    EXPECT_NE(line.find("the output is cut off"), std::string::npos) << line;
    const auto fields = [](std::string_view text) { // commas outside quotes, plus one
        std::size_t n = 1;
        bool quoted = false;
        for (const char c : text) {
            // A quote switches the state, so a doubled quote inside a cell switches it twice and
            // changes nothing. The reason for the refusal is free text and may hold commas, which
            // must not count as separators.
            quoted = c == '"' ? !quoted : quoted;
            n += !quoted && c == ',' ? 1 : 0;
        }
        return n;
    };
    // The row without numbers still needs its empty cells: with fewer fields than the header, the
    // message would be read under the wrong column.
    EXPECT_EQ(fields(line), fields(std::string_view(csv).substr(0, csv.find('\n'))));
}

struct CliResult {
    int status;
    std::string out, errors;
};

// Runs the command in this process with empty standard input and captures both streams. The tests
// below expect status 0 where the comparisons succeed, 1 where a comparison is refused and 2 where
// the arguments cannot be used.
CliResult Cli(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = RunCli(args, ".", in, out, err);
    return {status, out.str(), err.str()};
}

// A path given without "name=" leaves the naming to the command, which uses the file's name
// without its extension; the expected tables show "school-MLR-configural" for that reason.
std::string Path(const char* model) {
    return (kSequences / (std::string(model) + ".txt")).string();
}

// Models whose names do not tell what their steps constrain ("m2", "m3"):
// SRMR has no limit and the decision rests on CFI and RMSEA, until --level
// says each step's kind; a --level naming no model, or no kind, is refused.
TEST(PaperTable, ALevelSetForAStepWhoseNameDoesNotTellChoosesItsSrmrLimit) {
    const auto path = [](const char* level) {
        return (kSequences / (std::string("school-MLR-") + level + ".txt")).string();
    };
    const std::vector<std::string> chain = {"chain", "m1=" + path("configural"),
                                            "m2=" + path("metric"), "m3=" + path("scalar")};
    // Each run starts again from the plain chain, so the options of one do not carry over to the
    // next. The first run has no --level and shows that the missing SRMR limit is stated in words
    // instead of being passed over.
    std::vector<std::string> args = chain;
    args.insert(args.end(), {"--format", "report"});
    CliResult run = Cli(args);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.out.find("ΔSRMR is held against no limit"), std::string::npos);
    args = chain;
    // The kind is accepted in either case, "loadings" or "Intercepts". With both steps told, the
    // sentence about a missing limit has to vanish, and scalar gets the stricter .010 for
    // intercepts.
    args.insert(args.end(),
                {"--level", "m2=loadings", "--level", "m3=Intercepts", "--format", "report"});
    run = Cli(args);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out.find("ΔSRMR is held against no limit"), std::string::npos);
    EXPECT_NE(run.out.find("ΔSRMR = .010 (from .009 to .011): the printed digits do not decide "
                           "it against the limit of .010 (Chen, 2007, p. 501)."),
              std::string::npos)
        << run.out;
    // A name that is no model of the chain, a word that is no kind, and an empty name. All three
    // are errors in the arguments, so the status is 2 and the message names the option.
    for (const char* level : {"m9=loadings", "m2=weights", "=loadings"}) {
        args = chain;
        args.insert(args.end(), {"--level", level});
        run = Cli(args);
        EXPECT_EQ(run.status, 2) << level;
        EXPECT_NE(run.errors.find("--level "), std::string::npos) << run.errors;
    }
}

// chain's JSON gives each step the decision the table shows, with each
// limit, its source and its verdict; compare's JSON gives none.
TEST(ChainCommand, JsonGivesEachStepTheTablesDecisionAndItsLimits) {
    const CliResult run = Cli({"chain", Path("school-MLR-configural"), Path("school-MLR-metric"),
                               Path("school-MLR-scalar"), "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // "at_most" says on which side a change is past the limit: for CFI at or below it. SRMR has
    // "at_least". The limit is written as a JSON number, so -0.010 appears as -0.01.
    EXPECT_NE(run.out.find("\"decision\": {\"value\": \"accept\", \"limits\": [{\"index\": "
                           "\"cfi\", \"variant\": \"robust\", \"limit\": -0.01, \"side\": "
                           "\"at_most\", \"source\": \"Cheung & Rensvold, 2002\", \"verdict\": "
                           "\"within\"}"),
              std::string::npos)
        << run.out;
    // Scalar: CFI past its limit, RMSEA and SRMR on theirs: open, as the table's cell.
    EXPECT_NE(run.out.find("\"decision\": {\"value\": \"open\""), std::string::npos);
    EXPECT_NE(run.out.find("{\"index\": \"srmr\", \"variant\": \"standard\", \"limit\": 0.01, "
                           "\"side\": \"at_least\", \"source\": \"Chen, 2007, p. 501\", "
                           "\"verdict\": \"open\"}]}"),
              std::string::npos);
    // The same two outputs given to compare as a plain pair: they are no step of a chain, so no
    // decision may appear in the JSON.
    const CliResult pair = Cli({"compare", "out=" + Path("school-MLR-metric"),
                                "out=" + Path("school-MLR-configural"), "--format", "json"});
    EXPECT_EQ(pair.out.find("\"decision\""), std::string::npos);
}

TEST(ChainCommand, NamesModelsAndTestsThemAgainstTheirReferences) {
    // Partial is given last but has fewer degrees of freedom than scalar, so the table puts it
    // third. Both it and scalar are tested against model 2, and since one of these is not the row
    // above, a reference column appears between the name and the test.
    const CliResult run =
        Cli({"chain", Path("school-MLR-configural"), "metric=" + Path("school-MLR-metric"),
             Path("school-MLR-scalar"), "partial=" + Path("school-MLR-partial"), "--against",
             "partial=metric", "--format", "markdown"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // The paper's table: each model numbered, each step's reference by its
    // number where one is not the row above (lavTestLRT: 5.19508 for the
    // partial model, on a rounding's edge, so its last digit is marked).
    EXPECT_NE(run.out.find("| 1. school-MLR-configural | 121.74\u00A0(48) |"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("| 3. partial | 2 | 5.19\u00A0(4)^a^ | .268 |"), std::string::npos);
    EXPECT_NE(run.out.find("^a^ The printed digits allow 5.19 to 5.20 (partial, Δχ²SB)."),
              std::string::npos);
    EXPECT_NE(run.out.find("| 4. school-MLR-scalar | 2 | 40.84\u00A0(6) | <\u00A0.001 |"),
              std::string::npos);
    // The more constrained model is given first here. The chain orders the two by their degrees of
    // freedom, so metric is still the one tested against configural and the signs of the changes
    // do not depend on the order of the files.
    const CliResult json = Cli({"chain", "metric=" + Path("school-MLR-metric"),
                                Path("school-MLR-configural"), "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.errors;
    EXPECT_NE(json.out.find("\"more_name\": \"metric\", \"less_name\": \"school-MLR-configural\", "
                            "\"fit_changes\": {\"cfi\": {\"standard\": {\"value\": -0.002, "
                            "\"low\": -0.003, \"high\": -0.001}, "),
              std::string::npos)
        << json.out;
}

TEST(CompareCommand, NamesAModelWhereItsOutputIsGiven) {
    // The name stands before the "out=" prefix, so an argument can hold two equals signs ahead of
    // its path. The first one ends the name, and the label is then built from names instead of
    // paths.
    const CliResult run =
        Cli({"compare", "metric=out=" + Path("school-MLR-metric"),
             "configural=out=" + Path("school-MLR-configural"), "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.out.find("\"label\": \"metric vs configural\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"more_name\": \"metric\", \"less_name\": \"configural\""),
              std::string::npos);
    const CliResult chain = Cli({"chain", "configural=out=" + Path("school-MLR-configural"),
                                 "metric=" + Path("school-MLR-metric"), "--format", "markdown"});
    ASSERT_EQ(chain.status, 0) << chain.errors;
    // Each model is tested against the row above in this chain, so the reference column is left
    // out and the test follows the name directly.
    EXPECT_NE(chain.out.find("| 2. metric | 6.57\u00A0(6) | .363 |"), std::string::npos)
        << chain.out;
}

TEST(ChainCommand, ARefusedStepStillNamesItsTwoModels) {
    // An ML output and an MLR output do not make a step. The JSON is still written with an error
    // status, both names and an empty set of changes, so a program reading it can tell which step
    // failed.
    const CliResult run =
        Cli({"chain", Path("sex-ML-configural"), Path("school-MLR-metric"), "--format", "json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\"status\": \"error\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"more_name\": \"school-MLR-metric\", \"less_name\": "
                           "\"sex-ML-configural\", \"fit_changes\": {}"),
              std::string::npos)
        << run.out;
}

TEST(ChainCommand, RefusesWhatItCannotTake) {
    struct Row {
        const char* says;
        std::vector<std::string> args;
        int status;
        const char* error;
    };
    const std::string configural = Path("school-MLR-configural");
    const std::string metric = Path("school-MLR-metric");
    for (const Row& row : std::vector<Row>{
             {"a reference that names no model",
              {"--against", "school-MLR-metric=scalar"},
              2,
              "--against names 'scalar', which is no model of the chain ('school-MLR-configural', "
              "'school-MLR-metric')"},
             {"a reference without its two names",
              {"--against", "metric"},
              2,
              "--against takes MORE=LESS"},
             {"a limit that is no number",
              {"--cfi-limit", "one"},
              2,
              "--cfi-limit takes a number such as -0.010, not 'one'"},
             {"an unknown format",
              {"--format", "docx"},
              2,
              "choose text, csv, json, report, markdown, html or latex"},
             {"one name given to two models",
              {"--format", "markdown"},
              2,
              "the name 'a' is given to two models (the 1. and the 2.): each needs a name of "
              "its own"},
             {"a reference more constrained than its model",
              {"--against", "school-MLR-configural=school-MLR-metric", "--format", "markdown"},
              1,
              "row 1>2: "}}) {
        std::vector<std::string> args{"chain", configural, metric};
        // This case needs its own list of models, so it replaces the arguments instead of adding
        // to them. It is picked by its description, and the two strings have to stay identical.
        if (std::string(row.says) == "one name given to two models") {
            args = {"chain", "a=" + configural, "a=" + metric};
        }
        args.insert(args.end(), row.args.begin(), row.args.end());
        const CliResult run = Cli(args);
        // The last case differs from the others: its arguments are well formed, and the comparison
        // itself fails because the reference has more degrees of freedom. Hence status 1, with the
        // step's label "1>2" in front of the message.
        EXPECT_EQ(run.status, row.status) << row.says;
        EXPECT_NE(run.errors.find(row.error), std::string::npos) << row.says << ": " << run.errors;
    }
}

// Mplus's invariance runs: one output, a model for each setting (the
// fixture is constructed in the program's documented layout, see its
// make.R).
const std::filesystem::path kRun = test::OutputsFolder() / "mplus-runs" / "hs-invariance-ML.out";

// The run's text with `from` replaced by `to` (the first time), in a file of its own.
std::string EditedRun(const std::string& from, const std::string& to, const char* name) {
    std::string text = FileText(kRun);
    const std::size_t at = text.find(from);
    // The function returns a value, so this cannot be an ASSERT. If the text is not found, the
    // replace below throws because npos lies beyond the end, and the test stops instead of running
    // on an unedited file.
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The file's name comes from the caller and the folder is shared, so two edits that are needed
    // at the same time must have different names, as the two WLSMV runs at the end do.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    // The stream is a temporary that is closed at the end of this statement, so the text is on
    // disk before the path is returned. Binary mode keeps the line ends as they were read.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// Unlike the string_view version above, this one moves on by one character and so counts
// overlapping matches: "aa" occurs twice in "aaa". Calls below this point that pass a std::string
// first choose this version; those above it were compiled before it was declared.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(MplusRuns, GiveEachModelWithItsFitAndTheRunsOwnComparisons) {
    const std::vector<ModelOutput> models = ReadOutputs(FileText(kRun));
    ASSERT_EQ(models.size(), 3u);
    const std::vector<std::string> names{"configural", "metric", "scalar"};
    for (std::size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const ModelOutput& model = models[i];
        EXPECT_EQ(test::RefusalText(model), "");
        ASSERT_TRUE(model.runModel);
        EXPECT_EQ(model.runModel->text, names[i]);
        // A model cut out of a run starts at the line that names it, so the places reported for it
        // refer to the whole file and not to its section.
        EXPECT_EQ(model.firstLine, model.runModel->line);
        EXPECT_EQ(TestOf(model), OutputTest::Ordinary);
        EXPECT_EQ(test::Text(model.observations), "301");
        EXPECT_GE(model.fit.size(), 9u);
        // Each model carries the run's tests against the models before it, so their number equals
        // its position: none for configural, one for metric, two for scalar. The second of
        // scalar's is the one against metric, read below.
        EXPECT_EQ(model.runComparisons.size(), i); // metric: 1, scalar: 2
    }
    EXPECT_EQ(test::Text(models[2].chiSquare), "164.103");
    EXPECT_EQ(models[2].runComparisons[1].against, "metric");
    EXPECT_EQ(models[2].runComparisons[1].value.text, "40.059");
}

TEST(MplusRuns, WithAPlainFitHeadingBeforeTheirTestsGiveEachModelItsOwnFit) {
    // Mplus 8 prints a plain "MODEL FIT INFORMATION" line before the run's
    // "Invariance Testing" and the models' own sections (as seen on real
    // runs; the fixture is constructed, so the line is added here): each
    // model reads its own section's numbers, and the chain is in order.
    const std::string edited =
        EditedRun("Invariance Testing", "MODEL FIT INFORMATION\n\nInvariance Testing",
                  "torquel-plain-heading-run.out");
    const std::vector<ModelOutput> models = ReadOutputs(FileText(edited));
    const std::vector<ModelOutput> original = ReadOutputs(FileText(kRun));
    ASSERT_EQ(models.size(), 3u);
    for (std::size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(models[i].runModel ? models[i].runModel->text : "?");
        EXPECT_EQ(test::RefusalText(models[i]), "");
        // The unedited run serves as the expectation. If the added heading were taken for the
        // start of a fit section, numbers could be missing or come from another model, and one of
        // these comparisons would differ.
        EXPECT_EQ(test::Text(models[i].chiSquare), test::Text(original[i].chiSquare));
        EXPECT_EQ(test::Text(models[i].df), test::Text(original[i].df));
        EXPECT_EQ(test::Text(models[i].freeParameters), test::Text(original[i].freeParameters));
        EXPECT_EQ(models[i].fit.size(), original[i].fit.size());
    }
    const CliResult run = Cli({"chain", edited});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.out.find("comparison: metric vs configural\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("comparison: scalar vs metric\n"), std::string::npos) << run.out;
}

TEST(MplusRuns, AChainOfTheRunIsCheckedAgainstTheRunsOwnTests) {
    const CliResult run = Cli({"chain", kRun.string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.out.find("comparison: metric vs configural\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("'scalar against metric' of the run's invariance testing (line 57) "
                           "gives 40.059 on 6 df, as the printed digits allow"),
              std::string::npos)
        << run.out;
    // Only the run's own statistic is changed, from 40.059 to 41.059, while the chi squares stay.
    // Each chi square has three decimals and may be off by .0005, so their difference can move by
    // about .001 around 40.059, and 41.059 falls far outside.
    const std::string edited =
        EditedRun("Scalar against Metric                   40.059",
                  "Scalar against Metric                   41.059", "torquel-edited-run.out");
    const CliResult differs = Cli({"chain", edited});
    EXPECT_NE(differs.out.find("gives 41.059 on 6 df, where the chi squares give from 40.0579 "
                               "to 40.0601 on 6 df; check that the outputs belong together"),
              std::string::npos)
        << differs.out;
    // A single file is enough for a whole chain, because the run holds three models, and they are
    // named by the run. The table shows 40.059 to two decimals.
    const CliResult table = Cli({"chain", kRun.string(), "--format", "markdown"});
    EXPECT_NE(table.out.find("| 3. scalar | 40.06\u00A0(6) | <\u00A0.001 | −.039 |"),
              std::string::npos)
        << table.out;
}

TEST(Chains, OfOutputsThatPrintOnlyLogLikelihoodsAreOrderedByTheirFreeParameters) {
    // State: two MLR outputs with no chi-square test (a real one's,
    // MplusAutomation's ex7.3, with 15 and 16 free parameters, their AIC
    // to match), given in either order. Expected: the 15-parameter model is
    // the more constrained one, each time.
    const std::string text =
        FileText(test::OutputsFolder() / "real/mplus/MplusAutomation__ex7.3.out");
    const auto edited = [&](const char* parameters, const char* h0, const char* aic,
                            const char* name) {
        std::string t = text;
        // The AIC has to agree with the log-likelihood and the number of parameters, as -2 × LL +
        // 2 × k. For 15 parameters: 1930.488 + 30 = 1960.488; for 16: 1920 + 32 = 1952.
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{
                  "Number of Free Parameters                        9",
                  std::string("Number of Free Parameters                       ") + parameters},
              {"-965.244", h0},
              {"1948.488", aic}}) {
            // Replaces each occurrence. The search moves on by one after a match because the
            // replacement may equal the text searched for, as "-965.244" does for the linear
            // model, and would otherwise be found again without end.
            for (std::size_t at = t.find(from); at != std::string::npos;
                 at = t.find(from, at + 1)) {
                t.replace(at, from.size(), to);
            }
        }
        const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
        std::ofstream(path, std::ios::binary) << t;
        return path.string();
    };
    const std::string linear = edited("15", "-965.244", "1960.488", "torquel-linear.out");
    const std::string quadratic = edited("16", "-960.000", "1952.000", "torquel-quadratic.out");
    // Without chi squares there are no degrees of freedom to sort by, so the order comes from the
    // parameters: 15 against 16 makes linear the more constrained model in both arrangements.
    for (const auto& args :
         {std::vector<std::string>{"chain", "linear=" + linear, "quadratic=" + quadratic},
          std::vector<std::string>{"chain", "quadratic=" + quadratic, "linear=" + linear}}) {
        const CliResult run = Cli(args);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.out.find("comparison: linear vs quadratic\nstatus: ok\n"), std::string::npos)
            << run.out;
    }
}

TEST(Reports, SayWhichTestTheyHoldAndWhichChiSquareWasComputed) {
    // State: a real Mplus MLR output (lavaan-mplus's HS.mean.MLR), which
    // prints its scaled chi square alone, and a more constrained model of it
    // (6 df more, its AIC to match); then two lavaan ML outputs. Expected:
    // the MLR report's Chisq column says it computed the normal chi square
    // (scaled times its factor), and the ML report is headed as the ordinary
    // test, not the scaled one.
    const std::filesystem::path less =
        test::OutputsFolder() / "real/mplus/lavaan-mplus__HS_HS.mean.MLR.expected.out";
    std::string text = FileText(less);
    // Six parameters fewer mean six degrees of freedom more, 24 to 30. With the log-likelihood
    // left alone, the AIC falls by 2 × 6 = 12, from 7535.490 to 7523.490. Each text is replaced
    // once, at its first occurrence, and has to be present: replace throws on npos.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"Number of Free Parameters                       30",
                                              "Number of Free Parameters                       24"},
          {"7535.490", "7523.490"},
          {"81.921*", "95.000*"},
          {"Degrees of Freedom                    24",
           "Degrees of Freedom                    30"}}) {
        text.replace(text.find(from), from.size(), to);
    }
    const std::filesystem::path more = std::filesystem::temp_directory_path() / "torquel-more.out";
    std::ofstream(more, std::ios::binary) << text;
    const CliResult mlr =
        Cli({"compare", "out=" + more.string(), "out=" + less.string(), "--format", "report"});
    EXPECT_TRUE(
        mlr.out.starts_with("Scaled chi-square difference test (Satorra & Bentler, 2001)\n"))
        << mlr.out;
    EXPECT_NE(mlr.out.find("Chisq of '" + more.string() +
                           "' is computed, its scaled chi square times its scaling correction "
                           "factor: the output prints no normal chi square."),
              std::string::npos)
        << mlr.out;
    const std::filesystem::path ml = test::OutputsFolder() / "invariance";
    const CliResult unscaled =
        Cli({"compare", "out=" + (ml / "sex-ML-metric.txt").string(),
             "out=" + (ml / "sex-ML-configural.txt").string(), "--format", "report"});
    EXPECT_TRUE(unscaled.out.starts_with(
        "Chi-square difference test (ML: the difference of the chi squares, no scaling)\n"))
        << unscaled.out;
    // Both ML outputs print the chi square that is compared, so the remark on a computed one must
    // not appear here.
    EXPECT_EQ(unscaled.out.find("is computed"), std::string::npos);
}

TEST(MplusRuns, TwoRunsGivenToTheWindowsAreToldApartByTheirFiles) {
    GivenOutputs given;
    given.Add("school.out", FileText(kRun));
    given.Add("sex.out", FileText(kRun));
    // Both files hold the same run, so the model names alone would be ambiguous. The label then
    // uses the file's name and the model's position in it; with one file, as below, the plain
    // names are enough.
    const std::vector<ComparisonOutcome> outcomes = given.Compare(false);
    ASSERT_FALSE(outcomes.empty());
    // Equal dfs come one after the other, each named by its file.
    EXPECT_EQ(outcomes.front().label, "sex.out#1 vs school.out#1");
    GivenOutputs one;
    one.Add("school.out", FileText(kRun));
    EXPECT_EQ(one.Compare(false).front().label, "metric vs configural");
}

TEST(MplusRuns, ARunThatComparesLogLikelihoodsIsCheckedAgainstThem) {
    // The models' table lists log-likelihoods (as a run of mixtures does):
    // the run's comparisons are held against the log-likelihood form.
    std::string text = FileText(kRun);
    // The ASSERT leaves only this lambda, not the test, so after a text that is not found the test
    // goes on with the unedited run and fails at the checks below.
    const auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    // Only the heading of the models' table is changed. That heading alone tells the reader to
    // take the run's comparisons as made from log-likelihoods.
    replace("     Model                  Parameters          Value     Freedom     P-Value",
            "     Model                  Parameters     Loglikelihood");
    replace("Metric against Configural                8.193", "Metric against Configural"
                                                              "                9.193");
    const std::vector<ModelOutput> models = ReadOutputs(text);
    ASSERT_EQ(models.size(), 3u);
    ASSERT_EQ(models[1].runComparisons.size(), 1u);
    EXPECT_TRUE(models[1].runComparisons[0].fromLikelihoods);
    // The statistic is twice the difference of two log-likelihoods. Each is printed to three
    // decimals, so it may be off by .0005, and the result by 2 × (.0005 + .0005) = .002 around
    // 8.192. The run's 8.193 would lie inside 8.190 to 8.194; the edited 9.193 does not.
    const ComparisonOutcome outcome =
        Compare({"metric", "2", {}, &models[1]}, {"configural", "1", {}, &models[0]}, "2>1", "");
    ASSERT_EQ(outcome.status, ComparisonStatus::Ok) << outcome.message;
    EXPECT_NE(
        outcome.Note().find("gives 9.193 on 6 df, where the log-likelihoods give from 8.18999 to "
                            "8.19401 on 6 df"),
        std::string::npos)
        << outcome.Note();
}

TEST(MplusRuns, UnderWlsmvTheRunsOwnTestIsTheTestAndNoOtherPairIsTaken) {
    const std::string wlsmv = EditedRun(
        "Estimator                                                       ML",
        "Estimator                                                    WLSMV", "torquel-wlsmv.out");
    // The chain asks for scalar against configural, a pair the run tested itself, so the result is
    // the run's printed 48.252 on 12 df.
    const CliResult run = Cli({"chain", wlsmv, "--against", "scalar=configural"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.out.find("comparison: scalar vs configural\nstatus: ok\nscaled_difference: "
                           "48.252\ndf: 12\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("the program's own difference test ('scalar against configural' of "
                           "the run's invariance testing) in 'scalar', line 56"),
              std::string::npos);
    // Each model of the run says how it is tested, the least constrained too.
    const CliResult shown = Cli({"show", wlsmv});
    ASSERT_EQ(shown.status, 0) << shown.errors;
    EXPECT_EQ(Count(shown.out, "  test: the run's own tests of its models (invariance testing), "
                               "as the program computed them\n"),
              3u)
        << shown.out;
    // The same models from a run of another title are not the run's pairs.
    const std::string other = EditedRun("Holzinger-Swineford by school, invariance testing;\n\n",
                                        "Another run;\n\n", "torquel-wlsmv-other.out");
    // "#3" and "#2" choose a model by its position in the run: scalar of one file against metric
    // of the other. Apart from the title, the two files are the same, so the title is what keeps
    // the run's own scalar against metric test from being used for this pair.
    const CliResult apart = Cli({"compare", "out=" + wlsmv + "#3", "out=" + other + "#2"});
    EXPECT_EQ(apart.status, 1);
    EXPECT_NE(apart.errors.find("(WLSMV) has no test but its run's own comparisons, against "
                                "'configural', 'metric' of that run;"),
              std::string::npos)
        << apart.errors;
}

} // namespace
} // namespace torquel
