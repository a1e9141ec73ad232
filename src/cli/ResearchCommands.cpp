#include "cli/ResearchCommands.h"

#include "cli/CliRun.h"
#include "cli/OutputFiles.h"
#include "research/Numbers.h"
#include "research/OutcomeWriter.h"
#include "research/OutputComparison.h"
#include "research/OutputShow.h"
#include "research/ShownText.h"
#include "runtime/Characters.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

namespace torquel {

namespace {

bool ParseFormat(const std::string& text, OutputFormat& format) {
    if (text == "text") {
        format = OutputFormat::Text;
    } else if (text == "csv") {
        format = OutputFormat::Csv;
    } else if (text == "json") {
        format = OutputFormat::Json;
    } else {
        return false;
    }
    return true;
}

// An option that takes a value, --NAME VALUE or --NAME=VALUE.
bool IsValueOption(const std::string& arg, std::string_view name) {
    return arg.starts_with(name) && (arg.size() == name.size() || arg[name.size()] == '=');
}

// The value of the option at args[i] (given as IsValueOption says); advances
// i past it. False with `problem` set when it has none.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
               std::string& value, std::string& problem) {
    if (args[i].size() > name.size()) {
        value = args[i].substr(name.size() + 1);
    } else if (i + 1 < args.size()) {
        value = args[++i];
    } else {
        problem = std::string(name) + " needs a value";
        return false;
    }
    return true;
}

// --format VALUE or --format=VALUE at args[i]; advances i past the value.
// Returns false with a message naming the value and the choices.
bool TakeFormat(const std::vector<std::string>& args, std::size_t& i, bool textAllowed,
                OutputFormat& format, std::string& problem) {
    std::string value;
    if (!TakeValue(args, i, "--format", value, problem)) {
        return false;
    }
    const char* choices = textAllowed ? "text, csv or json" : "csv or json";
    if (!ParseFormat(value, format) || (!textAllowed && format == OutputFormat::Text)) {
        problem = "unknown format ";
        problem += Quoted(value) + ": choose " + choices;
        return false;
    }
    return true;
}

bool IsFormatOption(const std::string& arg) {
    return IsValueOption(arg, "--format");
}

bool IsDigitsOption(const std::string& arg) {
    return IsValueOption(arg, "--digits");
}

// --digits N or --digits=N at args[i], N from 1 to 17; advances i past N.
bool TakeDigits(const std::vector<std::string>& args, std::size_t& i, int& digits,
                std::string& problem) {
    std::string value;
    if (!TakeValue(args, i, "--digits", value, problem)) {
        return false;
    }
    int n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || end != value.data() + value.size() || n < 1 ||
        n > kShortestDigits) {
        problem = "--digits takes a whole number from 1 to 17, not " + Quoted(value);
        return false;
    }
    digits = n;
    return true;
}

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// The forms of a model on the command line and what each takes.
struct ModelForm {
    const char* name;
    const char* values;
};
constexpr std::array<ModelForm, 4> kModelForms = {
    {{"sb", "SB,CHI,DF"}, {"sbc", "SB,C,DF"}, {"chic", "CHI,C,DF"}, {"ll", "LL,C,P"}}};

// FORM=a,b,c as the fields of one model, which view the argument itself.
// Returns why the argument is not one, or nothing.
std::optional<std::string> ParseModelArgument(std::string_view argument, ModelFields& fields) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos) {
        return Quoted(argument) + " is not a model: write FORM=a,b,c with FORM sb, sbc, chic or ll";
    }
    const std::string form = AsciiLower(argument.substr(0, equals));
    const auto known = std::find_if(kModelForms.begin(), kModelForms.end(),
                                    [&](const ModelForm& f) { return form == f.name; });
    if (known == kModelForms.end()) {
        std::string problem = "unknown form ";
        problem += Quoted(argument.substr(0, equals)) + " in " + Quoted(argument);
        return problem + ": choose sb, sbc, chic or ll";
    }
    std::vector<std::string_view> values;
    std::string_view rest = argument.substr(equals + 1);
    while (true) {
        const std::size_t comma = rest.find(',');
        values.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    if (values.size() != 3) {
        std::string problem = Quoted(argument) + " has " + std::to_string(values.size());
        problem += values.size() == 1 ? " value; " : " values; ";
        return problem + known->name + "= takes three: " + known->values;
    }
    if (form == "sb") {
        fields.sb = values[0], fields.chi = values[1], fields.df = values[2];
    } else if (form == "sbc") {
        fields.sb = values[0], fields.c = values[1], fields.df = values[2];
    } else if (form == "chic") {
        fields.chi = values[0], fields.c = values[1], fields.df = values[2];
    } else {
        fields.ll = values[0], fields.c = values[1], fields.p = values[2];
    }
    return std::nullopt;
}

// An output named as a model: out=FILE, out=FILE#N, out=-.
std::optional<OutputName> OutputArgument(std::string_view argument) {
    if (argument.size() < 4 || AsciiLower(argument.substr(0, 4)) != "out=") {
        return std::nullopt;
    }
    return ParseOutputName(argument.substr(4));
}

// The two models of compare, MORE and LESS, typed; returns why they cannot be read.
std::optional<std::string> ParseModels(const std::vector<std::string>& operands,
                                       ComparisonInput& input) {
    if (operands.size() != 2) {
        return "compare takes two models, MORE and LESS; " + std::to_string(operands.size()) +
               " given";
    }
    if (auto problem = ParseModelArgument(operands[0], input.more)) {
        return problem;
    }
    return ParseModelArgument(operands[1], input.less);
}

// Asks for the log-likelihood form of outputs that give both forms.
constexpr std::string_view kLogLikelihoodOption = "--loglikelihood";

constexpr const char* kCompareUsage =
    "Usage: torquel-cli compare MORE LESS [--c10 X] [--loglikelihood] [--format text|csv|json]\n"
    "                           [--digits N]\n";

constexpr const char* kBatchUsage =
    "Usage: torquel-cli batch FILE [--chain] [--format csv|json] [--digits N]\n";

constexpr const char* kChainUsage =
    "Usage: torquel-cli chain OUTPUT OUTPUT... [--loglikelihood] [--format text|csv|json]\n"
    "                         [--digits N]\n";

constexpr const char* kShowUsage = "Usage: torquel-cli show OUTPUT... [--format text|json]\n";

// The arguments of compare and batch: --help, --format, --digits and the operands,
// with each command's own options taken by `own`.
struct CommandLine {
    const char* command;
    const char* usage;
    const char* help;
    OutputFormat format;
    bool textAllowed;
    std::vector<std::string> operands;
    int digits = kDefaultDigits;

    // Empty to go on; otherwise the exit status (help shown, or bad usage).
    template <class OwnOption>
    std::optional<int> Parse(const std::vector<std::string>& args, OwnOption own, std::ostream& out,
                             std::ostream& err) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string problem;
            if (IsHelp(args[i])) {
                out << usage << '\n' << help << kOutputHelp << kResearchHelp;
                return kExitOk;
            }
            if (own(i)) {
                continue;
            }
            if (IsFormatOption(args[i]) || IsDigitsOption(args[i])) {
                const bool taken = IsFormatOption(args[i])
                                       ? TakeFormat(args, i, textAllowed, format, problem)
                                       : TakeDigits(args, i, digits, problem);
                if (!taken) {
                    err << "torquel-cli " << command << ": " << problem << '\n' << usage;
                    return kExitRejected;
                }
            } else if (args[i].starts_with("--")) {
                err << "torquel-cli " << command
                    << ": unknown option or missing value: " << ShownText(args[i]) << '\n'
                    << usage;
                return kExitRejected;
            } else {
                operands.push_back(args[i]);
            }
        }
        return std::nullopt;
    }
};

// Writes each outcome, reports each failed row on standard error, and gives
// the exit status: 1 when any row failed.
class OutcomeSink {
public:
    OutcomeSink(OutputFormat format, int digits, std::ostream& out, std::ostream& err)
        : writer_(format, out, digits), err_(err) {}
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

// Why a file cannot be read, in the system's words; empty when it can.
std::string UnreadableBecause(const std::string& path, std::ifstream& file) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return std::make_error_code(std::errc::is_a_directory).message();
    }
    errno = 0;
    file.open(path, std::ios::binary);
    if (!file) {
        return std::error_code(errno != 0 ? errno : EIO, std::generic_category()).message();
    }
    return {};
}

} // namespace

const char* const kCompareHelp =
    "compare: one comparison, each model in any of these forms (FORM=a,b,c):\n"
    "  sb=SB,CHI,DF    scaled chi square, normal chi square, df\n"
    "  sbc=SB,C,DF     scaled chi square, its scaling correction factor, df\n"
    "  chic=CHI,C,DF   normal chi square, its scaling correction factor, df\n"
    "  ll=LL,C,P       log-likelihood, its scaling correction factor, free parameters\n"
    "  out=FILE        read from an SEM program's output (FILE#N: its N-th output;\n"
    "                  -: standard input)\n"
    "  Example: torquel-cli compare ll=-2606,1.450,39 ll=-2583,1.546,47\n"
    "           torquel-cli compare out=metric.out out=configural.out\n"
    "  --loglikelihood (with out=) the log-likelihood form, not the chi square\n"
    "  --c10 X         the less constrained model's factor at the more constrained\n"
    "                  model's estimates: adds the strictly positive test\n"
    "  --format        text (default), csv or json\n";

const char* const kBatchHelp =
    "batch: many comparisons from a CSV file (FILE - reads standard input) whose\n"
    "first line names the columns: label, sb0, chi0, c0, df0, ll0, p0 for the more\n"
    "constrained model, the same ending in 1 for the less constrained one, and c10.\n"
    "Each model gives two of sb, chi and c with df, or ll, c and p, or names its\n"
    "SEM output in out0 or out1 (a path from the batch file's folder, FILE#N).\n"
    "  --chain         the file lists models (label, sb, chi, c, df, ll, p, out); they are\n"
    "                  sorted from the least constrained and each compared with the\n"
    "                  one before it (metric vs configural, scalar vs metric, ...)\n"
    "  --format        csv (default; '.' decimals) or json\n";

const char* const kChainHelp =
    "chain: the models of an invariance chain from their SEM outputs (OUTPUT is a\n"
    "file, out=FILE, FILE#N for the N-th output of a file that holds several, or -\n"
    "for standard input), sorted from the least constrained (the smallest df) and\n"
    "each compared with the one before it (metric vs configural, scalar vs metric).\n"
    "  Example: torquel-cli chain configural.out metric.out scalar.out\n"
    "  --loglikelihood the log-likelihood form (H0 value, its factor, free\n"
    "                  parameters) where the outputs print the chi square too\n"
    "  --format        text (default), csv or json\n";

const char* const kShowHelp =
    "show: what torquel-cli reads from each output, without comparing: program and\n"
    "version, estimator, observations and groups, data file, and every number with\n"
    "the line it came from, and which test the output can take.\n"
    "  --format        text (default) or json\n";

const char* const kOutputHelp =
    "\nSEM outputs (compare out=FILE, chain, show, batch's out columns):\n"
    "  Mplus .out files (versions 6 to 9) and lavaan summary() or print() text (0.5\n"
    "  on, also knitted with '## ' or '#> '). MLR, MLM and WLSM get the scaled\n"
    "  difference test, ML the ordinary one; MLMV, WLSMV and ULSMV only through a\n"
    "  printed DIFFTEST result; lavaan's mean-and-variance adjusted tests, and runs\n"
    "  that did not end normally, are refused with the reason. Two outputs must come\n"
    "  from one program and estimator and the same observations and groups.\n"
    "  Numbers keep the precision of their printed digits: the outcome gives\n"
    "  scaled_difference_low/high and p_low/high over every value that prints the\n"
    "  same, and says in its note when the digits do not decide the result.\n";

const char* const kResearchHelp =
    "\ncompare, batch and chain:\n"
    "  --digits N      significant digits of the numbers written, 1 to 17: 15 by\n"
    "                  default; 17 writes the shortest text that reads back the same\n"
    "Each comparison gives c0, c1, cd (and cd10), the chi-square difference, the\n"
    "scaled difference, its df and probability p, the unscaled test's p_unscaled,\n"
    "and a status: ok, negative statistic (no test possible), or error with the\n"
    "row and the reason (a cd that is zero up to rounding is an error); then\n"
    "scaled_difference_low/high and p_low/high (the range over every value that\n"
    "prints the same as the numbers given), a note and, for outputs, what was read.\n"
    "Numbers: an optional sign, digits with an optional point, an optional\n"
    "exponent (1e-3); probabilities to double precision.\n"
    "Exit status of compare, batch and chain: 0 every row computed, 1 some row\n"
    "failed, 2 bad usage or an unreadable file; of show: 0 every output read, 2\n"
    "one could not be. In every mode, an output that cannot be written gives exit\n"
    "status 1 and the system's reason.\n";

namespace {

// The models of a compare that names an output: each typed or read. Exit
// status 2 with the message when a model or an output cannot be had.
std::optional<int> CompareWithOutputs(const std::vector<std::string>& operands, OutputFiles& files,
                                      TestForm form, OutcomeSink& sink, std::ostream& err) {
    std::array<ModelSource, 2> models;
    int fromStandardInput = 0;
    for (std::size_t i = 0; i < models.size(); ++i) {
        models[i].name = operands[i];
        std::string problem;
        if (const std::optional<OutputName> name = OutputArgument(operands[i])) {
            models[i].name = name->shown;
            if (name->path == "-" && ++fromStandardInput > 1) {
                problem = "standard input can give one model only";
            } else if (const std::optional<FoundOutput> found = files.Find(*name, problem)) {
                models[i].output = found->output;
            }
        } else if (auto bad = ParseModelArgument(operands[i], models[i].fields)) {
            problem = *bad;
        }
        if (!problem.empty()) {
            err << "torquel-cli compare: " << problem << '\n';
            return kExitRejected;
        }
    }
    sink.Take(CompareSources(models[0], models[1], "1", form));
    return std::nullopt;
}

// The output an operand of chain or show names: out=FILE or FILE alone.
OutputName OperandOutput(const std::string& operand) {
    return OutputArgument(operand).value_or(ParseOutputName(operand));
}

// The outputs an operand list names; nothing when one cannot be had (the
// message is written).
std::optional<std::vector<std::pair<OutputName, FoundOutput>>>
FindOutputs(const std::vector<std::string>& operands, OutputFiles& files, const char* command,
            std::ostream& err) {
    std::vector<std::pair<OutputName, FoundOutput>> found;
    for (const std::string& operand : operands) {
        const OutputName name = OperandOutput(operand);
        std::string problem;
        const std::optional<FoundOutput> output = files.Find(name, problem);
        if (!output) {
            err << "torquel-cli " << command << ": " << problem << '\n';
            return std::nullopt;
        }
        found.emplace_back(name, *output);
    }
    return found;
}

bool NoOwnOption(std::size_t&) {
    return false;
}

} // namespace

namespace {

// What compare was given besides its models.
struct CompareOptions {
    int c10Count = 0;
    TestForm form = TestForm::Chosen;
};

// Why the models and options of compare cannot go together, or nothing; the
// typed models are read into `input`.
std::optional<std::string> CompareUsageProblem(const std::vector<std::string>& operands,
                                               const CompareOptions& options, bool namesOutput,
                                               ComparisonInput& input) {
    if (operands.size() != 2 || !namesOutput) {
        if (auto problem = ParseModels(operands, input)) {
            return problem;
        }
    } else if (options.c10Count > 0) {
        return "--c10 goes with typed models only, not with out=";
    }
    if (options.form == TestForm::LogLikelihood && !namesOutput) {
        return "--loglikelihood goes with out=: typed models give their form themselves";
    }
    if (options.c10Count > 1) {
        return "--c10 is given " + std::to_string(options.c10Count) + " times; give it once";
    }
    return std::nullopt;
}

} // namespace

int RunCompareCommand(const std::vector<std::string>& args, std::istream& standardInput,
                      std::ostream& out, std::ostream& err) {
    ComparisonInput input;
    input.row = "1";
    CommandLine line{"compare", kCompareUsage, kCompareHelp, OutputFormat::Text, true, {}};
    CompareOptions options;
    const auto own = [&](std::size_t& i) {
        if (args[i] == kLogLikelihoodOption) {
            options.form = TestForm::LogLikelihood;
            return true;
        }
        if (args[i] != "--c10" || i + 1 >= args.size()) {
            return false;
        }
        input.c10 = args[++i];
        ++options.c10Count;
        return true;
    };
    if (const std::optional<int> done = line.Parse(args, own, out, err)) {
        return *done;
    }
    const bool namesOutput =
        std::any_of(line.operands.begin(), line.operands.end(),
                    [](const std::string& a) { return OutputArgument(a).has_value(); });
    if (const auto problem = CompareUsageProblem(line.operands, options, namesOutput, input)) {
        err << "torquel-cli compare: " << *problem << '\n' << kCompareUsage;
        return kExitRejected;
    }
    OutcomeSink sink(line.format, line.digits, out, err);
    if (!namesOutput) {
        sink.Take(Compare(input));
        return sink.Finish();
    }
    OutputFiles files(standardInput);
    if (const auto failed = CompareWithOutputs(line.operands, files, options.form, sink, err)) {
        return *failed;
    }
    return sink.Finish();
}

int RunChainCommand(const std::vector<std::string>& args, std::istream& standardInput,
                    std::ostream& out, std::ostream& err) {
    CommandLine line{"chain", kChainUsage, kChainHelp, OutputFormat::Text, true, {}};
    TestForm form = TestForm::Chosen;
    const auto own = [&](std::size_t& i) {
        form = args[i] == kLogLikelihoodOption ? TestForm::LogLikelihood : form;
        return args[i] == kLogLikelihoodOption;
    };
    if (const std::optional<int> done = line.Parse(args, own, out, err)) {
        return *done;
    }
    if (line.operands.size() < 2) {
        err << "torquel-cli chain: a chain needs two outputs or more; " << line.operands.size()
            << " given\n"
            << kChainUsage;
        return kExitRejected;
    }
    OutputFiles files(standardInput);
    const auto found = FindOutputs(line.operands, files, "chain", err);
    if (!found) {
        return kExitRejected;
    }
    std::vector<ModelSource> models;
    for (const auto& [name, output] : *found) {
        models.push_back({name.shown, output.output, {}, {}});
    }
    OutcomeSink sink(line.format, line.digits, out, err);
    for (const ComparisonOutcome& outcome : ChainSources(models, form)) {
        if (!sink.Take(outcome)) {
            break;
        }
    }
    return sink.Finish();
}

int RunShowCommand(const std::vector<std::string>& args, std::istream& standardInput,
                   std::ostream& out, std::ostream& err) {
    CommandLine line{"show", kShowUsage, kShowHelp, OutputFormat::Text, true, {}};
    if (const std::optional<int> done = line.Parse(args, NoOwnOption, out, err)) {
        return *done;
    }
    if (line.operands.empty() || line.format == OutputFormat::Csv) {
        err << "torquel-cli show: "
            << (line.operands.empty() ? "name one output or more" : "show writes text or json")
            << '\n'
            << kShowUsage;
        return kExitRejected;
    }
    OutputFiles files(standardInput);
    const auto found = FindOutputs(line.operands, files, "show", err);
    if (!found) {
        return kExitRejected;
    }
    const bool json = line.format == OutputFormat::Json;
    std::string text = json ? "[" : "";
    for (std::size_t i = 0; i < found->size(); ++i) {
        const auto& [name, output] = (*found)[i];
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
}

namespace {

// The batch file's stream: standard input for "-", else the file opened into
// `file`; nothing when it cannot be read (the reason is written).
std::istream* OpenBatchInput(const std::string& path, std::istream& standardInput,
                             std::ifstream& file, std::ostream& err) {
    if (path == "-") {
        return &standardInput;
    }
    const std::string reason = UnreadableBecause(path, file);
    if (!reason.empty()) {
        err << "torquel-cli batch: cannot read " << ShownText(path) << ": " << reason << '\n';
        return nullptr;
    }
    return &file;
}

} // namespace

int RunBatchCommand(const std::vector<std::string>& args, std::istream& standardInput,
                    std::ostream& out, std::ostream& err) {
    bool chain = false;
    CommandLine line{"batch", kBatchUsage, kBatchHelp, OutputFormat::Csv, false, {}};
    const auto chainOption = [&](std::size_t& i) {
        chain = chain || args[i] == "--chain";
        return args[i] == "--chain";
    };
    if (const std::optional<int> done = line.Parse(args, chainOption, out, err)) {
        return *done;
    }
    if (line.operands.size() != 1) {
        err << kBatchUsage;
        return kExitRejected;
    }
    const std::string& path = line.operands[0];
    std::ifstream file;
    std::istream* in = OpenBatchInput(path, standardInput, file, err);
    if (!in) {
        return kExitRejected;
    }
    CsvTable table(*in, chain ? kChainColumns : kPairColumns);
    std::string problem;
    if (!table.Open(problem)) {
        err << "torquel-cli batch: " << problem << '\n';
        return kExitRejected;
    }
    OutcomeSink sink(line.format, line.digits, out, err);
    // Outputs named in the file are found from its folder.
    OutputFiles outputs(standardInput, path == "-" ? std::filesystem::path()
                                                   : std::filesystem::path(path).parent_path());
    if (chain) {
        CompareChainRows(table, outputs, [&](const ComparisonOutcome& o) { return sink.Take(o); });
    } else {
        // Row by row, so a file of any length runs in constant memory.
        CsvRow row;
        while (table.Next(row) && sink.Take(ComparePairRow(row, outputs))) {
        }
    }
    if (table.ReadFailed()) {
        err << "torquel-cli batch: the file could not be read to its end (line " << table.Lines()
            << "): " << table.ReadError() << "\n";
        sink.Fail();
    }
    return sink.Finish();
}

} // namespace torquel
