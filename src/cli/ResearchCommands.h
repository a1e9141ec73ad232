// The research commands of torquel-cli: one comparison in any input form
// (compare), and many from a CSV file, as independent pairs or as a chain of
// models (batch).
#pragma once

#include "cli/BatchRows.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace torquel {

// torquel-cli compare MORE LESS [--c10 X] [--format text|csv|json] [--digits N], where a
// model is FORM=a,b,c: sb=SB,CHI,DF | sbc=SB,C,DF | chic=CHI,C,DF | ll=LL,C,P.
// A model may also be out=FILE, out=FILE#N or out=- (an SEM program's output).
int RunCompareCommand(const std::vector<std::string>& args, std::istream& standardInput,
                      std::ostream& out, std::ostream& err);

// torquel-cli chain OUTPUT OUTPUT... [--format text|csv|json] [--digits N]
int RunChainCommand(const std::vector<std::string>& args, std::istream& standardInput,
                    std::ostream& out, std::ostream& err);

// torquel-cli show OUTPUT... [--format text|json]
int RunShowCommand(const std::vector<std::string>& args, std::istream& standardInput,
                   std::ostream& out, std::ostream& err);

// torquel-cli batch FILE [--chain] [--format csv|json] [--digits N]; FILE "-" is
// standard input.
int RunBatchCommand(const std::vector<std::string>& args, std::istream& standardInput,
                    std::ostream& out, std::ostream& err);

// The help of compare, of batch, and what they share (their options, output,
// numbers and exit status): each command's --help prints its own and the
// shared part, torquel-cli --help all three.
extern const char* const kCompareHelp;
extern const char* const kBatchHelp;
extern const char* const kChainHelp;
extern const char* const kShowHelp;
extern const char* const kOutputHelp;
extern const char* const kResearchHelp;

} // namespace torquel
