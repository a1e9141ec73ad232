// Timing of the SEM output readers (targets: a 1 MB output read and its test
// reported within 5 ms; a 1 MB knitted HTML page read and shown within the
// same; a chain of 50 outputs with their fit indices, as an invariance
// table, within 0.2 s).
// Run: build/bench/output_benchmark
#include "comparing/Chain.h"
#include "comparing/Comparison.h"
#include "outputs/ModelOutput.h"
#include "outputs/OutputShow.h"
#include "tables/InvarianceCsv.h"
#include "tables/InvarianceTable.h"
#include "tables/MakePaperTable.h"
#include "tables/OutcomeWriter.h"
#include "tables/PaperFormats.h"
#include "tables/TableFormats.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// An Mplus MLR output of about `bytes` bytes: the summary and fit section,
// then parameter lines as MODEL RESULTS and TECH output print them.
std::string MplusOutput(std::size_t bytes, int df, const char* value, const char* factor) {
    std::string text =
        "Mplus VERSION 8.2\nMUTHEN & MUTHEN\n\nSUMMARY OF ANALYSIS\n\n"
        "Number of groups                                                 1\n"
        "Number of observations                                         301\n\n"
        "Estimator                                                      MLR\n\n"
        "Input data file(s)\n  HS.raw\n\nTHE MODEL ESTIMATION TERMINATED NORMALLY\n\n"
        "MODEL FIT INFORMATION\n\nNumber of Free Parameters                       ";
    text += std::to_string(54 - df) + "\n\nChi-Square Test of Model Fit\n\n"
                                      "          Value                             ";
    text += value;
    text += "*\n          Degrees of Freedom                    " + std::to_string(df) +
            "\n          P-Value                           0.0000\n"
            "          Scaling Correction Factor         ";
    text += factor;
    text += "\n            for MLR\n\n"
            "RMSEA (Root Mean Square Error Of Approximation)\n\n"
            "          Estimate                           0.093\n"
            "          90 Percent C.I.                    0.073  0.115\n"
            "          Probability RMSEA <= .05           0.000\n\n"
            "CFI/TLI\n\n          CFI                                0.925\n"
            "          TLI                                0.888\n\n"
            "SRMR (Standardized Root Mean Square Residual)\n\n"
            "          Value                              0.060\n\nMODEL RESULTS\n\n";
    const std::string line = "    X1                 1.000      0.000    999.000    999.000\n";
    while (text.size() < bytes) {
        text += line;
    }
    return text;
}

void BM_ReadAndReportOneMegabyteOutputs(benchmark::State& state) {
    const std::string more = MplusOutput(1 << 20, 27, "95.000", "1.0200");
    const std::string less = MplusOutput(1 << 20, 24, "87.132", "0.9790");
    for (auto _ : state) {
        const std::vector<torquel::ModelOutput> a = torquel::ReadOutputs(more);
        const std::vector<torquel::ModelOutput> b = torquel::ReadOutputs(less);
        std::ostringstream out;
        torquel::OutcomeWriter writer(torquel::OutputFormat::Text, out);
        writer.Write(torquel::Compare({"more", "1", {}, &a.front()}, {"less", "1", {}, &b.front()},
                                      "1", "more>less"));
        benchmark::DoNotOptimize(out.str());
    }
    state.SetLabel("two 1 MB outputs per iteration");
}
BENCHMARK(BM_ReadAndReportOneMegabyteOutputs)->Unit(benchmark::kMillisecond);

// A knitted HTML page of about `bytes` bytes, as R Markdown writes one: its
// scripts in the head, a lavaan summary in <pre><code> with its entities,
// then the estimates' lines with their highlighting spans.
std::string KnittedHtml(std::size_t bytes) {
    std::string text = "<!DOCTYPE html>\n<html>\n<head>\n<script>\n";
    text += std::string(200000, 'A') + "\n</script>\n</head>\n<body>\n<p>The fit:</p>\n";
    text += "<pre><code>## lavaan 0.6.17 ended normally after 35 iterations\n##\n"
            "##   Estimator                                         ML\n"
            "##   Number of model parameters                        21\n##\n"
            "##   Number of observations                           301\n##\n"
            "## Model Test User Model:\n"
            "##                                               Standard      Scaled\n"
            "##   Test Statistic                                85.306      80.872\n"
            "##   Degrees of freedom                                24          24\n"
            "##   P-value (Chi-square)                           0.000       0.000\n"
            "##   Scaling correction factor                                  1.055\n"
            "##     Satorra-Bentler correction\n##\n"
            "## Root Mean Square Error of Approximation:\n##\n"
            "##   P-value H_0: RMSEA &lt;= 0.050                    0.001       0.001\n##\n";
    const std::string line = "##     <span class=\"va\">x2</span>                0.554    0.100    "
                             "5.554    0.000 P(&gt;|z|)\n";
    while (text.size() < bytes) {
        text += line;
    }
    return text + "</code></pre>\n</body>\n</html>\n";
}

void BM_ShowOneMegabyteKnittedHtml(benchmark::State& state) {
    const std::string page = KnittedHtml(1 << 20);
    for (auto _ : state) {
        const std::vector<torquel::ModelOutput> read = torquel::ReadOutputs(page);
        benchmark::DoNotOptimize(torquel::OutputText("page.html", 1, read.size(), read.front()));
    }
    state.SetLabel("a 1 MB page per iteration");
}
BENCHMARK(BM_ShowOneMegabyteKnittedHtml)->Unit(benchmark::kMillisecond);

void BM_ChainOfFiftyOutputs(benchmark::State& state) {
    constexpr int kModels = 50;
    std::vector<std::string> texts;
    for (int i = 0; i < kModels; ++i) {
        const std::string value = std::to_string(80 + 4 * i) + ".123";
        texts.push_back(MplusOutput(30000, 20 + i, value.c_str(), "1.0200"));
    }
    for (auto _ : state) {
        std::vector<std::vector<torquel::ModelOutput>> read;
        read.reserve(texts.size());
        std::vector<torquel::ChainEntry> chain;
        for (const std::string& text : texts) {
            read.push_back(torquel::ReadOutputs(text));
            chain.push_back(
                {{"m", std::to_string(chain.size() + 1), {}, &read.back().front()}, std::nullopt});
        }
        const torquel::InvarianceTable table =
            torquel::TableOf(chain, torquel::CompareChain(chain), torquel::TestForm::Chosen);
        benchmark::DoNotOptimize(torquel::PaperMarkdown(torquel::PaperTableOf(table)));
        benchmark::DoNotOptimize(torquel::InvarianceCsv(table));
    }
    state.SetLabel("50 outputs of 30 KB, their invariance table as Markdown and CSV");
}
BENCHMARK(BM_ChainOfFiftyOutputs)->Unit(benchmark::kMillisecond);

} // namespace
