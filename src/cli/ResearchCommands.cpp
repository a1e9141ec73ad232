#include "cli/ResearchCommands.h"

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/Help.h"
#include "comparing/Chain.h"
#include "outputs/OutputFiles.h"
#include "outputs/OutputShow.h"
#include "tables/BatchRows.h"
#include "tables/ChainModels.h"
#include "tables/InvarianceCsv.h"
#include "tables/InvarianceTable.h"
#include "tables/MakePaperTable.h"
#include "tables/OutcomeWriter.h"
#include "tables/PaperFormats.h"
#include "tables/StepDecision.h"
#include "tables/TableFormats.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <filesystem>
#include <fstream>
#include <ostream>

namespace torquel {

namespace {

// Asks for the log-likelihood form of outputs that give both forms.
constexpr std::string_view kLogLikelihood = "--loglikelihood";
// Says that outputs whose data files differ in name hold one data set.
constexpr std::string_view kSameData = "--same-data";

const CommandRules kCompare{"compare", kCompareUsage, kCompareHelp, OutputFormat::Text,
                            true,      true,          true,         {kLogLikelihood, kSameData},
                            true};
// A model tested against another than the one before it: --against MORE=LESS.
constexpr std::string_view kAgainst = "--against";
// The limits of the changes in CFI, RMSEA and SRMR.
constexpr std::string_view kCfiLimit = "--cfi-limit";
constexpr std::string_view kRmseaLimit = "--rmsea-limit";
constexpr std::string_view kSrmrLimit = "--srmr-limit";
// What a step constrains where its model's name does not tell: --level NAME=loadings.
constexpr std::string_view kLevel = "--level";

const CommandRules kChain{"chain",
                          kChainUsage,
                          kChainHelp,
                          OutputFormat::Text,
                          true,
                          true,
                          true,
                          {kLogLikelihood, kSameData},
                          false,
                          true,
                          {kAgainst, kCfiLimit, kRmseaLimit, kSrmrLimit, kLevel}};
const CommandRules kShow{"show", kShowUsage, kShowHelp, OutputFormat::Text, true, false, false, {}};
const CommandRules kBatch{"batch", kBatchUsage, kBatchHelp, OutputFormat::Csv,
                          false,   true,        false,      {"--chain", kSameData}};

// Runs a command: its arguments read and checked against its usage (a
// refusal there shows the usage, exit status 2), then its body (a refusal of
// an input, such as a file that cannot be read: exit status 2).
template <class Usage, class Body>
int RunCommand(const CommandRules& rules, const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err, Usage checkUsage, Body body) {
    CommandLine line;
    try {
        line = ReadCommandLine(args, rules);
        if (line.help) {
            out << rules.usage << '\n' << rules.help << kOutputHelp << kResearchHelp;
            return kExitOk;
        }
        checkUsage(line);
    } catch (const Refusal& refusal) {
        err << "torquel-cli " << rules.name << ": " << refusal.Why() << '\n' << rules.usage;
        return kExitRejected;
    }
    try {
        return body(line);
    } catch (const Refusal& refusal) {
        err << "torquel-cli " << rules.name << ": " << refusal.Why() << '\n';
        return kExitRejected;
    }
}

// Writes each outcome, reports each failed row on standard error, and gives
// the exit status: 1 when any row failed.
class OutcomeSink {
public:
    OutcomeSink(const CommandLine& line, std::ostream& out, std::ostream& err)
        : writer_(line.format, out, line.digits), err_(err) {}
    // False once the output can take no more (main reports why).
    bool Take(const ComparisonOutcome& outcome) {
        writer_.Write(outcome);
        if (outcome.status == ComparisonStatus::Error) {
            err_ << "torquel-cli: " << outcome.message << '\n';
            failed_ = true;
        }
        return writer_.Good();
    }
    void Fail() { failed_ = true; }
    int Finish() {
        writer_.Finish();
        return failed_ ? kExitRunTimeError : kExitOk;
    }

private:
    OutcomeWriter writer_;
    std::ostream& err_;
    bool failed_ = false;
};

// The options of a comparison; c10 typed, or the M10 run's output
// (--c10 out=FILE), found through `files`.
ComparisonOptions OptionsOf(const CommandLine& line, OutputFiles* files = nullptr) {
    ComparisonOptions options;
    options.form = line.Has(kLogLikelihood) ? TestForm::LogLikelihood : TestForm::Chosen;
    options.sameData = line.Has(kSameData);
    if (line.c10.empty()) {
        return options;
    }
    if (const std::optional<OutputName> m10 = OutputArgument(line.c10.front()); m10 && files) {
        options.m10 = Model{m10->shown, "", {}, files->Find(*m10).output};
    } else {
        options.c10 = line.c10.front();
    }
    return options;
}

// compare's models and options go together.
void CheckCompareUsage(const CommandLine& line) {
    if (line.operands.size() != 2) {
        throw Refusal("compare takes two models, MORE and LESS; " +
                      std::to_string(line.operands.size()) + " given");
    }
    const bool outputs = NamesOutput(line.operands);
    for (const std::string& operand : line.operands) {
        if (!OutputArgument(operand)) {
            TypedNumbers(operand); // a typed model that cannot be read is a usage error
        }
    }
    if (line.Has(kLogLikelihood) && !outputs) {
        throw Refusal("--loglikelihood goes with out=: typed models give their form themselves");
    }
    if (line.c10.size() > 1) {
        throw Refusal("--c10 is given " + std::to_string(line.c10.size()) + " times; give it once");
    }
}

FitLimits LimitsOf(const CommandLine& line) {
    FitLimits limits;
    const auto set = [&](std::string_view option, std::optional<std::string>& limit) {
        for (const std::string& value : line.Values(option)) {
            limit = FitLimitOption(option, value);
        }
    };
    set(kCfiLimit, limits.cfi);
    set(kRmseaLimit, limits.rmsea);
    set(kSrmrLimit, limits.srmr);
    for (const std::string& value : line.Values(kLevel)) {
        limits.levels.push_back(FitLevelOption(kLevel, value));
    }
    return limits;
}

// Each --level names a model of the chain.
void CheckLevels(const FitLimits& limits, const std::vector<ChainEntry>& entries) {
    for (const auto& level : limits.levels) {
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const ChainEntry& e) { return e.model.name == level.first; })) {
            std::string names;
            for (const ChainEntry& e : entries) {
                names.append(names.empty() ? "" : ", ").append(Quoted(e.model.name, kWholeText));
            }
            throw Refusal(std::string(kLevel) + " names " + Quoted(level.first, kWholeText) +
                          ", which is no model of the chain (" + names + ")");
        }
    }
}

// The chain as an invariance table: CSV, Markdown, or the report's text
// with each comparison after it; each refused step said on standard error.
int WriteTable(const CommandLine& line, const std::vector<ChainEntry>& entries,
               const FitLimits& limits, std::ostream& out, std::ostream& err) {
    const ComparisonOptions options = OptionsOf(line);
    std::vector<ComparisonOutcome> outcomes = CompareChain(entries, options);
    bool failed = false;
    for (const ComparisonOutcome& outcome : outcomes) {
        if (outcome.status == ComparisonStatus::Error) {
            err << "torquel-cli: " << outcome.message << '\n';
            failed = true;
        }
    }
    const InvarianceTable table = TableOf(entries, std::move(outcomes), options.form, limits);
    if (line.format == OutputFormat::Csv) {
        out << InvarianceCsv(table, line.digits);
    } else if (line.format == OutputFormat::Markdown || line.format == OutputFormat::Html ||
               line.format == OutputFormat::Latex) {
        const PaperTable paper = PaperTableOf(table);
        out << (line.format == OutputFormat::Markdown ? PaperMarkdown(paper)
                : line.format == OutputFormat::Html   ? PaperHtml(paper)
                                                      : PaperLatex(paper));
        if (!FitsPortrait(paper)) {
            err << "torquel-cli: " << kLandscapeAdvice << '\n';
        }
    } else {
        out << ChainReport(table);
    }
    out.flush();
    return !out ? kExitRunTimeError : (failed ? kExitRunTimeError : kExitOk);
}

} // namespace

int RunCompareCommand(const std::vector<std::string>& args, std::istream& standardInput,
                      std::ostream& out, std::ostream& err) {
    return RunCommand(kCompare, args, out, err, CheckCompareUsage, [&](const CommandLine& line) {
        CheckOneStandardInput(line.operands);
        OutputFiles files(standardInput);
        const bool outputs = NamesOutput(line.operands);
        const Model more = ModelOfOperand(line.operands[0], outputs, files);
        const Model less = ModelOfOperand(line.operands[1], outputs, files);
        const std::string label = outputs ? more.name + " vs " + less.name : "";
        OutcomeSink sink(line, out, err);
        sink.Take(Compare(more, less, "1", label, OptionsOf(line, &files)));
        return sink.Finish();
    });
}

int RunChainCommand(const std::vector<std::string>& args, std::istream& standardInput,
                    std::ostream& out, std::ostream& err) {
    const auto usage = [](const CommandLine& line) {
        if (line.operands.empty()) {
            throw Refusal("a chain needs two outputs or more; none given");
        }
    };
    return RunCommand(kChain, args, out, err, usage, [&](const CommandLine& line) {
        OutputFiles files(standardInput);
        std::vector<ChainEntry> entries = ChainEntries(line.operands, files);
        SetReferences(entries, line.Values(kAgainst));
        NumberAsTableRows(entries, OptionsOf(line).form);
        const FitLimits limits = LimitsOf(line);
        CheckLevels(limits, entries);
        if (line.format != OutputFormat::Text && line.format != OutputFormat::Json) {
            return WriteTable(line, entries, limits, out, err);
        }
        OutcomeSink sink(line, out, err);
        if (line.format != OutputFormat::Json) {
            CompareChain(entries, OptionsOf(line),
                         [&](const ComparisonOutcome& outcome) { return sink.Take(outcome); });
            return sink.Finish();
        }
        // JSON gives each step's decision as the table judges it: the
        // table's variants come from its models alone.
        const InvarianceTable columns = TableOf(entries, {}, OptionsOf(line).form, limits);
        CompareChain(entries, OptionsOf(line), [&](const ComparisonOutcome& outcome) {
            ComparisonOutcome judged = outcome;
            StepJudgement judgement = JudgementOf(columns, judged);
            if (!judgement.judged.empty()) {
                judged.decision = judgement.decision;
                judged.judged = std::move(judgement.judged);
            }
            return sink.Take(judged);
        });
        return sink.Finish();
    });
}

int RunShowCommand(const std::vector<std::string>& args, std::istream& standardInput,
                   std::ostream& out, std::ostream& err) {
    const auto usage = [](const CommandLine& line) {
        if (line.operands.empty()) {
            throw Refusal("name one output or more");
        }
    };
    return RunCommand(kShow, args, out, err, usage, [&](const CommandLine& line) {
        OutputFiles files(standardInput);
        const bool json = line.format == OutputFormat::Json;
        std::string text = json ? "[" : "";
        const auto found = EveryOutput(line.operands, files);
        for (std::size_t i = 0; i < found.size(); ++i) {
            const auto& [name, output] = found[i];
            if (json) {
                text += i ? ",\n " : "\n ";
                text += OutputJson(name.shown, output.index, output.count, *output.output);
            } else {
                text += i ? "\n" : "";
                text += OutputText(name.shown, output.index, output.count, *output.output);
            }
        }
        out << text << (json ? "\n]\n" : "");
        out.flush();
        return out ? kExitOk : kExitRunTimeError;
    });
}

int RunBatchCommand(const std::vector<std::string>& args, std::istream& standardInput,
                    std::ostream& out, std::ostream& err) {
    const auto usage = [](const CommandLine& line) {
        if (line.operands.size() != 1) {
            throw Refusal("batch takes one file; " + std::to_string(line.operands.size()) +
                          " given");
        }
    };
    return RunCommand(kBatch, args, out, err, usage, [&](const CommandLine& line) {
        const std::string& path = line.operands[0];
        std::ifstream file;
        if (path != "-") {
            try {
                OpenToRead(path, file);
            } catch (const Refusal& unread) {
                throw Refusal("cannot read " + ShownText(path) + ": " + unread.Why());
            }
        }
        const bool chain = line.Has("--chain");
        CsvTable table(path == "-" ? standardInput : file, chain ? ChainColumns() : PairColumns());
        table.Open();
        OutcomeSink sink(line, out, err);
        // Outputs named in the file are found from its folder.
        OutputFiles outputs(standardInput, path == "-" ? std::filesystem::path()
                                                       : std::filesystem::path(path).parent_path());
        const auto take = [&](const ComparisonOutcome& o) { return sink.Take(o); };
        (chain ? CompareChainRows : ComparePairRows)(table, outputs, OptionsOf(line), take);
        if (table.ReadFailed()) {
            err << "torquel-cli batch: the file could not be read to its end (line "
                << table.Lines() << "): " << table.ReadError() << "\n";
            sink.Fail();
        }
        return sink.Finish();
    });
}

} // namespace torquel
