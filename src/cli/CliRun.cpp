#include "cli/CliRun.h"

#include "app/BuildInfo.h"
#include "app/Settings.h"
#include "cli/Help.h"
#include "cli/ResearchCommands.h"
#include "entry/Messages.h"
#include "results/MemoText.h"
#include "runtime/LineEnds.h"
#include "runtime/RunTimeError.h"
#include "stats/Pause.h"
#include "text/ShownText.h"
#include "worksheet/Compute.h"
#include "worksheet/EntryRows.h"
#include "worksheet/Report.h"

#include <ostream>

namespace torquel {

namespace {

// The usage of every form: the six entries' line, then each command's.
std::string Usage() {
    std::string usage = kSixEntryUsage;
    for (const char* command : {kCompareUsage, kBatchUsage, kChainUsage, kShowUsage}) {
        std::string line = command;
        line.replace(0, std::string_view("Usage: ").size(), "       ");
        usage += line;
    }
    return usage;
}

// Rejections go to standard error, each carriage return as a line break.
class StreamMessages : public Messages {
public:
    explicit StreamMessages(std::ostream& err) : err_(err) {}
    void Beep() override {}
    void Warning(const std::string& text) override { err_ << LineBreaksAsLf(text) << '\n'; }

private:
    std::ostream& err_;
};

// The tool has a standard error: the pause reports its line there and stops
// the computation instead of waiting for input.
class ReportingPause : public PauseHandler {
public:
    explicit ReportingPause(std::ostream& err) : err_(err) {}
    void Pause(const std::string& diagnostic) const override {
        err_ << diagnostic << '\n';
        throw RunTimeError("The computation was stopped");
    }

private:
    std::ostream& err_;
};

struct Invocation {
    std::string notes;
    bool crlf = false;
    std::vector<std::string> entries;
};

// Returns false and writes the usage when the arguments are off.
bool ParseArguments(const std::vector<std::string>& args, Invocation& call, std::ostream& err) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            call.entries.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--crlf") {
            call.crlf = true;
        } else if (arg == "--notes" && i + 1 < args.size()) {
            call.notes = args[++i];
        } else if (arg.starts_with("--notes=")) {
            call.notes = arg.substr(8);
        } else {
            err << "torquel-cli: unknown option or missing value: " << ShownText(arg) << '\n'
                << Usage();
            return false;
        }
    }
    if (call.entries.size() != kRowCount) {
        err << "torquel-cli: six entries are needed, " << call.entries.size() << " given\n"
            << Usage();
        return false;
    }
    return true;
}

int Compute(const Invocation& call, const std::string& separator, std::ostream& out,
            std::ostream& err) {
    ComputeRequest request;
    for (int row = 0; row < kRowCount; ++row) {
        request.rows[row] = EntryRow{kRowCaptions[row], call.entries[row]};
    }
    request.notesCaption = kNotesCaption;
    // Line breaks start notes lines; other control characters are written out.
    for (const std::string& line : MemoLines(call.notes)) {
        request.notesLines.push_back(ShownText(line, kWholeText));
    }
    request.decimalSeparator = separator;
    StreamMessages messages(err);
    const ComputeOutcome outcome =
        ComputeReport(request, messages, ReportingPause(err), [] {}); // no saved-inputs file
    if (!outcome.accepted) {
        return kExitRejected;
    }
    const std::string text = MemoAddedText(false, outcome.reportLines);
    out << (call.crlf ? text : CrLfToLf(text));
    return kExitOk;
}

} // namespace

int RunCli(const std::vector<std::string>& args, const std::string& decimalSeparator,
           std::istream& in, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args.front() == "compare") {
        return RunCompareCommand({args.begin() + 1, args.end()}, in, out, err);
    }
    if (!args.empty() && args.front() == "chain") {
        return RunChainCommand({args.begin() + 1, args.end()}, in, out, err);
    }
    if (!args.empty() && args.front() == "show") {
        return RunShowCommand({args.begin() + 1, args.end()}, in, out, err);
    }
    if (!args.empty() && args.front() == "batch") {
        return RunBatchCommand({args.begin() + 1, args.end()}, in, out, err);
    }
    for (const std::string& arg : args) {
        if (arg == "--") {
            break;
        }
        if (arg == "--help" || arg == "-h") {
            out << Usage() << '\n'
                << kSixEntryHelp << kCompareHelp << '\n'
                << kBatchHelp << '\n'
                << kChainHelp << '\n'
                << kShowHelp << kOutputHelp << kResearchHelp;
            return kExitOk;
        }
        if (arg == "--version") {
            out << "torquel-cli " << kVersion << '\n' << kCopying;
            return kExitOk;
        }
    }
    Invocation call;
    if (!ParseArguments(args, call, err)) {
        return kExitRejected;
    }
    SetProgramTexts();
    try {
        return Compute(call, decimalSeparator, out, err);
    } catch (const RunTimeError& error) {
        err << "torquel-cli: " << ErrorBoxText(error.Text()) << '\n';
        return kExitRunTimeError;
    }
}

} // namespace torquel
