// SEM outputs for the tests: a small Mplus output built from its parts,
// the outputs cut from real runs (tests/data/outputs, README.md there), and
// reading them.
#pragma once

#include "outputs/ModelOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace torquel::test {

// The folder of the output excerpts; real/ holds those cut from the real
// runs of the project's shared set (its SOURCES.tsv names them).
inline std::filesystem::path OutputsFolder() {
    return TORQUEL_TEST_OUTPUTS;
}

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string Text(const std::optional<PrintedNumber>& number) {
    return number ? number->text : "-";
}

// Why the output is refused, or the empty text.
inline std::string RefusalText(const ModelOutput& output) {
    return output.refusal ? output.refusal->Why() : "";
}

// A small Mplus output: its summary and fit section, with what a case changes.
struct MplusParts {
    std::string estimator = "MLR";
    std::string observations = "301";
    std::string groups = "1";
    std::string dataFile = "HS.raw";
    std::string chiValue = "87.132*";
    std::string df = "24";
    std::string factor = "0.9790";
    std::string freeParameters = "30";
    std::string h0 = "-3737.745";
    std::string h0Factor = "1.0933";
    std::string status = "THE MODEL ESTIMATION TERMINATED NORMALLY";
    std::string extra;   // lines after the fit section
    std::string input;   // lines of the input after its ANALYSIS command
    std::string summary; // lines of the summary after its estimator
};

inline std::string MplusText(const MplusParts& p) {
    return "Mplus VERSION 8.2\nMUTHEN & MUTHEN\n\nINPUT INSTRUCTIONS\n\n  data: file is " +
           p.dataFile + ";\n  analysis: estimator=" + p.estimator + ";\n" + p.input +
           "\nINPUT READING TERMINATED NORMALLY\n\nSUMMARY OF ANALYSIS\n\n"
           "Number of groups                                                 " +
           p.groups + "\nNumber of observations                                         " +
           p.observations + "\n\nEstimator                                                      " +
           p.estimator + "\n" + p.summary + "\nInput data file(s)\n  " + p.dataFile + "\n\n" +
           p.status +
           "\n\n\n\nMODEL FIT INFORMATION\n\nNumber of Free Parameters                       " +
           p.freeParameters + "\n\nLoglikelihood\n\n          H0 Value                       " +
           p.h0 + "\n          H0 Scaling Correction Factor      " + p.h0Factor +
           "\n            for MLR\n          H1 Value                       -3695.092\n\n"
           "Chi-Square Test of Model Fit\n\n          Value                             " +
           p.chiValue + "\n          Degrees of Freedom                    " + p.df +
           "\n          P-Value                           0.0000\n"
           "          Scaling Correction Factor         " +
           p.factor + "\n            for MLR\n\n" + p.extra + "MODEL RESULTS\n\n";
}

inline ModelOutput OnlyOutput(const std::string& text) {
    const std::vector<ModelOutput> outputs = ReadOutputs(text);
    EXPECT_EQ(outputs.size(), 1u);
    return outputs.empty() ? ModelOutput{} : outputs.front();
}

} // namespace torquel::test
