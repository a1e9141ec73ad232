// The command-line front: one scaled difference test from six entry texts,
// printed as the report the results window would receive first.
#pragma once

#include "cli/ExitStatus.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace torquel {

// Runs the tool on its arguments (without the program name). The decimal
// separator of the report is the user's locale's. Returns the exit status.
int RunCli(const std::vector<std::string>& args, const std::string& decimalSeparator,
           std::istream& in, std::ostream& out, std::ostream& err);

} // namespace torquel
