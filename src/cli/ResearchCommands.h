// The research commands of torquel-cli: one comparison in any input form
// (compare), a chain of SEM outputs (chain), what an output holds (show),
// and many comparisons from a CSV file, as pairs or chains of models (batch).
// Each returns its exit status; the help of each is in cli/Help.h.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace torquel {

// torquel-cli compare MORE LESS [--c10 X] [--loglikelihood] [--format text|csv|json]
// [--digits N], where a model is FORM=a,b,c (sb=SB,CHI,DF | sbc=SB,C,DF |
// chic=CHI,C,DF | ll=LL,C,P) or out=FILE, out=FILE#N, out=- (an SEM output).
int RunCompareCommand(const std::vector<std::string>& args, std::istream& standardInput,
                      std::ostream& out, std::ostream& err);

// torquel-cli chain OUTPUT OUTPUT... [--loglikelihood] [--format text|csv|json] [--digits N]
int RunChainCommand(const std::vector<std::string>& args, std::istream& standardInput,
                    std::ostream& out, std::ostream& err);

// torquel-cli show OUTPUT... [--format text|json]
int RunShowCommand(const std::vector<std::string>& args, std::istream& standardInput,
                   std::ostream& out, std::ostream& err);

// torquel-cli batch FILE [--chain] [--format csv|json] [--digits N]; FILE "-" is
// standard input.
int RunBatchCommand(const std::vector<std::string>& args, std::istream& standardInput,
                    std::ostream& out, std::ostream& err);

} // namespace torquel
