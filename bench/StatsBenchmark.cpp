// Timing of the chi-square probability in its slowest case and of one whole
// scaled difference test. Run: build/bench/stats_benchmark
#include "stats/ChiSquare.h"
#include "stats/ScaledDifference.h"

#include <benchmark/benchmark.h>

namespace {

// Lets the routine carry on after its iteration limit, so the full 1000
// passes are timed.
class CarryOn : public torquel::PauseHandler {
public:
    void Pause(const std::string&) const override {}
};

// The series at its iteration limit: statistic equal to a df of 150000.
void BM_ProbabilityWorstCase(benchmark::State& state) {
    const CarryOn pause;
    for (auto _ : state) {
        benchmark::DoNotOptimize(torquel::ChiSquareProbability(150000.0, 150000.0, pause));
    }
}
BENCHMARK(BM_ProbabilityWorstCase);

// The continued fraction near its longest run for six-character entries.
void BM_ProbabilityContinuedFraction(benchmark::State& state) {
    const CarryOn pause;
    for (auto _ : state) {
        benchmark::DoNotOptimize(torquel::ChiSquareProbability(999999.0 * 1.01, 999999.0, pause));
    }
}
BENCHMARK(BM_ProbabilityContinuedFraction);

// The worked example, whole.
void BM_WorkedExampleTest(benchmark::State& state) {
    const CarryOn pause;
    const torquel::WorksheetValues values{40, 50, 10, 20, 24, 8};
    for (auto _ : state) {
        benchmark::DoNotOptimize(torquel::ScaledDifferenceTest(values, pause));
    }
}
BENCHMARK(BM_WorkedExampleTest);

} // namespace
