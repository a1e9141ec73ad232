// Timing of one typed comparison (sb, chi, df for both models, as a batch row
// gives them) with the range its printed digits allow, of that range alone
// (each number is read once, for its value and its digits, so the range
// reads nothing more), and of one upper-tail probability: the range should
// cost about one more probability, the whole at most 1.3 times the
// comparison without it (whole / (whole - range)).
// Run, interleaved against a machine whose speed drifts:
//   build/bench/comparison_benchmark --benchmark_enable_random_interleaving=true
//     --benchmark_repetitions=20 --benchmark_min_time=0.2
#include "comparing/Comparison.h"
#include "comparing/DigitRange.h"
#include "stats/UpperTail.h"

#include <benchmark/benchmark.h>

namespace {

torquel::Model Typed(const char* sb, const char* chi, const char* df) {
    torquel::Model model;
    model.numbers.sb = sb;
    model.numbers.chi = chi;
    model.numbers.df = df;
    return model;
}

// lavaan's printed Holzinger-Swineford pair, MLR.
const torquel::Model kMore = Typed("95.628", "97.546", "27");
const torquel::Model kLess = Typed("87.132", "85.306", "24");

torquel::GivenModel Given(const char* sb, const char* chi, double df) {
    return {torquel::GivenForm::ScaledNormal, torquel::GivenNumber(sb), torquel::GivenNumber(chi),
            df};
}

void BM_OneComparisonWithItsRange(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(torquel::Compare(kMore, kLess, "1", "hs"));
    }
}
BENCHMARK(BM_OneComparisonWithItsRange);

// What the comparison spends on the range: the box's corners and p at the
// statistic's two ends.
void BM_ItsRangeAlone(benchmark::State& state) {
    const torquel::GivenModel more = Given("95.628", "97.546", 27);
    const torquel::GivenModel less = Given("87.132", "85.306", 24);
    // The statistic's p with the density there, as the comparison has them.
    const torquel::TailPoint point = *torquel::ChiSquareTailPoint(9.07900295479748, 3.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(torquel::RangeOverDigits(more, less, 3, point));
    }
}
BENCHMARK(BM_ItsRangeAlone);

void BM_OneUpperTailProbability(benchmark::State& state) {
    double statistic = 9.079;
    for (auto _ : state) {
        benchmark::DoNotOptimize(torquel::ChiSquareUpperTail(statistic, 3.0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OneUpperTailProbability);

} // namespace
