#include "bench/bench_input.h"
#include "core/unicode_text.h"
#include "headless/headless_analysis.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

// Peak resident memory of the whole process so far: the benchmark library, the inputs and every
// run before this one included.
double peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// A fresh window's worth of logic per run: paste both texts, press "Analyse" at factor 0. The
// time per replayed step is the whole run's time over its steps, the view's work included.
void analyse(benchmark::State &state, const std::string &level, const std::string &solution,
             bool mustSolve = true)
{
    std::string solved;
    std::string steps;
    for (auto _ : state) {
        HeadlessAnalysis app;
        app.analyse(level, solution);
        solved = app.text(Field::lblSolved);
        steps = app.text(Field::lblMoves);
        benchmark::DoNotOptimize(solved);
    }
    if (mustSolve && solved != "YES") {
        state.SkipWithError("the run did not end solved");
        return;
    }
    state.counters["steps"] = std::stod(steps);
    state.counters["time_per_step"]
        = benchmark::Counter(std::stod(steps), benchmark::Counter::kIsIterationInvariantRate
                                                   | benchmark::Counter::kInvert);
    state.counters["peak_rss"] = benchmark::Counter(
        peakResidentBytes(), benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1024);
}

void BM_AnalyseLongBenchInput(benchmark::State &state)
{
    const BenchInput input = longBenchInput();
    analyse(state, input.level, input.solution);
}

void BM_AnalyseTenMillionLetters(benchmark::State &state)
{
    const BenchInput input = longBenchInput();
    analyse(state, input.level, tenMillionLetters(input.solution));
}

// What any analysis of the 10,000,000 letters does before its replay: take the text from the
// view and make sure it is UTF-8.
void BM_ReadTenMillionLetters(benchmark::State &state)
{
    const std::string text = tenMillionLetters(longBenchInput().solution);
    for (auto _ : state) {
        const std::string copy = text;
        std::string valid = validUtf8(copy);
        benchmark::DoNotOptimize(valid);
    }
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

// Steps' delays at factor 100, each meant to last about a tenth of a second. The first delay of
// the process also measures the machine for the delay, so it is given on its own; the pacer
// mends its measure after every delay, so the rest show how steady the steps are.
void BM_PacedDelayAtFactor100(benchmark::State &state)
{
    HeadlessAnalysis app;
    std::vector<double> milliseconds;
    for (auto _ : state) {
        app.logic.SlowDown = 10'000'000;
        const auto start = std::chrono::steady_clock::now();
        app.logic.StepDelay();
        const std::chrono::duration<double, std::milli> took
            = std::chrono::steady_clock::now() - start;
        milliseconds.push_back(took.count());
    }
    state.counters["first_ms"] = milliseconds.front();
    std::vector<double> rest(milliseconds.begin() + 1, milliseconds.end());
    std::sort(rest.begin(), rest.end());
    state.counters["fastest_ms"] = rest.front();
    state.counters["median_ms"] = rest[rest.size() / 2];
    state.counters["slowest_ms"] = rest.back();
}

} // namespace

BENCHMARK(BM_PacedDelayAtFactor100)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseLongBenchInput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseTenMillionLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTenMillionLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseLongestSharedPair)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The shared solutions with the most letters, whether the replay ends solved, at an error or
    // at the last position it counts.
    struct Pair
    {
        std::string level;
        std::string solution;
    };
    std::vector<Pair> pairs;
    const std::vector<SharedPairFiles> longest = longestSharedPairs(PUSHTALLY_SHARED_DATA, 5);
    pairs.reserve(longest.size());
    for (const SharedPairFiles &files : longest) {
        const Pair &pair
            = pairs.emplace_back(Pair{readWholeFile(files.level), readWholeFile(files.solution)});
        benchmark::RegisterBenchmark(
            ("BM_AnalyseSharedSolution/" + files.name).c_str(),
            [&pair](benchmark::State &state) { analyse(state, pair.level, pair.solution, false); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
