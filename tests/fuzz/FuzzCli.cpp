// Fuzzes the whole command-line pipeline on six entry texts (the input split
// at line feeds). Invariants: exit status 0, 1 or 2; a report never shows inf
// or NaN; a run-time error is one of the three floating-point errors or the
// stopped computation.
#include "cli/CliRun.h"
#include "support/Require.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using torquel::test::Require;

namespace {

bool OnlyNumberCharacters(const std::string& text) {
    return text.find_first_not_of("0123456789.- ") == std::string::npos;
}

// The value after "= " up to the end of the line or two blanks.
std::string ValueAfter(const std::string& report, const std::string& label) {
    const std::size_t at = report.find(label);
    Require(at != std::string::npos);
    const std::size_t start = at + label.size();
    const std::size_t end = report.find_first_of("\n", start);
    std::string value = report.substr(start, end - start);
    const std::size_t gap = value.find("  df");
    return gap == std::string::npos ? value : value.substr(0, gap);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args = {"--"};
    std::size_t start = 0;
    for (int k = 0; k < 6; ++k) {
        const std::size_t end = k < 5 ? input.find('\n', start) : std::string::npos;
        args.push_back(start <= input.size() ? input.substr(start, end - start) : "");
        start = end == std::string::npos ? input.size() + 1 : end + 1;
    }
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    const int status = torquel::RunCli(args, ".", in, out, err);
    const std::string report = out.str();
    switch (status) {
    case torquel::kExitOk:
        Require(err.str().empty());
        Require(OnlyNumberCharacters(ValueAfter(report, " Satorra-Bentler Scaled Difference = ")));
        if (report.find(" Chi Square probability = ") != std::string::npos) {
            Require(OnlyNumberCharacters(ValueAfter(report, " Chi Square probability = ")));
        } else {
            Require(report.find(" WARNING: ") != std::string::npos);
        }
        break;
    case torquel::kExitRunTimeError: {
        const std::string text = err.str();
        Require(report.empty());
        Require(text.ends_with("torquel-cli: Floating point division by zero.\n") ||
                text.ends_with("torquel-cli: Floating point overflow.\n") ||
                text.ends_with("torquel-cli: Invalid floating point operation.\n") ||
                text.ends_with("torquel-cli: The computation was stopped.\n"));
        break;
    }
    case torquel::kExitRejected:
        Require(report.empty() && !err.str().empty());
        break;
    default:
        Require(false);
    }
    return 0;
}
