// Fuzzes the SEM output readers and the comparison of what they read, on
// any bytes. Invariants: no crash, no hang, no leak; every output found
// names its program and first line; what show writes is whole; a computed
// comparison's statistic lies inside the range its digits allow and its
// probabilities are in [0, 1].
#include "comparing/Chain.h"
#include "outputs/ModelOutput.h"
#include "outputs/OutputShow.h"
#include "support/Require.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using torquel::test::Require;

namespace {

void RequireProbability(const std::optional<double>& p) {
    Require(!p || (*p >= 0.0 && *p <= 1.0));
}

void CheckOutcome(const torquel::ComparisonOutcome& outcome) {
    if (outcome.status == torquel::ComparisonStatus::Error) {
        Require(!outcome.message.empty());
        return;
    }
    Require(outcome.scaledDifference && std::isfinite(*outcome.scaledDifference));
    if (outcome.scaledDifferenceLow) {
        Require(*outcome.scaledDifferenceLow <= *outcome.scaledDifference);
        Require(*outcome.scaledDifferenceHigh >= *outcome.scaledDifference);
    }
    RequireProbability(outcome.p);
    RequireProbability(outcome.pLow);
    RequireProbability(outcome.pHigh);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<torquel::ModelOutput> outputs = torquel::ReadOutputs(text);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const torquel::ModelOutput& output = outputs[i];
        Require(output.program == "Mplus" || output.program == "lavaan" ||
                output.program == "Stata");
        Require(output.firstLine >= 1);
        const std::string shown = torquel::OutputText("fuzz.out", i + 1, outputs.size(), output);
        Require(!shown.empty() && shown.back() == '\n');
        const std::string json = torquel::OutputJson("fuzz.out", i + 1, outputs.size(), output);
        Require(json.front() == '{' && json.back() == '}');
        if (i > 0) {
            const torquel::Model more{"a", "", {}, &outputs[i - 1]};
            const torquel::Model less{"b", "", {}, &output};
            CheckOutcome(torquel::Compare(more, less, "1", "a vs b"));
        }
    }
    if (outputs.size() >= 2) {
        std::vector<torquel::ChainEntry> chain;
        for (const torquel::ModelOutput& output : outputs) {
            chain.push_back(
                {torquel::Model{"m", std::to_string(chain.size() + 1), {}, &output}, std::nullopt});
        }
        for (const torquel::ComparisonOutcome& outcome : torquel::CompareChain(chain)) {
            CheckOutcome(outcome);
        }
    }
    return 0;
}
