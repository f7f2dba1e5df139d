#include "bench_input.h"
#include "headless_analysis.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <optional>
#include <string>

namespace {

// Peak resident memory of the whole process so far: the benchmark library, the inputs and every
// run before this one included.
double peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// A fresh window's worth of logic per run: paste both texts, press "Analyse" at factor 0.
void analyse(benchmark::State &state, const std::string &level, const std::string &solution)
{
    std::string solved;
    for (auto _ : state) {
        HeadlessAnalysis app;
        app.analyse(level, solution);
        solved = app.text(Field::lblSolved);
        benchmark::DoNotOptimize(solved);
    }
    if (solved != "YES") {
        state.SkipWithError("the run did not end solved");
        return;
    }
    state.counters["peak_rss"] = benchmark::Counter(
        peakResidentBytes(), benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1024);
}

void BM_AnalyseLongBenchInput(benchmark::State &state)
{
    const BenchInput input = longBenchInput();
    analyse(state, input.level, input.solution);
}

void BM_AnalyseLongestSharedPair(benchmark::State &state)
{
    const std::optional<SharedPairFiles> pair = longestSharedPair(PUSHTALLY_SHARED_DATA);
    if (!pair) {
        state.SkipWithError("no shared data at " PUSHTALLY_SHARED_DATA);
        return;
    }
    state.SetLabel(pair->name);
    analyse(state, readWholeFile(pair->level), readWholeFile(pair->solution));
}

} // namespace

BENCHMARK(BM_AnalyseLongBenchInput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseLongestSharedPair)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
