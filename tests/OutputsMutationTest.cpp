// Damaged outputs: each output file under tests/data/outputs cut inside a
// line that is read, with one line deleted, with two blocks swapped, or
// joined to another file without a line end, must give the numbers the
// whole file gives, or a refusal; never other numbers as a usable output.
// Every cut, deletion, swap and join is tried (some 80,000 readings, a few
// seconds).
#include "outputs/FileText.h"
#include "outputs/ModelOutput.h"
#include "support/CaseName.h"
#include "support/SemOutputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace torquel {
namespace {

using test::OutputsFolder;

// Lines around the first and last line read whose deletion is tried.
constexpr std::size_t kMargin = 4;

using Fields = std::map<std::string, std::string>;

// What an output gives a comparison, each number and text by its field.
Fields FieldsOf(const ModelOutput& o) {
    Fields f;
    f["program"] = o.program;
    f["test"] = std::to_string(static_cast<int>(TestOf(o)));
    f["family"] =
        o.family.estimator + "\t" + o.family.robust + "\t" + (o.family.inferred ? "1" : "0");
    const auto text = [&](const char* name, const std::optional<PrintedText>& t) {
        if (t) {
            f[name] = t->text;
        }
    };
    const auto number = [&](const std::string& name, const std::optional<PrintedNumber>& n) {
        if (n) {
            f[name] = n->text;
        }
    };
    text("estimator", o.estimator);
    text("correction", o.correction);
    text("data file", o.dataFile);
    text("standard errors", o.standardErrors);
    text("run model", o.runModel);
    text("classes", o.latentClasses);
    number("observations", o.observations);
    number("groups", o.groupCount);
    number("chi", o.chiSquare);
    number("sb", o.scaledChiSquare);
    number("c", o.scalingFactor);
    number("df", o.df);
    number("ll", o.logLikelihood);
    number("ll c", o.logLikelihoodFactor);
    number("p", o.freeParameters);
    number("model parameters", o.modelParameters);
    number("equality constraints", o.equalityConstraints);
    if (o.logLikelihood && o.logLikelihoodFactor && o.freeParameters) {
        f["ll unusable"] = o.logLikelihoodUnusable.empty() ? "no" : "yes";
    }
    for (std::size_t g = 0; g < o.groups.size(); ++g) {
        f["group " + std::to_string(g + 1)] = o.groups[g].name + " " + o.groups[g].size.text;
    }
    for (const FitIndex& fit : o.fit) {
        f[std::string(fit.index) + " " + FitVariantName(fit.variant)] = fit.number.text;
    }
    if (o.differenceTest) {
        f["difftest"] = o.differenceTest->value.text + " " + o.differenceTest->df.text + " " +
                        o.differenceTest->p.text;
    }
    for (const RunComparison& c : o.runComparisons) {
        f["run against " + c.against] = c.value.text + " " + c.df.text + " " + c.p.text;
    }
    return f;
}

// A number printed to fewer places than the whole file's printing of it
// (Stata's footer before its estat gof) that holds it within its digits.
bool HoldsWithinItsDigits(const std::string& fewer, const std::string& more) {
    const std::size_t point = fewer.find('.');
    const std::size_t places = point == std::string::npos ? 0 : fewer.size() - point - 1;
    char* end = nullptr;
    const double a = std::strtod(fewer.c_str(), &end);
    if (end != fewer.c_str() + fewer.size() || fewer.empty()) {
        return false;
    }
    const double b = std::strtod(more.c_str(), &end);
    if (end != more.c_str() + more.size() || more.size() <= fewer.size()) {
        return false;
    }
    return std::abs(a - b) <= 0.5 * std::pow(10.0, -static_cast<double>(places)) * (1 + 1e-9);
}

// A family that says less than the whole file's and nothing else: no
// estimator where the whole file names one, a robust test inferred from the
// standard errors (unnamed, or agreeing in its first word) where the whole
// file names it.
bool SaysLess(const std::string& mutant, const std::string& whole) {
    const auto parts = [](const std::string& family) {
        const std::size_t a = family.find('\t');
        const std::size_t b = family.find('\t', a + 1);
        return std::array<std::string, 3>{family.substr(0, a), family.substr(a + 1, b - a - 1),
                                          family.substr(b + 1)};
    };
    const auto m = parts(mutant);
    const auto w = parts(whole);
    const auto first = [](const std::string& name) { return name.substr(0, name.find(' ')); };
    const bool estimator = m[0].empty() || m[0] == w[0];
    const bool robust =
        m[1] == w[1] || (m[2] == "1" && (m[1].empty() || first(m[1]) == first(w[1])));
    return estimator && robust;
}

// The first field of `mutant` that `whole` does not give alike, or "".
std::string Differing(const Fields& mutant, const Fields& whole) {
    for (const auto& [name, value] : mutant) {
        const auto it = whole.find(name);
        if (it == whole.end()) {
            return name + " " + value + " (the whole file gives none)";
        }
        if (it->second != value && !HoldsWithinItsDigits(value, it->second) &&
            !(name == "family" && SaysLess(value, it->second))) {
            return name + " " + value + " (the whole file gives " + it->second + ")";
        }
    }
    return {};
}

// Every usable output of the mutant gives what one output of the whole
// files gives; what the first that does not gives, else "".
std::string Fault(const std::string& mutant, const std::vector<Fields>& wholes) {
    for (const ModelOutput& output : ReadOutputs(mutant)) {
        if (TestOf(output) == OutputTest::Refused) {
            continue;
        }
        const Fields fields = FieldsOf(output);
        std::string nearest;
        std::size_t fewest = 0;
        bool matched = false;
        for (const Fields& whole : wholes) {
            const std::string differing = Differing(fields, whole);
            if (differing.empty()) {
                matched = true;
                break;
            }
            std::size_t differ = 0;
            for (const auto& [name, value] : fields) {
                differ += Differing({{name, value}}, whole).empty() ? 0 : 1;
            }
            if (nearest.empty() || differ < fewest) {
                nearest = differing, fewest = differ;
            }
        }
        if (!matched) {
            return "output at line " + std::to_string(output.firstLine) + " gives " +
                   (nearest.empty() ? "another program's output" : nearest);
        }
    }
    return {};
}

struct OutputFile {
    std::string name;
    std::string text; // as the readers take it (UTF-16 and SMCL made plain)
    std::vector<Fields> wholes;
    std::vector<std::string_view> lines; // views into text, line ends included
    std::vector<std::size_t> read;       // lines read (1 for the first)
};

// The lines of a text with their line ends (LF, CR LF or CR).
std::vector<std::string_view> LinesWithEnds(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::vector<OutputFile> OutputFiles() {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(OutputsFolder())) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && ext != ".tsv" && ext != ".R" && ext != ".Rnw" &&
            entry.path().filename() != "README.md") {
            paths.push_back(entry.path());
        }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<OutputFile> files;
    for (const auto& path : paths) {
        OutputFile file;
        file.name = std::filesystem::relative(path, OutputsFolder()).string();
        file.text = ReadableText(test::FileText(path));
        for (const ModelOutput& output : ReadOutputs(file.text)) {
            file.wholes.push_back(FieldsOf(output));
            for (const std::size_t line : LinesRead(output)) {
                file.read.push_back(line);
            }
        }
        std::sort(file.read.begin(), file.read.end());
        file.read.erase(std::unique(file.read.begin(), file.read.end()), file.read.end());
        files.push_back(std::move(file));
    }
    return files;
}

const std::vector<OutputFile>& Files() {
    static const std::vector<OutputFile> files = OutputFiles();
    return files;
}

// The text with lines [from, to) (0 for the first) left out.
std::string Without(const OutputFile& file, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        if (i < from || i >= to) {
            text += file.lines[i];
        }
    }
    return text;
}

// The one deletion that no other line of an excerpt tells: lavaan's
// "Number of equality constraints" from a summary cut before its AIC and
// its estimates (which show the constraints), so that the free parameters
// read are the model parameters.
bool Untold(const OutputFile& file, std::size_t line) {
    const std::string_view text = file.lines[line - 1];
    const bool constraints = text.find("Number of equality constraints") != std::string_view::npos;
    const bool told = file.text.find("Akaike (AIC)") != std::string::npos ||
                      file.text.find("(.p") != std::string::npos;
    return constraints && !told;
}

class DamagedOutput : public ::testing::Test {
protected:
    void SetUp() override {
        files_ = Files();
        for (OutputFile& file : files_) {
            file.lines = LinesWithEnds(file.text);
        }
    }

    void Expect(const OutputFile& file, const std::string& mutant, const std::string& how,
                const std::vector<Fields>& wholes) {
        ++tried_;
        const std::string fault = Fault(mutant, wholes);
        if (!fault.empty() && ++faults_ <= 20) {
            ADD_FAILURE() << file.name << ", " << how << ": " << fault;
        }
    }

    void TearDown() override {
        EXPECT_EQ(faults_, 0u) << "of " << tried_ << " mutants";
        RecordProperty("mutants", static_cast<int>(tried_));
    }

    std::vector<OutputFile> files_;
    std::size_t tried_ = 0;
    std::size_t faults_ = 0;
};

TEST_F(DamagedOutput, CutInsideALineReadGivesTheSameNumbersOrARefusal) {
    for (const OutputFile& file : files_) {
        std::vector<std::size_t> cuts; // byte offsets
        std::size_t offset = 0;
        for (std::size_t i = 0; i < file.lines.size(); ++i) {
            if (std::binary_search(file.read.begin(), file.read.end(), i + 1)) {
                for (std::size_t at = 1; at <= file.lines[i].size(); ++at) {
                    cuts.push_back(offset + at);
                }
            }
            offset += file.lines[i].size();
        }
        for (const std::size_t cut : cuts) {
            Expect(file, file.text.substr(0, cut), "cut at byte " + std::to_string(cut),
                   file.wholes);
        }
    }
}

TEST_F(DamagedOutput, ALineDeletedGivesTheSameNumbersOrARefusal) {
    for (const OutputFile& file : files_) {
        if (file.read.empty()) {
            continue;
        }
        const std::size_t first = file.read.front() > kMargin ? file.read.front() - kMargin : 1;
        const std::size_t last = std::min(file.read.back() + kMargin, file.lines.size());
        for (std::size_t line = first; line <= last; ++line) {
            if (Untold(file, line)) {
                continue;
            }
            Expect(file, Without(file, line - 1, line), "line " + std::to_string(line) + " deleted",
                   file.wholes);
        }
    }
}

// Blocks: runs of lines between blank ones.
TEST_F(DamagedOutput, TwoBlocksSwappedGiveTheSameNumbersOrARefusal) {
    for (const OutputFile& file : files_) {
        std::vector<std::pair<std::size_t, std::size_t>> blocks; // [begin, end) of lines
        for (std::size_t i = 0; i < file.lines.size(); ++i) {
            const bool blank =
                file.lines[i].find_first_not_of(" \t#>\r\n") == std::string_view::npos;
            if (blank) {
                continue;
            }
            if (blocks.empty() || blocks.back().second != i) {
                blocks.emplace_back(i, i + 1);
            } else {
                blocks.back().second = i + 1;
            }
        }
        const auto holdsRead = [&](std::pair<std::size_t, std::size_t> block) {
            const auto it = std::lower_bound(file.read.begin(), file.read.end(), block.first + 1);
            return it != file.read.end() && *it <= block.second;
        };
        for (std::size_t b = 0; b + 1 < blocks.size(); ++b) {
            if (!holdsRead(blocks[b]) && !holdsRead(blocks[b + 1])) {
                continue;
            }
            std::string text;
            const auto add = [&](std::size_t from, std::size_t to) {
                for (std::size_t i = from; i < to; ++i) {
                    text += file.lines[i];
                }
            };
            add(0, blocks[b].first);
            add(blocks[b + 1].first, blocks[b + 1].second);
            add(blocks[b].second, blocks[b + 1].first);
            add(blocks[b].first, blocks[b].second);
            add(blocks[b + 1].second, file.lines.size());
            Expect(file, text,
                   "blocks at lines " + std::to_string(blocks[b].first + 1) + " and " +
                       std::to_string(blocks[b + 1].first + 1) + " swapped",
                   file.wholes);
        }
    }
}

TEST_F(DamagedOutput, TwoFilesJoinedWithoutALineEndGiveTheirNumbersOrARefusal) {
    for (const OutputFile& first : files_) {
        for (const OutputFile& second : files_) {
            std::vector<Fields> wholes = first.wholes;
            wholes.insert(wholes.end(), second.wholes.begin(), second.wholes.end());
            std::string_view head = first.text;
            while (!head.empty() && (head.back() == '\n' || head.back() == '\r')) {
                head.remove_suffix(1);
            }
            Expect(first, std::string(head) + second.text, "joined to " + second.name, wholes);
        }
    }
}

} // namespace
} // namespace torquel

namespace torquel {
namespace {

// Each way a file is damaged, made from a real output of the project, and
// the refusal that says what is wrong.
struct DamageCase {
    const char* says;
    const char* file; // under tests/data/outputs
    const char* from; // the text changed ...
    std::string to;   // ... into this; "CUT" cuts the file after `from`
    const char* reason;
    std::size_t output = 0; // the output of the file that is refused
};

std::string Damaged(const DamageCase& c) {
    const std::string text = test::FileText(test::OutputsFolder() / c.file);
    const std::size_t at = text.find(c.from);
    if (at == std::string::npos) {
        ADD_FAILURE() << c.file << " does not hold " << c.from;
        return text;
    }
    const std::string_view from = c.from;
    if (c.to == "CUT") {
        return text.substr(0, at + from.size());
    }
    return text.substr(0, at) + c.to + text.substr(at + from.size());
}

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsRefusedSayingWhatIsWrong) {
    const DamageCase& c = GetParam();
    const std::vector<ModelOutput> outputs = ReadOutputs(Damaged(c));
    ASSERT_GT(outputs.size(), c.output);
    const ModelOutput& out = outputs[c.output];
    EXPECT_EQ(TestOf(out), OutputTest::Refused);
    EXPECT_NE(test::RefusalText(out).find(c.reason), std::string::npos) << test::RefusalText(out);
}

constexpr const char* kStata13 =
    "real/stata/diana-rausch__ResearchDataSexualityRelationship__log_13_Baseline_CFI-TLI.log";

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFile,
    ::testing::Values(
        DamageCase{"a Stata log cut inside estat gof's scaled chi square", kStata13,
                   "chi2sb_ms(105) |   5807", "CUT", "the file ends inside line 363", 3},
        DamageCase{"a Stata log cut at a line's end inside estat gof's table", kStata13,
                   "chi2_ms(105) |   6310.301   model vs. saturated\r\n", "CUT",
                   "cut off inside estat gof's table (it begins at line", 3},
        DamageCase{"a lavaan summary cut inside its log-likelihood's scaling factor",
                   "hs-free-MLR.txt", "1.1", "CUT", "cut off: the file ends inside line"},
        DamageCase{"a lavaan summary cut inside its robust CFI", "real/lavaan/hs-equal-MLR.txt",
                   "Comparative Fit Index (CFI)                    0.9", "CUT",
                   "the file ends inside line 27"},
        DamageCase{"an MLR summary without its 'Model Test User Model:' line", "hs-free-MLR.txt",
                   "Model Test User Model:\n", "", "stands under no 'Model Test User Model:'"},
        DamageCase{"a NUL inside the chi square", "real/lavaan/hs-equal-MLR.txt", "97.546",
                   std::string("97.5\0"
                               "46",
                               6),
                   "holds a control character (byte 0x00)"},
        DamageCase{"a scaling factor that is not chi over sb", "real/lavaan/hs-equal-MLR.txt",
                   "1.020", "1.520", "is not the normal chi square"},
        DamageCase{"the df columns that disagree", "real/lavaan/hs-equal-MLR.txt",
                   "Degrees of freedom                                27          27",
                   "Degrees of freedom                                27          28",
                   "printed as the df of one test, disagree"},
        DamageCase{"Stata's footer above estat gof that disagrees with it", kStata13,
                   "chi2(105) =   6310.30", "chi2(105) =   6410.30",
                   "disagree beyond their printed", 3},
        DamageCase{"an SRMR that is the baseline's chi square", "real/lavaan/hs-equal-MLR.txt",
                   "SRMR                                           0.",
                   "SRMR                                           623.",
                   "SRMR '623.070' (line 62)"}),
    test::CaseName());

TEST(DamagedFile, TwoMplusOutputsJoinedWithoutALineEndAreReadApart) {
    // State: an MLM output and an MLR output pasted into one file without a
    // line end between them. Expected: two outputs, each with its own
    // estimator and chi square (the second run's never in the first).
    const std::string first = test::FileText(test::OutputsFolder() / "hs-MLM.out");
    const std::string second = test::FileText(
        test::OutputsFolder() / "real/mplus/lavaan-mplus__HS_HS.mean.MLR.expected.out");
    std::string_view head = first;
    while (head.ends_with('\n') || head.ends_with('\r')) {
        head.remove_suffix(1);
    }
    const std::vector<ModelOutput> outputs = ReadOutputs(std::string(head) + second);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(test::Text(outputs[0].scaledChiSquare), "81.908");
    EXPECT_EQ(outputs[0].estimator ? outputs[0].estimator->text : "", "MLM");
    EXPECT_EQ(test::Text(outputs[1].scaledChiSquare), "81.921");
    EXPECT_EQ(outputs[1].estimator ? outputs[1].estimator->text : "", "MLR");
}

TEST(DamagedFile, TwoMplusOutputsJoinedWithTheSecondHeaderLostAreRefused) {
    // State: an output followed by another run whose header line is gone.
    // Expected: refused, naming the second run's heading, never the second
    // run's estimator or data with the first run's chi square.
    const std::string first = test::FileText(test::OutputsFolder() / "hs-MLM.out");
    std::string second = test::FileText(test::OutputsFolder() /
                                        "real/mplus/lavaan-mplus__HS_HS.mean.MLR.expected.out");
    second.erase(0, second.find('\n') + 1);
    const ModelOutput out = test::OnlyOutput(first + second);
    EXPECT_NE(
        test::RefusalText(out).find("the output holds a second run's SUMMARY OF ANALYSIS (line "),
        std::string::npos)
        << test::RefusalText(out);
}

TEST(DamagedFile, AKnittedSummaryCutAfterABarePrefixIsCutOffInsideItsTest) {
    // State: a knitted MLMV summary that ends in "#>" where a line of its
    // test began. Expected: refused as cut off inside its test, not taken as
    // a whole test without its df.
    const std::string text = test::FileText(test::OutputsFolder() / "real/lavaan/hs-equal-MLM.txt");
    const std::size_t statistic = text.find("#>   Test Statistic");
    ASSERT_NE(statistic, std::string::npos);
    const std::size_t next = text.find('\n', statistic) + 1;
    const ModelOutput out = test::OnlyOutput(text.substr(0, next) + "#>");
    EXPECT_NE(test::RefusalText(out).find("cut off inside its test of the user model"),
              std::string::npos)
        << test::RefusalText(out);
}

} // namespace
} // namespace torquel
