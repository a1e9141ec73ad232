// torquel-cli end to end: the real executable, its output streams and status.
#include "support/CaseName.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) {
        quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// `output` redirects the tool's standard output elsewhere (">/dev/full", ">&-"),
// `input` its standard input ("</tmp", "<&-").
CliRun RunTool(const std::vector<std::string>& args, const std::string& environment = "LC_ALL=C",
               const std::string& output = "", const std::string& input = "</dev/null") {
    const std::string base = "/tmp/torquel-cli-test-" + std::to_string(::getpid());
    std::string command = "env " + environment + " " + Quote(TORQUEL_CLI_PATH);
    for (const std::string& arg : args) {
        command += " " + Quote(arg);
    }
    command +=
        (output.empty() ? " >" + base + ".out" : " " + output) + " 2>" + base + ".err " + input;
    CliRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = torquel::test::ReadFile(base + ".out");
    run.err = torquel::test::ReadFile(base + ".err");
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return run;
}

TEST(Cli, WorkedExamplePrintsTheReportAndExitsZero) {
    const CliRun run = RunTool({"40", "50", "10", "20", "24", "8"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("\nTORQUEL.EXE: Computes significance test")) << run.out;
    EXPECT_TRUE(run.out.ends_with(" OUTPUTS:\n"
                                  " Satorra-Bentler Scaled Difference = 17.9310  df =  2\n"
                                  " Chi Square probability = 0.000128\n"
                                  "\n"))
        << run.out;
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

TEST(Cli, CrlfGivesTheBytesOfASavedResultsFile) {
    const CliRun lf = RunTool({"40", "50", "10", "20", "24", "8"});
    const CliRun crlf = RunTool({"--crlf", "40", "50", "10", "20", "24", "8"});
    EXPECT_EQ(lf.status, 0);
    EXPECT_EQ(crlf.status, 0);
    ASSERT_NE(lf.out.find(" OUTPUTS:\n"), std::string::npos) << "a whole report";
    std::string expected;
    for (char c : lf.out) {
        expected += (c == '\n') ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(crlf.out, expected);
}

struct SixEntryRun {
    const char* says;
    std::vector<std::string> args;
    const char* environment;
    int status;
    const char* outHas; // a piece of the output; nullptr: no output at all
    const char* err;    // the whole standard error; nullptr: nothing
};

class SixEntryRuns : public ::testing::TestWithParam<SixEntryRun> {};

TEST_P(SixEntryRuns, GiveTheirStatusOutputAndErrors) {
    const SixEntryRun& r = GetParam();
    const CliRun run = RunTool(r.args, r.environment);
    EXPECT_EQ(run.status, r.status) << r.says;
    if (r.outHas == nullptr) {
        EXPECT_EQ(run.out, "") << r.says;
    } else {
        EXPECT_NE(run.out.find(r.outHas), std::string::npos) << r.says << "\n" << run.out;
    }
    EXPECT_EQ(run.err, r.err == nullptr ? "" : r.err) << r.says;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SixEntryRuns,
    ::testing::Values(
        SixEntryRun{"notes are split at line breaks",
                    {"--notes", "first\nsecond", "40", "50", "10", "20", "24", "8"},
                    "LC_ALL=C",
                    0,
                    " User's Notes: first\n               second\n \n INPUTS:\n",
                    nullptr},
        SixEntryRun{"a rejected entry prints its warning and exits 2",
                    {"40", "50", "1.2.3", "20", "24", "8"},
                    "LC_ALL=C",
                    2,
                    nullptr,
                    "INPUT ERROR\n(  Degrees of freedom for the MORE constrained model:  1.2.3  )"
                    "\n\nEnter numeric data only.\n"},
        SixEntryRun{"a zero scaling factor is a division by zero",
                    {"10", "15", "2", "4", "12", "1"},
                    "LC_ALL=C",
                    1,
                    nullptr,
                    "torquel-cli: Floating point division by zero.\n"},
        SixEntryRun{"a negative statistic prints the warning paragraph",
                    {"10", "15", "2", "3", "12", "1"},
                    "LC_ALL=C",
                    0,
                    " Satorra-Bentler Scaled Difference = -3.0000  df =  1\n\n"
                    " WARNING: If both models have very poor fit then the Sattorra & Bentler "
                    "test can\n"
                    " generate NEGATIVE scaled difference statistics; obviously when this occurs "
                    "a significance\n"
                    " test can not be performed. This is not normally a problem as one would "
                    "rarely wish to\n"
                    " to test for a difference when both models are clearly highly "
                    "misspecified.\n",
                    nullptr},
        SixEntryRun{"entries after a double dash may begin with a minus",
                    {"--", "-40", "50", "10", "20", "24", "8"},
                    "LC_ALL=C",
                    2,
                    nullptr,
                    "INPUT ERROR\n(  Satorra-Bentler chi square for the MORE constrained model:  "
                    "-40.000  )\nValue must be positive.\n"},
        SixEntryRun{"the decimal separator follows the locale",
                    {"40", "50", "10", "20", "24", "8"},
                    "LC_ALL=de_DE.UTF-8",
                    0,
                    "= 17,9310  df =  2\n Chi Square probability = 0,000128\n",
                    nullptr},
        SixEntryRun{"the iteration limit reports the pause and stops",
                    // c0 = c1 = cd = 2: the statistic equals its df of 150000.
                    {"300000", "600000", "300000", "150000", "300000", "150000"},
                    "LC_ALL=C",
                    1,
                    nullptr,
                    "pause in GSER - a too large, itmax too small\n"
                    "torquel-cli: The computation was stopped.\n"}),
    torquel::test::CaseName());

TEST(Cli, UsageErrorsHelpAndVersion) {
    const CliRun tooFew = RunTool({"40", "50"});
    EXPECT_EQ(tooFew.status, 2);
    EXPECT_NE(tooFew.err.find("Usage: torquel-cli"), std::string::npos);
    const CliRun unknown = RunTool({"--bogus", "40", "50", "10", "20", "24", "8"});
    EXPECT_EQ(unknown.status, 2);
    const CliRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--crlf"), std::string::npos);
    const CliRun version = RunTool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with(std::string("torquel-cli ") + TORQUEL_VERSION + "\n"))
        << version.out;
    EXPECT_NE(version.out.find("License GPLv3+: GNU GPL version 3 or later"), std::string::npos);
}

struct OutputFailure {
    const char* says;
    std::vector<std::string> args;
    const char* output;
    const char* reason;
};

class FailedOutput : public ::testing::TestWithParam<OutputFailure> {};

TEST_P(FailedOutput, IsAFailureThatNamesItsReason) {
    // State: an output that takes nothing. Action: run the mode.
    // Expected: exit 1 and the system's reason, never a silent success.
    const OutputFailure& f = GetParam();
    const std::string pairs = "/tmp/torquel-cli-pairs-" + std::to_string(::getpid()) + ".csv";
    std::ofstream(pairs) << "sb0,chi0,df0,sb1,chi1,df1\n40,50,10,20,24,8\n";
    std::vector<std::string> args = f.args;
    for (std::string& arg : args) {
        if (arg == "PAIRS") {
            arg = pairs;
        }
    }
    const CliRun run = RunTool(args, "LC_ALL=C", f.output);
    std::remove(pairs.c_str());
    EXPECT_EQ(run.status, 1) << f.says;
    EXPECT_EQ(run.err, std::string("torquel-cli: cannot write the output: ") + f.reason + "\n")
        << f.says;
}

const std::vector<std::string> kWorkedArgs = {"40", "50", "10", "20", "24", "8"};

INSTANTIATE_TEST_SUITE_P(
    EveryMode, FailedOutput,
    ::testing::Values(
        OutputFailure{"the six-entry form on a full disk", kWorkedArgs, ">/dev/full",
                      "No space left on device"},
        OutputFailure{"compare on a full disk",
                      {"compare", "sb=40,50,10", "sb=20,24,8"},
                      ">/dev/full",
                      "No space left on device"},
        OutputFailure{
            "batch on a full disk", {"batch", "PAIRS"}, ">/dev/full", "No space left on device"},
        OutputFailure{
            "the help on a full disk", {"--help"}, ">/dev/full", "No space left on device"},
        OutputFailure{
            "the version on a full disk", {"--version"}, ">/dev/full", "No space left on device"},
        OutputFailure{"the six-entry form with its output closed", kWorkedArgs, ">&-",
                      "Bad file descriptor"},
        OutputFailure{"batch with its output closed",
                      {"batch", "PAIRS", "--format", "json"},
                      ">&-",
                      "Bad file descriptor"}),
    torquel::test::CaseName());

TEST(Cli, APipeClosedBeforeTheOutputIsWrittenIsAFailureThatSaysSo) {
    // State: standard output a pipe whose reader has gone (`batch ... | head
    // -1` once head has ended). Action: batch. Expected: exit 1 and the
    // system's reason, not an end by SIGPIPE without a word.
    const std::string pairs = "/tmp/torquel-cli-pipe-" + std::to_string(::getpid()) + ".csv";
    std::ofstream(pairs) << "sb0,chi0,df0,sb1,chi1,df1\n40,50,10,20,24,8\n";
    const std::string err = pairs + ".err";
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        const int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(errFile, STDERR_FILENO);
        ::execl(TORQUEL_CLI_PATH, TORQUEL_CLI_PATH, "batch", pairs.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(ends[1]);
    int raw = 0;
    ASSERT_EQ(::waitpid(child, &raw, 0), child);
    EXPECT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_EQ(torquel::test::ReadFile(err), "torquel-cli: cannot write the output: Broken pipe\n");
    std::remove(pairs.c_str());
    std::remove(err.c_str());
}

TEST(Cli, ABatchsMessagesStandBesideTheirRowsWhereBothStreamsGoToOneFile) {
    // State: a batch of 6,000 rows (more than one block of output), every
    // third refused. Action: batch with both streams to one file, through one
    // pipe, and to two files. Expected: with one destination each refused
    // row's message on the line after its row; apart, the rows alone on
    // standard output and every message, in order, on standard error.
    const std::string base = "/tmp/torquel-cli-streams-" + std::to_string(::getpid());
    constexpr int kRows = 6000;
    {
        std::ofstream pairs(base + ".csv");
        pairs << "label,sb0,chi0,df0,sb1,chi1,df1\n";
        for (int i = 0; i < kRows; ++i) {
            pairs << "r" << i << (i % 3 == 0 ? ",40,50,8,20,24,8\n" : ",40,50,10,20,24,8\n");
        }
    }
    const std::string batch = Quote(TORQUEL_CLI_PATH) + " batch " + base + ".csv";
    const auto expectBeside = [&](const std::string& both, const char* how) {
        std::istringstream lines(both);
        std::string line, last;
        int messages = 0;
        while (std::getline(lines, line)) {
            if (line.starts_with("torquel-cli: ")) {
                ++messages;
                const std::string row = line.substr(13, line.find(':', 13) - 13); // "row 2"
                EXPECT_TRUE(last.starts_with(row.substr(4) + ",")) << how << ": " << line;
            }
            last = line;
        }
        EXPECT_EQ(messages, kRows / 3) << how;
    };
    const auto run = [&](const std::string& redirections) {
        const int raw = std::system((batch + redirections).c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(run(" >" + base + ".both 2>&1"), 1) << "refused rows: exit status 1";
    expectBeside(torquel::test::ReadFile(base + ".both"), "one file");
    EXPECT_EQ(run(" 2>&1 | cat >" + base + ".piped"), 0) << "the pipe's reader's status";
    expectBeside(torquel::test::ReadFile(base + ".piped"), "one pipe");
    EXPECT_EQ(run(" >" + base + ".out 2>" + base + ".err"), 1);
    const std::string out = torquel::test::ReadFile(base + ".out");
    const std::string err = torquel::test::ReadFile(base + ".err");
    EXPECT_EQ(out.find("torquel-cli: "), std::string::npos);
    EXPECT_TRUE(err.starts_with("torquel-cli: row 2: both models have 8 df")) << err.substr(0, 99);
    EXPECT_EQ(static_cast<int>(std::count(err.begin(), err.end(), '\n')), kRows / 3);
    for (const char* file : {".csv", ".both", ".piped", ".out", ".err"}) {
        std::remove((base + file).c_str());
    }
}

TEST(Cli, StandardInputThatCannotBeReadNamesTheSystemsReason) {
    // State: standard input a folder, closed, or empty. Action: batch -.
    // Expected: the system's reason (an empty input is said to be one), exit 2.
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"</tmp", "the file could not be read: Is a directory"},
        {"<&-", "the file could not be read: Bad file descriptor"},
        {"</dev/null", "the file is empty; its first line must name the columns"}};
    for (const auto& [input, reason] : inputs) {
        const CliRun run = RunTool({"batch", "-"}, "LC_ALL=C", "", input);
        EXPECT_EQ(run.status, 2) << input;
        EXPECT_EQ(run.err, "torquel-cli batch: " + reason + "\n") << input;
        EXPECT_TRUE(run.out.empty()) << input;
    }
}

TEST(Cli, CompareAndBatchHaveTheirOwnHelp) {
    // Each command's help: its usage, its own section (forms or columns, its
    // options) and the shared part, never the other command's section.
    struct Help {
        const char* command;
        const char* own;
        const char* other;
    };
    for (const Help& h :
         {Help{"compare", "sbc=SB,C,DF", "--chain"}, Help{"batch", "--chain", "sbc=SB,C,DF"},
          Help{"chain", "chain configural.out metric.out", "sbc=SB,C,DF"},
          Help{"show", "without comparing", "--chain"}}) {
        const CliRun run = RunTool({h.command, "--help"});
        EXPECT_EQ(run.status, 0) << h.command;
        EXPECT_TRUE(run.out.starts_with(std::string("Usage: torquel-cli ") + h.command)) << run.out;
        EXPECT_NE(run.out.find(h.own), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find(h.other), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("--digits N"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Exit status of compare, batch and chain"), std::string::npos);
        EXPECT_NE(run.out.find("SEM outputs"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
    const CliRun all = RunTool({"--help"});
    for (const char* part : {"sbc=SB,C,DF", "--chain", "--digits N", "SB_MORE", "torquel-cli show",
                             "--loglikelihood"}) {
        EXPECT_NE(all.out.find(part), std::string::npos) << part;
    }
}

TEST(Cli, FormatTakesItsValueWithAnEqualsSignAndNamesAnUnknownOne) {
    const CliRun json = RunTool({"compare", "sb=40,50,10", "sb=20,24,8", "--format=json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_TRUE(json.out.starts_with("[\n {\"row\": \"1\"")) << json.out;
    const CliRun unknown = RunTool({"compare", "sb=40,50,10", "sb=20,24,8", "--format", "xml"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.starts_with(
        "torquel-cli compare: unknown format 'xml': choose text, csv, json or report\n"))
        << unknown.err;
}

} // namespace
