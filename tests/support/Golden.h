// The worked example, and reports written out by hand as a saved results
// file holds them (CR LF).
#pragma once

#include <string>
#include <vector>

namespace torquel::test {

// The worked example's six entry texts, in row order.
inline const std::vector<const char*> kWorked = {"40", "50", "10", "20", "24", "8"};

// Spaces before a CR LF belong to the expected bytes, so an editor that trims them would break
// exact comparisons. Defined ahead of kWorkedReport, which is built from it.
inline const std::string kReportHeader =
    "\r\n"
    "TORQUEL.EXE: Computes significance test on the difference between Satorra-Bentler scaled "
    "chi square statistics \r\n"
    "\r\n"
    " If using this computer program to obtain results for a research article please cite the "
    "following\r\n"
    " paper which describes its development:\r\n"
    " The Torquel developers (2026). Torquel: a calculator for the Satorra-Bentler scaled\r\n"
    " difference chi-square test, version 1.0 [Computer program and program manual].\r\n"
    "\r\n"
    " The paper developing the statistical method should also be cited: \r\n"
    " Satorra, A. & Bentler, P. M. (2001). A scaled difference chi-square test statistic for "
    "moment\r\n"
    " structure analysis. Psychometrika, 66, 507-514.\r\n"
    "\r\n";

// Takes the entries as text, so they appear exactly as given, with no number formatting. The order
// is scaled chi square, normal chi square and degrees of freedom, first for the MORE constrained
// model, then for the LESS.
inline std::string ReportInputs(const char* a, const char* b, const char* c, const char* d,
                                const char* e, const char* f) {
    // Starting from a std::string makes each + a string concatenation; two bare character pointers
    // cannot be added.
    return std::string(" INPUTS:\r\n") +
           " Satorra-Bentler chi square for the MORE constrained model= " + a + "\r\n" +
           " Normal chi square for the MORE constrained model= " + b + "\r\n" +
           " Degrees of freedom for the MORE constrained model= " + c + "\r\n" +
           " Satorra-Bentler chi square for the LESS constrained model= " + d + "\r\n" +
           " Normal chi square for the LESS constrained model= " + e + "\r\n" +
           " Degrees of freedom for the LESS constrained model= " + f + "\r\n" + "\r\n" + "\r\n";
}

// The scaling factors are 50/40 = 1.25 and 24/20 = 1.2. The difference's factor is (10 * 1.25 - 8
// * 1.2) / (10 - 8) = 1.45, so the statistic is (50 - 24) / 1.45 = 17.9310, with 2 degrees of
// freedom. Its probability is exp(-17.9310 / 2), about 0.000128.
inline const std::string kWorkedOutputs =
    " OUTPUTS:\r\n"
    " Satorra-Bentler Scaled Difference = 17.9310  df =  2\r\n"
    " Chi Square probability = 0.000128\r\n"
    "\r\n";

// The worked example (40, 50, 10, 20, 24, 8) as the first report of a memo.
inline const std::string kWorkedReport =
    kReportHeader + ReportInputs("40", "50", "10", "20", "24", "8") + kWorkedOutputs;

// A negative statistic has no chi-square probability, so the warning takes that line's place.
// Unlike kWorkedOutputs, this block does not end with a blank line.
inline const std::string kNegativeOutputs =
    " OUTPUTS:\r\n"
    " Satorra-Bentler Scaled Difference = -3.0000  df =  1\r\n"
    "\r\n"
    " WARNING: If both models have very poor fit then the Sattorra & Bentler test can\r\n"
    " generate NEGATIVE scaled difference statistics; obviously when this occurs a "
    "significance\r\n"
    " test can not be performed. This is not normally a problem as one would rarely wish to\r\n"
    " to test for a difference when both models are clearly highly misspecified.\r\n";

} // namespace torquel::test
