// The batch files: pairs and chains of models from CSV, read strictly row
// by row (bad quotes, long lines, read errors), each bad row an error row and
// the others computed; chains grouped by their chain column; the outcomes as
// CSV and JSON with their digits.
#include "cli/CliRun.h"
#include "support/CaseName.h"
#include "support/SemOutputs.h"
#include "tables/BatchRows.h"
#include "tables/CsvTable.h"
#include "tables/OutcomeWriter.h"
#include "tables/ReadableReport.h"
#include "text/DisplayWidth.h"
#include "text/ShownText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <system_error>

namespace torquel {
namespace {

struct BatchRun {
    int status = -1;
    std::string out;
    std::string errors;

    // The output's lines after its header.
    std::vector<std::string> Rows() const {
        std::istringstream lines(out);
        std::vector<std::string> rows;
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            rows.push_back(line);
        }
        return rows;
    }
};

BatchRun Batch(const std::string& csv, const std::vector<std::string>& options = {}) {
    std::istringstream in(csv);
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> args = {"batch", "-"};
    args.insert(args.end(), options.begin(), options.end());
    BatchRun run;
    run.status = RunCli(args, ".", in, out, err);
    run.out = out.str();
    run.errors = err.str();
    return run;
}

TEST(BatchCsv, BadRowsReportTheirNumberAndTheOthersStillCompute) {
    const BatchRun run = Batch("label,sb0,chi0,df0,sb1,c1,df1\n"
                               "\"first, with a comma\",40,50,10,20,1.2,8\n"
                               "broken,40,50,ten,20,1.2,8\n"
                               "\n"
                               "last,10,15,2,3,4,1\n");
    EXPECT_EQ(run.status, 1) << "a failed row sets the exit status";
    EXPECT_EQ(run.errors, "torquel-cli: row 3, df0: not a number: 'ten'\n");
    const std::string header = run.out.substr(0, run.out.find('\n'));
    const std::vector<std::string> rows = run.Rows();
    ASSERT_EQ(rows.size(), 3u);
    const std::string &first = rows[0], &broken = rows[1], &last = rows[2];
    EXPECT_EQ(header, "row,label,status,c0,c1,cd,cd10,chi_difference,scaled_difference,df,p,"
                      "p_unscaled,scaled_difference_10,p_10,message,scaled_difference_low,"
                      "scaled_difference_high,p_low,p_high,note,read,chain");
    EXPECT_TRUE(first.starts_with("2,\"first, with a comma\",ok,1.25,1.2,1.45,,26,"
                                  "17.9310344827586,2,0.0001277395361068,2.260329406981e-06,"
                                  ",,,"))
        << first;
    EXPECT_EQ(broken, "3,broken,error,,,,,,,,,,,,\"row 3, df0: not a number: 'ten'\",,,,,,,");
    EXPECT_TRUE(last.starts_with("5,last,negative statistic,1.5,4,-1,,3,-3,1,,0.08326451666355,,,"))
        << last;
}

struct DigitsCase {
    const char* says;
    std::vector<std::string> options;
    // The comparison's CSV row from its status on; "?" passes any field. The
    // references: Python's correctly rounded double arithmetic, and for df 4
    // the closed form Q(2, x/2) = exp(-x/2) (1 + x/2), printed with %.15g,
    // repr and %.4g. (cd's last bits come from the extended-precision
    // products, which Python's doubles do not carry.)
    const char* row;
};

class SignificantDigits : public ::testing::TestWithParam<DigitsCase> {};

std::vector<std::string> CsvCells(const std::string& row) {
    std::vector<std::string> cells;
    std::istringstream in(row);
    for (std::string cell; std::getline(in, cell, ',');) {
        cells.push_back(cell);
    }
    return cells;
}

TEST_P(SignificantDigits, RoundTheNumbersWritten) {
    // chi 97.546 and 85.306 differ by 12.240000000000009 in double.
    const BatchRun run = Batch("label,sb0,chi0,df0,sb1,chi1,df1\n"
                               "r,87.132,97.546,24,81.921,85.306,20\n",
                               GetParam().options);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.Rows().size(), 1u);
    const std::string row = run.Rows()[0];
    std::vector<std::string> got = CsvCells(row.substr(row.find("ok")));
    const std::vector<std::string> expected = CsvCells(GetParam().row);
    ASSERT_GE(got.size(), expected.size()) << row;
    got.resize(expected.size()); // the digits' range is checked on its own
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (expected[i] != "?") {
            EXPECT_EQ(got[i], expected[i]) << "field " << i << " of " << row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    FifteenByDefault, SignificantDigits,
    ::testing::Values(DigitsCase{"fifteen digits by default",
                                 {},
                                 "ok,1.11951980902539,1.0413202963831,1.51051737223682,,12.24,"
                                 "8.10318386598538,4,0.0878707314636,0.01565300645686,,,"},
                      DigitsCase{"seventeen for the shortest text that reads back, but no "
                                 "more than the thirteen a probability's accuracy stands behind",
                                 {"--digits", "17"},
                                 "ok,1.1195198090253868,1.0413202963831008,?,,12.240000000000009,"
                                 "8.103183865985379,4,0.0878707314636,0.01565300645686,,,"},
                      DigitsCase{"four digits",
                                 {"--digits=4"},
                                 "ok,1.12,1.041,1.511,,12.24,8.103,4,0.08787,0.01565,,,"}),
    test::CaseName());

TEST(BatchCsv, UnknownColumnsAndEmptyFilesAreUsageErrors) {
    BatchRun run = Batch("label,sb0,chisq0\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "torquel-cli batch: unknown column 'chisq0' in the first line\n");
    run = Batch("");
    EXPECT_EQ(run.status, 2);
}

TEST(BatchCsv, JsonHasOneObjectPerComparisonWithNullsForMissingValues) {
    const BatchRun run = Batch("sb0,chi0,df0,sb1,chi1,df1\n40,50,10,20,24,8\n10,15,2,3,12,1\n",
                               {"--format", "json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("[\n {\"row\": \"2\", \"label\": \"\", \"status\": \"ok\", "
                                    "\"c0\": 1.25,"))
        << run.out;
    EXPECT_NE(run.out.find("\"status\": \"negative statistic\""), std::string::npos);
    EXPECT_NE(run.out.find("\"p\": null"), std::string::npos);
    EXPECT_TRUE(run.out.ends_with("}\n]\n"));
}

TEST(BatchChain, FourModelsComeOutAsAnInvarianceTableReadsLeastConstrainedFirst) {
    // An invariance sequence given run.out of order: strict, configural, scalar, metric.
    const BatchRun run = Batch("label,sb,chi,df\n"
                               "strict,140.3,175.9,82\n"
                               "configural,80.1,99.9,48\n"
                               "scalar,120.5,150.2,70\n"
                               "metric,95.2,118.7,60\n",
                               {"--chain"});
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> pairs;
    for (const std::string& line : run.Rows()) {
        pairs.push_back(line.substr(0, line.find(",ok,")));
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"5>3,metric vs configural", "4>5,scalar vs metric",
                                               "2>4,strict vs scalar"}));
    // Each comparison is the pair's own test.
    const ComparisonOutcome direct =
        Compare(Model{"", "2", TypedNumbers("sb=140.3,175.9,82"), nullptr},
                Model{"", "4", TypedNumbers("sb=120.5,150.2,70"), nullptr}, "2>4", "");
    std::ostringstream expected;
    OutcomeWriter writer(OutputFormat::Csv, expected);
    writer.Write(direct);
    const std::string directRow = expected.str().substr(expected.str().find('\n') + 1);
    EXPECT_NE(run.out.find(directRow.substr(directRow.find(",ok,"))), std::string::npos);
}

TEST(BatchChain, AnUnreadableModelBreaksTheChainWhereItStands) {
    // configural and metric, then a row that cannot be read, then scalar and strict:
    // two chains, and no comparison of scalar with metric across the gap.
    const BatchRun run = Batch("label,sb,chi,df\n"
                               "configural,80.1,99.9,48\n"
                               "metric,95.2,118.7,60\n"
                               "broken,x,1,2\n"
                               "scalar,120.5,150.2,70\n"
                               "strict,140.3,175.9,82\n",
                               {"--chain"});
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> rows;
    for (const std::string& line : run.Rows()) {
        rows.push_back(line.substr(0, line.find(',', line.find(',') + 1)));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"3>2,metric vs configural", "4,broken",
                                              "6>5,strict vs scalar"}));
    EXPECT_NE(run.out.find("the chain breaks here"), std::string::npos) << run.out;
    // A factor beyond the doubles (1e300 / 1e-300) breaks it the same way.
    const BatchRun overflow = Batch("label,sb,chi,df\nhuge,1e-300,1e300,5\n"
                                    "metric,95.2,118.7,60\nconfigural,80.1,99.9,48\n",
                                    {"--chain"});
    EXPECT_EQ(overflow.status, 1);
    EXPECT_NE(overflow.errors.find("row 2: the scaling factor chi / sb (1e+300 / 1e-300) leaves "
                                   "the range of a double (whose largest is about 1.8e308) (the "
                                   "chain breaks here"),
              std::string::npos)
        << overflow.errors;
    EXPECT_NE(overflow.out.find("\n3>4,metric vs configural,ok,"), std::string::npos);
}

TEST(BatchChain, OneModelOrEqualDfsHaveNothingToCompare) {
    BatchRun run = Batch("label,sb,chi,df\nalone,40,50,10\n", {"--chain"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "torquel-cli: row 2: a chain needs two models or more; there is nothing to "
              "compare\n");
    run = Batch("label,sb,chi,df\nA,40,50,10\nB,20,24,10\n", {"--chain"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("they are not nested"), std::string::npos) << run.errors;
}

struct CsvCase {
    const char* says;
    const char* csv;
    int status;
    const char* expected; // in the output, or in the errors for a file-level problem
};

class CsvFiles : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvFiles, AreReadStrictlyRowByRow) {
    const CsvCase& c = GetParam();
    const BatchRun run = Batch(c.csv);
    EXPECT_EQ(run.status, c.status) << c.says << "\n" << run.errors;
    EXPECT_NE((run.out + run.errors).find(c.expected), std::string::npos) << c.says << "\n"
                                                                          << run.out << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CsvFiles,
    ::testing::Values(
        CsvCase{"a column named twice is an error of the first line",
                "sb0,chi0,df0,sb1,chi1,df1,SB0\n", 2,
                "torquel-cli batch: column 'sb0' is named twice in the first line"},
        CsvCase{"an unterminated quote is that row's error and the next row is read",
                "label,sb0,chi0,df0,sb1,chi1,df1\n\"open,40,50,10,20,24,8\nnext,40,50,10,20,24,8\n",
                1, "3,next,ok,"},
        CsvCase{"the unterminated quote says so", "label,sb0,chi0,df0,sb1,chi1,df1\n\"open,1\n", 1,
                "row 2: field 1 opens a quote that the line does not close"},
        CsvCase{"a cell with a line break inside its quotes is one error row, not two",
                "label,sb0,chi0,df0,sb1,chi1,df1\n\"two\nlines\",40,50,10,20,24,8\n"
                "next,40,50,10,20,24,8\n",
                1,
                "opens a quote that the line does not close (each record stands on one line, "
                "a quoted cell too)\",,,,,,,\n4,next,ok,"},
        CsvCase{"a quote inside an unquoted value is an error",
                "label,sb0,chi0,df0,sb1,chi1,df1\nab\"c,40,50,10,20,24,8\n", 1,
                "row 2: field 1 has a quote inside an unquoted value"},
        CsvCase{"text after a closing quote is an error",
                "label,sb0,chi0,df0,sb1,chi1,df1\n\"ab\"c,40,50,10,20,24,8\n", 1,
                "row 2: field 1 has text after its closing quote"},
        CsvCase{"a doubled quote inside quotes is one quote",
                "label,sb0,chi0,df0,sb1,chi1,df1\n\"say \"\"hi\"\"\",40,50,10,20,24,8\n", 0,
                "2,\"say \"\"hi\"\"\",ok,"},
        CsvCase{"a spreadsheet's trailing commas are accepted",
                "sb0,chi0,df0,sb1,chi1,df1,,\n40,50,10,20,24,8,,\n", 0, "2,,ok,"},
        CsvCase{"a filled cell past the named columns is an error",
                "sb0,chi0,df0,sb1,chi1,df1\n40,50,10,20,24,8,9\n", 1,
                "row 2: more cells than the first line names columns"},
        CsvCase{"rows count physical lines, blank ones included",
                "sb0,chi0,df0,sb1,chi1,df1\r\n\r\n,,,,,\r\n40,50,10,20,24,8\r\n", 0, "\n4,,ok,"},
        CsvCase{"a cell of blanks only is absent, as an empty one is",
                "label,sb0,chi0,c0,df0,sb1,chi1,c1,df1\nb,40,50, \t,10,20,24,,8\n", 0, "2,b,ok,"},
        CsvCase{"a last line without a line end is read",
                "sb0,chi0,df0,sb1,chi1,df1\n40,50,10,20,24,8", 0, "2,,ok,"},
        CsvCase{"a nameless column in the middle is an error of the first line", "sb0,,df0\n", 2,
                "column 2 of the first line has no name"},
        // A line is scanned eight bytes at a time: quotes and commas on each
        // side of those steps, and at a last line's end.
        CsvCase{"a quote past the first eight bytes of a value is an error",
                "label,sb0,chi0,df0,sb1,chi1,df1\nabcdefghi\"j,40,50,10,20,24,8\n", 1,
                "row 2: field 1 has a quote inside an unquoted value"},
        CsvCase{"a value of eight bytes ends at the comma after them",
                "label,sb0,chi0,df0,sb1,chi1,df1\nabcdefgh,40,50,10,20,24,8\n", 0,
                "2,abcdefgh,ok,"},
        CsvCase{"a value of sixteen bytes ends at the comma after them",
                "label,sb0,chi0,df0,sb1,chi1,df1\nabcdefghijklmnop,40,50,10,20,24,8\n", 0,
                "2,abcdefghijklmnop,ok,"},
        CsvCase{"a quote in the next line is not this value's",
                "sb0,chi0,df0,sb1,chi1,df1,label\n40,50,10,20,24,8,ab\n40,50,10,20,24,8,\"c\"\n", 0,
                "2,ab,ok,"},
        CsvCase{"a minus sign just after a comma is the next value's own",
                "label,sb0,chi0,df0,sb1,chi1,df1\nb,-40,50,10,20,24,8\n", 1,
                "row 2, sb0: must be positive"},
        CsvCase{"a last value without a line end ends with the file",
                "sb0,chi0,df0,sb1,chi1,df1,label\n40,50,10,20,24,8,abcdefghijk", 0,
                "2,abcdefghijk,ok,"}),
    test::CaseName());

TEST(BatchCsv, ALineOverOneMebibyteIsAnErrorRowAndTheNextIsRead) {
    // Just over the limit, half as much again, and three times as long.
    for (const std::size_t length :
         {kLongestCsvLine + 1, kLongestCsvLine * 3 / 2, 3 * kLongestCsvLine}) {
        std::string csv = "label,sb0,chi0,df0,sb1,chi1,df1\n";
        const std::string cells = ",40,50,10,20,24,8";
        csv += std::string(length - cells.size(), 'x') + cells + "\n";
        csv += "next,40,50,10,20,24,8\n";
        const BatchRun run = Batch(csv);
        EXPECT_EQ(run.status, 1) << length;
        EXPECT_EQ(run.errors, "torquel-cli: row 2: the line is longer than 1 MiB\n") << length;
        EXPECT_NE(run.out.find("\n3,next,ok,"), std::string::npos) << length;
    }
    // A line of exactly 1 MiB is read.
    const std::string cells = "40,50,10,20,24,8";
    const BatchRun whole =
        Batch("label,sb0,chi0,df0,sb1,chi1,df1\n" +
              std::string(kLongestCsvLine - cells.size() - 1, 'x') + "," + cells + "\n");
    EXPECT_EQ(whole.status, 0) << whole.errors;
}

// Serves its text, then fails as a disk does: a read that asks for more than
// is left gets the system's I/O error, and what it had read is lost with it,
// as with the standard library's file buffer.
class FailingAfter : public std::streambuf {
public:
    explicit FailingAfter(std::string text) : text_(std::move(text)) {}

protected:
    std::streamsize xsgetn(char* into, std::streamsize wanted) override {
        const auto asked = static_cast<std::size_t>(wanted);
        const std::size_t n = std::min(asked, text_.size() - at_);
        std::copy_n(text_.data() + at_, n, into);
        at_ += n;
        if (n < asked) {
            throw std::ios_base::failure("read", std::error_code(EIO, std::generic_category()));
        }
        return wanted;
    }
    int_type underflow() override {
        throw std::ios_base::failure("read", std::error_code(EIO, std::generic_category()));
    }

private:
    std::string text_;
    std::size_t at_ = 0;
};

// The reader's first block.
constexpr std::size_t kFirstBlock = std::size_t{1} << 16;

// A header and whole rows, then `last` cut to fill the first block exactly.
std::string FirstBlockEndingWith(const std::string& last) {
    std::string text = "label,sb0,chi0,df0,sb1,chi1,df1\n";
    while (text.size() + 23 + last.size() <= kFirstBlock) {
        text += "whole,40,50,10,20,24,8\n"; // 23 bytes
    }
    text += std::string(kFirstBlock - text.size() - last.size(), ' ') + last;
    return text;
}

struct FailingRead {
    const char* says;
    std::string text; // what the reads deliver before the error
    int status;
    std::vector<std::string> errors; // standard error's lines; {last}: the last line's number
};

class ReadErrors : public ::testing::TestWithParam<FailingRead> {};

TEST_P(ReadErrors, NeverComputeALineNotReadWholeAndGiveTheSystemsReason) {
    FailingAfter source(GetParam().text);
    std::istream in(&source);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCli({"batch", "-"}, ".", in, out, err), GetParam().status);
    const std::string& text = GetParam().text;
    const auto last =
        std::count(text.begin(), text.end(), '\n') + (text.empty() || text.back() == '\n' ? 0 : 1);
    std::vector<std::string> expected = GetParam().errors;
    for (std::string& line : expected) {
        if (const std::size_t at = line.find("{last}"); at != std::string::npos) {
            line.replace(at, 6, std::to_string(last));
        }
    }
    std::vector<std::string> errors;
    std::istringstream lines(err.str());
    for (std::string line; std::getline(lines, line);) {
        errors.push_back(line);
    }
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(out.str().find(",rxxxx005955,ok"), std::string::npos) << "a cut-off line computed";
}

INSTANTIATE_TEST_SUITE_P(
    CutOffAnywhere, ReadErrors,
    ::testing::Values(
        FailingRead{
            "an error in the middle of a line makes it an error row",
            FirstBlockEndingWith("rxxxx005955,40,50,10,20,8,24.999"),
            1,
            {"torquel-cli: row {last}: the line could not be read whole: Input/output error",
             "torquel-cli batch: the file could not be read to its end (line {last}): "
             "Input/output error"}},
        FailingRead{"an error between two lines ends the rows read whole",
                    FirstBlockEndingWith(",40,50,10,20,24,8\n"),
                    1,
                    {"torquel-cli batch: the file could not be read to its end (line {last}): "
                     "Input/output error"}},
        FailingRead{"an error at the first byte names the reason, not an empty file",
                    "",
                    2,
                    {"torquel-cli batch: the file could not be read: Input/output error"}},
        FailingRead{"an error inside the first line names the reason",
                    "label,sb0",
                    2,
                    {"torquel-cli batch: the file could not be read: Input/output error"}}),
    test::CaseName());

TEST(BatchCsv, AFileThatCannotBeReadNamesTheSystemsReason) {
    std::istringstream in;
    for (const auto& [path, reason] : std::vector<std::pair<std::string, std::string>>{
             {"/no/such/file.csv", "No such file or directory"}, {"/tmp", "Is a directory"}}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunCli({"batch", path}, ".", in, out, err), 2);
        EXPECT_EQ(err.str(), "torquel-cli batch: cannot read " + path + ": " + reason + "\n");
    }
}

TEST(BatchJson, IsValidUtf8WhateverBytesTheLabelsHold) {
    const BatchRun run = Batch("label,sb0,chi0,df0,sb1,chi1,df1\n"
                               "caf\xC3\xA9 \xFF\xC0\x80 \x01,40,50,10,20,24,8\n",
                               {"--format", "json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(
        run.out.find("\"label\": \"caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \\u0001\""),
        std::string::npos)
        << run.out;
    EXPECT_EQ(ValidUtf8(run.out), run.out);
}

TEST(BatchChain, TheChainColumnGroupsTheModelsIntoChainsEachComparedOnItsOwn) {
    // Two scales of a questionnaire, each an invariance chain out of order,
    // and a third whose one model has nothing to compare.
    const BatchRun run = Batch("chain,label,sb,chi,df\n"
                               "A,metric,95.2,118.7,60\n"
                               "A,configural,80.1,99.9,48\n"
                               "B,scalar,120.5,150.2,70\n"
                               "B,configural,80.1,99.9,48\n"
                               "B,metric,95.2,118.7,60\n"
                               "C,configural,80.1,99.9,48\n",
                               {"--chain", "--format", "json"});
    EXPECT_EQ(run.status, 1) << run.errors;
    const std::vector<std::string> expected = {
        "\"row\": \"2>3\", \"label\": \"metric vs configural\"",
        "\"row\": \"6>5\", \"label\": \"metric vs configural\"",
        "\"row\": \"4>6\", \"label\": \"scalar vs metric\"",
        "\"row\": \"7\", \"label\": \"configural\""};
    std::size_t at = 0;
    for (const std::string& part : expected) {
        at = run.out.find(part, at);
        ASSERT_NE(at, std::string::npos) << part << " in " << run.out;
    }
    for (const char* chain : {"\"chain\": \"A\", \"more_name\"", "\"chain\": \"B\", \"more_name\"",
                              "\"chain\": \"C\", \"more_name\""}) {
        EXPECT_NE(run.out.find(chain), std::string::npos) << chain;
    }
    EXPECT_NE(run.errors.find("row 7: a chain needs two models or more"), std::string::npos);
}

TEST(BatchChain, AChainLongerThanOneReadOfTheFileKeepsEveryModelsOwnNumbers) {
    // 4,000 models, most constrained first, in more bytes than one read
    // takes: each comparison of neighbours has a chi-square difference of 3.
    constexpr int kModels = 4000;
    std::string csv = "label,sb,chi,df\n";
    for (int i = kModels; i > 0; --i) {
        csv += "model " + std::to_string(i) + "," + std::to_string(40 + 2 * i) + ".5," +
               std::to_string(50 + 3 * i) + ".25," + std::to_string(10 + i) + "\n";
    }
    ASSERT_GT(csv.size(), std::size_t{1} << 16);
    const BatchRun run = Batch(csv, {"--chain"});
    EXPECT_EQ(run.status, 0) << run.errors.substr(0, 500);
    const std::vector<std::string> rows = run.Rows();
    ASSERT_EQ(rows.size(), std::size_t{kModels - 1});
    for (const std::string& row : rows) {
        ASSERT_NE(row.find(",ok,"), std::string::npos) << row;
        // row, label, status, c0, c1, cd, cd10, then the chi-square difference
        std::istringstream cells(row);
        std::string cell;
        for (int column = 0; column < 8; ++column) {
            std::getline(cells, cell, ',');
        }
        ASSERT_EQ(cell, "3") << row;
    }
}

TEST(BatchChain, AChainPastItsLimitIsOneErrorAndTheNextChainIsStillCompared) {
    std::string csv = "chain,sb,chi,df\n";
    for (std::size_t i = 0; i <= kLargestChain; ++i) {
        csv += "big,80.1,99.9," + std::to_string(48 + i % 2) + "\n";
    }
    csv += "small,95.2,118.7,60\nsmall,80.1,99.9,48\n";
    const BatchRun run = Batch(csv, {"--chain"});
    ASSERT_EQ(run.Rows().size(), 2u) << run.errors.substr(0, 500);
    EXPECT_NE(run.Rows()[0].find("more than the 100000 a chain may hold"), std::string::npos)
        << run.Rows()[0];
    EXPECT_TRUE(run.Rows()[1].starts_with(std::to_string(kLargestChain + 3) + ">"))
        << run.Rows()[1];
}

// ---------------------------------------------------------------------------
// The comparisons as a person reads them.

std::string Excerpt(const char* name) {
    return test::FileText(test::OutputsFolder() / name);
}

TEST(ReadableReport, GivesTheTestAsLavTestLrtPrintsItThenTheRangeInWordsThenWhatWasRead) {
    // lavaan's own test of these two outputs: 7.13591201236445 on 6 df, p 0.3085.
    const ModelOutput metric = test::OnlyOutput(Excerpt("school-metric-MLM.txt"));
    const ModelOutput configural = test::OnlyOutput(Excerpt("school-configural-MLM.txt"));
    const std::string report = ReadableReport(
        {Compare(Model{"metric.txt", "", {}, &metric}, Model{"configural.txt", "", {}, &configural},
                 "1", "metric.txt vs configural.txt")});
    for (const char* part :
         {"Scaled chi-square difference test (Satorra & Bentler, 2001)\n\n"
          "'metric.txt' (more constrained) against 'configural.txt' (less constrained):\n",
          "  configural.txt      48     115.851\n",
          // 7.13537 to 7.13716 share 7.14; 0.308349 to 0.30851 share 0.31.
          "  metric.txt          54     124.044        7.14           6        0.31\n",
          "  The printed digits allow a scaled difference from 7.13537 to 7.13716 and "
          "Pr(>Chisq) from 0.308349 to 0.30851: they decide the test at 0.05 and 0.01. The "
          "table shows only the digits that they decide.\n",
          "  Read from 'metric.txt' (lavaan 0.6.14): sb 118.221 (line 14), chi 124.044 "
          "(line 14), df 54 (line 15).\n"}) {
        EXPECT_NE(report.find(part), std::string::npos) << part << "\nin\n" << report;
    }
}

TEST(ReadableReport, SaysWhereTheDigitsDoNotDecideAndGivesARefusalWithoutItsRow) {
    const std::string report =
        ReadableReport({Compare(Model{"", "", TypedNumbers("sb=30,33,12"), nullptr},
                                Model{"", "", TypedNumbers("sb=24,26.4,10"), nullptr}, "1", ""),
                        Compare(Model{"", "", TypedNumbers("sb=20,24,8"), nullptr},
                                Model{"", "", TypedNumbers("sb=40,50,10"), nullptr}, "2", "")});
    EXPECT_NE(report.find("they do not decide it at 0.05 (they do at 0.01). The table shows only "
                          "the digits that they decide.\n"),
              std::string::npos)
        << report;
    // 4.97907 to 7.90041 and 0.0192507 to 0.0829482 share not even a first digit.
    EXPECT_NE(report.find("  model 0      12      33.000      4.9..8           2 0.019..0.083\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("Note: the printed digits"), std::string::npos) << report;
    EXPECT_NE(report.find("The comparison: refused.\n  df0 must be greater than df1\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("row 2"), std::string::npos) << report;
}

TEST(ReadableReport, KeepsItsColumnsForNamesOfAnyLettersAndTellsLongNamesApart) {
    const std::string wide = "Modell-gleich-\xC3\xBC-\xE6\x97\xA5\xE6\x9C\xAC.txt";
    const std::string report = ReadableReport(
        {Compare(Model{wide, "", TypedNumbers("sb=40,50,10"), nullptr},
                 Model{"frei.txt", "", TypedNumbers("sb=20,24,8"), nullptr}, "1", ""),
         Compare(Model{"my-invariance-study-2024-wave1-metric.out", "", TypedNumbers("sb=40,50,10"),
                       nullptr},
                 Model{"my-invariance-study-2024-wave1-configural.out", "",
                       TypedNumbers("sb=20,24,8"), nullptr},
                 "2", "")});
    // Each model row's df ends at the same column as the header's "Df".
    std::istringstream lines(report);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("  Df  ") != std::string::npos || line.find(" 10 ") != std::string::npos ||
            line.find("  8 ") != std::string::npos) {
            rows.push_back(line);
        }
    }
    ASSERT_EQ(rows.size(), 6u) << report;
    for (std::size_t table = 0; table < 2; ++table) {
        const std::string& header = rows[3 * table];
        const std::size_t dfEnd = DisplayWidth(header.substr(0, header.find("Df") + 2));
        for (std::size_t k = 1; k <= 2; ++k) {
            const std::string& row = rows[3 * table + k];
            const std::size_t count = row.find(k == 1 ? " 8 " : " 10 ") + (k == 1 ? 2 : 3);
            EXPECT_EQ(DisplayWidth(row.substr(0, count)), dfEnd) << row;
        }
    }
    EXPECT_NE(rows[4].find("configural.out"), std::string::npos) << rows[4];
    EXPECT_NE(rows[5].find("metric.out"), std::string::npos) << rows[5];
}

TEST(ReadableSummary, SaysEachTestInOneLineWithTheDigitsTheTableShows) {
    const ModelOutput metric = test::OnlyOutput(Excerpt("school-metric-MLM.txt"));
    const ModelOutput configural = test::OnlyOutput(Excerpt("school-configural-MLM.txt"));
    const std::string summary =
        ReadableSummary({Compare(Model{"metric.txt", "", {}, &metric},
                                 Model{"configural.txt", "", {}, &configural}, "1", ""),
                         Compare(Model{"", "", TypedNumbers("sb=20,24,8"), nullptr},
                                 Model{"", "", TypedNumbers("sb=40,50,10"), nullptr}, "2", "")});
    EXPECT_EQ(summary, "'metric.txt' (more constrained) against 'configural.txt' (less "
                       "constrained): Chisq diff 7.14, Df diff 6, Pr(>Chisq) 0.31. The "
                       "comparison: refused, df0 must be greater than df1.");
}

} // namespace
} // namespace torquel
