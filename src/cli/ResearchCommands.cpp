#include "cli/ResearchCommands.h"

#include "cli/CliRun.h"
#include "cli/CommandLine.h"
#include "cli/Help.h"
#include "comparing/Chain.h"
#include "outputs/OutputFiles.h"
#include "outputs/OutputShow.h"
#include "runtime/Characters.h"
#include "runtime/TextFile.h"
#include "tables/BatchRows.h"
#include "tables/InvarianceCsv.h"
#include "tables/InvarianceTable.h"
#include "tables/OutcomeWriter.h"
#include "text/Refusal.h"
#include "text/ShownText.h"

#include <algorithm>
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
                          {kAgainst, kCfiLimit, kRmseaLimit, kSrmrLimit}};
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

// An argument that names its model, NAME=out=FILE: the name, and the rest
// (out=FILE); any other argument as it stands, without a name.
struct NamedArgument {
    std::optional<std::string> name;
    std::string_view rest;
};

NamedArgument SplitName(std::string_view argument) {
    const std::size_t named = argument.find("=out=");
    if (named == std::string_view::npos || named == 0 ||
        argument.substr(0, named).find('=') != std::string_view::npos) {
        return {std::nullopt, argument};
    }
    return {std::string(argument.substr(0, named)), argument.substr(named + 1)};
}

// An output named as a model or an operand: out=FILE, out=FILE#N, out=-,
// each perhaps after NAME=.
std::optional<OutputName> OutputArgument(std::string_view argument) {
    const std::string_view rest = SplitName(argument).rest;
    if (rest.size() < 4 || AsciiLower(rest.substr(0, 4)) != "out=") {
        return std::nullopt;
    }
    return ParseOutputName(rest.substr(4));
}

// The name NAME=out=FILE gives its model, or none.
std::optional<std::string> ModelNameArgument(std::string_view argument) {
    return OutputArgument(argument) ? SplitName(argument).name : std::nullopt;
}

bool NamesOutput(const std::vector<std::string>& operands) {
    return std::any_of(operands.begin(), operands.end(),
                       [](const std::string& a) { return OutputArgument(a).has_value(); });
}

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

// A model of compare: typed (named by its argument beside an output), or
// read from its output.
Model ModelOfOperand(const std::string& operand, bool outputs, OutputFiles& files) {
    const std::optional<OutputName> name = OutputArgument(operand);
    if (!name) {
        return Model{outputs ? operand : "", "", TypedNumbers(operand), nullptr};
    }
    return Model{
        ModelNameArgument(operand).value_or(name->shown), "", {}, files.Find(*name).output};
}

// Every output an operand list names, for show and chain: a file named
// without #N gives each of its outputs ("report.md#2" where it holds
// several), FILE#N the one.
std::vector<std::pair<OutputName, FoundOutput>>
EveryOutput(const std::vector<std::string>& operands, OutputFiles& files) {
    std::vector<std::pair<OutputName, FoundOutput>> found;
    for (const std::string& operand : operands) {
        const OutputName name = OutputArgument(operand).value_or(ParseOutputName(operand));
        if (name.index != 0) {
            found.emplace_back(name, files.Find(name));
            continue;
        }
        const std::vector<ModelOutput>& all = files.All(name);
        for (std::size_t i = 0; i < all.size(); ++i) {
            OutputName each = name;
            each.index = i + 1;
            each.shown = all.size() > 1 ? name.shown + "#" + std::to_string(i + 1) : name.shown;
            found.emplace_back(each, FoundOutput{&all[i], i + 1, all.size()});
        }
    }
    return found;
}

// A chain's operand: NAME=FILE names its model; FILE alone (or a path that
// holds '=' and names a file) takes its name from the file.
struct NamedOperand {
    std::string name; // empty: named by its file
    std::string file;
};

NamedOperand NamedOperandOf(const std::string& operand) {
    if (const std::optional<std::string> name = ModelNameArgument(operand)) {
        return {*name, operand.substr(name->size() + 1)};
    }
    const std::size_t equals = operand.find('=');
    if (equals == std::string::npos || equals == 0 || OutputArgument(operand) ||
        std::filesystem::exists(PathOfUtf8(operand))) {
        return {"", operand};
    }
    return {operand.substr(0, equals), operand.substr(equals + 1)};
}

// The chain's models, each named by its operand or its file (a file's name
// that two models would share names them by their paths as given).
std::vector<ChainEntry> ChainEntries(const std::vector<std::string>& operands, OutputFiles& files) {
    std::vector<ChainEntry> entries;
    std::vector<std::string> shown;
    std::vector<bool> given; // named by the user
    for (const std::string& operand : operands) {
        const NamedOperand named = NamedOperandOf(operand);
        for (const auto& [name, found] : EveryOutput({named.file}, files)) {
            const std::string model =
                named.name.empty() ? ModelNameOf(name.path == "-" ? "standard input" : name.path,
                                                 *found.output, found.index, found.count)
                                   : (found.count > 1 && named.file.find('#') == std::string::npos
                                          ? named.name + "#" + std::to_string(found.index)
                                          : named.name);
            entries.push_back(
                {Model{model, std::to_string(entries.size() + 1), {}, found.output}, std::nullopt});
            shown.push_back(named.name.empty() ? name.shown : model);
            given.push_back(!named.name.empty());
        }
    }
    NameApart(entries, shown);
    // A name the user gave twice cannot say which model a table's row or a
    // reference means.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            if (entries[i].model.name == entries[j].model.name && given[i]) {
                throw Refusal("the name " + Quoted(entries[i].model.name, kWholeText) +
                              " is given to two models (the " + std::to_string(i + 1) +
                              ". and the " + std::to_string(j + 1) +
                              ".): each needs a name of its own");
            }
        }
    }
    return entries;
}

// --against MORE=LESS: each names two models of the chain.
void SetReferences(std::vector<ChainEntry>& entries, const std::vector<std::string>& against) {
    const auto named = [&](const std::string& name) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const ChainEntry& e) { return e.model.name == name; });
    };
    for (const std::string& pair : against) {
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            throw Refusal("--against takes MORE=LESS, two models' names, not " + Quoted(pair));
        }
        const std::string more = pair.substr(0, equals);
        const std::string less = pair.substr(equals + 1);
        for (const std::string& name : {more, less}) {
            if (named(name) == entries.end()) {
                std::string names;
                for (const ChainEntry& e : entries) {
                    names.append(names.empty() ? "" : ", ")
                        .append(Quoted(e.model.name, kWholeText));
                }
                throw Refusal("--against names " + Quoted(name, kWholeText) +
                              ", which is no model of the chain (" + names + ")");
            }
        }
        named(more)->against = less;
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
    return limits;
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
    } else if (line.format == OutputFormat::Markdown) {
        out << MarkdownTable(table);
    } else {
        out << ChainReport(table);
    }
    out.flush();
    return !out ? kExitRunTimeError : (failed ? kExitRunTimeError : kExitOk);
}

void CheckOneStandardInput(const std::vector<std::string>& operands) {
    const auto fromStandardInput = std::count_if(operands.begin(), operands.end(), [](auto& a) {
        const std::optional<OutputName> name = OutputArgument(a);
        return name && name->path == "-";
    });
    if (fromStandardInput > 1) {
        throw Refusal("standard input can give one model only");
    }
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
        const FitLimits limits = LimitsOf(line);
        if (line.format != OutputFormat::Text && line.format != OutputFormat::Json) {
            return WriteTable(line, entries, limits, out, err);
        }
        OutcomeSink sink(line, out, err);
        CompareChain(entries, OptionsOf(line),
                     [&](const ComparisonOutcome& outcome) { return sink.Take(outcome); });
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
