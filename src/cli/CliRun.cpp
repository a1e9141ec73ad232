#include "cli/CliRun.h"

#include "app/RunTimeError.h"
#include "app/Settings.h"
#include "entry/Messages.h"
#include "results/MemoText.h"
#include "stats/Pause.h"
#include "worksheet/EntryRows.h"
#include "worksheet/Report.h"

#include <ostream>

namespace torquel {

namespace {

constexpr const char* kUsage =
    "Usage: torquel-cli [--notes TEXT] [--crlf] [--] SB_MORE CHI_MORE DF_MORE SB_LESS CHI_LESS "
    "DF_LESS\n";

constexpr const char* kHelp =
    "Computes the Satorra-Bentler scaled difference chi-square test of two nested models and\n"
    "prints the report, as the results window shows it.\n"
    "\n"
    "Arguments, each an entry text taken as it stands:\n"
    "  SB_MORE   Satorra-Bentler chi square for the MORE constrained model\n"
    "  CHI_MORE  Normal chi square for the MORE constrained model\n"
    "  DF_MORE   Degrees of freedom for the MORE constrained model\n"
    "  SB_LESS   Satorra-Bentler chi square for the LESS constrained model\n"
    "  CHI_LESS  Normal chi square for the LESS constrained model\n"
    "  DF_LESS   Degrees of freedom for the LESS constrained model\n"
    "Entries that begin with '-' go after '--'.\n"
    "\n"
    "Options:\n"
    "  --notes TEXT  the user's notes (split into lines at line breaks)\n"
    "  --crlf        end lines with CR LF, as a saved results file does\n"
    "  --help        show this help\n"
    "  --version     show the version\n"
    "\n"
    "Exit status: 0 report printed, 1 run-time error, 2 entry rejected or bad usage.\n";

constexpr const char* kVersion = "torquel-cli 1.0.0\n";

// Rejections go to standard error, each carriage return as a line break.
class StreamMessages : public Messages {
public:
    explicit StreamMessages(std::ostream& err) : err_(err) {}
    void Beep() override {}
    void Warning(const std::string& text) override {
        std::string shown = text;
        for (char& c : shown) {
            if (c == '\r') {
                c = '\n';
            }
        }
        err_ << shown << '\n';
    }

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
            err << "torquel-cli: unknown option or missing value: " << arg << '\n' << kUsage;
            return false;
        }
    }
    if (call.entries.size() != kRowCount) {
        err << "torquel-cli: six entries are needed, " << call.entries.size() << " given\n"
            << kUsage;
        return false;
    }
    return true;
}

int Compute(const Invocation& call, const std::string& separator, std::ostream& out,
            std::ostream& err) {
    ReportInput report;
    for (int row = 0; row < kRowCount; ++row) {
        report.rows[row] = EntryRow{kRowCaptions[row], call.entries[row]};
    }
    StreamMessages messages(err);
    const CheckedEntries checked = CheckWorksheetEntries(report.rows, messages, separator);
    if (!checked.accepted) {
        return kExitRejected;
    }
    report.result = ScaledDifferenceTest(checked.values, ReportingPause(err));
    report.memoHasLines = false;
    report.programTitle = ProgramTitle;
    report.notesCaption = kNotesCaption;
    report.notesLines = MemoLines(call.notes);
    report.decimalSeparator = separator;
    const std::string text = MemoAddedText(false, BuildReportLines(report));
    out << (call.crlf ? text : CrLfToLf(text));
    return kExitOk;
}

} // namespace

int RunCli(const std::vector<std::string>& args, const std::string& decimalSeparator,
           std::ostream& out, std::ostream& err) {
    for (const std::string& arg : args) {
        if (arg == "--") {
            break;
        }
        if (arg == "--help" || arg == "-h") {
            out << kUsage << '\n' << kHelp;
            return kExitOk;
        }
        if (arg == "--version") {
            out << kVersion;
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
