#include "bench/bench_input.h"
#include "headless/headless_analysis.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

// Counts the allocations of whole analyses, with every allocation of this program counted: a
// replay that allocated at some steps would show it as the difference between two runs that
// differ only in their number of steps.

namespace {

std::atomic<long> allocations{0};

struct Run
{
    long allocations = 0;
    long steps = 0;
};

// A fresh window's worth of logic: paste both texts, press "Analyse".
Run analyse(const std::string &level, const std::string &solution)
{
    const long before = allocations.load();
    Run run;
    {
        HeadlessAnalysis app;
        app.analyse(level, solution);
        run.steps = std::stol(app.text(Field::lblMoves));
        run.allocations = allocations.load() - before;
    }
    return run;
}

// Two runs on the same level, the first 1,000 letters and every letter but the last, so that both
// end the same way, unsolved, and differ only in their steps.
void allocationsPerStep(benchmark::State &state, const std::string &level,
                        const std::string &solution)
{
    const std::string fewLetters = solution.substr(0, 1000);
    const std::string allButOne = solution.substr(0, solution.size() - 1);
    Run few;
    Run many;
    for (auto _ : state) {
        few = analyse(level, fewLetters);
        many = analyse(level, allButOne);
    }
    if (many.steps <= few.steps) {
        state.SkipWithError("the longer run replayed no more steps");
        return;
    }
    state.counters["steps"] = static_cast<double>(many.steps);
    state.counters["allocations"] = static_cast<double>(many.allocations);
    state.counters["allocations_per_step"] = static_cast<double>(many.allocations - few.allocations)
                                             / static_cast<double>(many.steps - few.steps);
}

void BM_AllocationsLongBenchInput(benchmark::State &state)
{
    const BenchInput input = longBenchInput();
    allocationsPerStep(state, input.level, input.solution);
}

void BM_AllocationsLongestSharedPair(benchmark::State &state)
{
    const std::optional<SharedPairFiles> pair = longestSharedPair(PUSHTALLY_SHARED_DATA);
    if (!pair) {
        state.SkipWithError("no shared data at " PUSHTALLY_SHARED_DATA);
        return;
    }
    state.SetLabel(pair->name);
    std::string solution = readWholeFile(pair->solution);
    while (!solution.empty() && (solution.back() == '\n' || solution.back() == '\r'))
        solution.pop_back();
    allocationsPerStep(state, readWholeFile(pair->level), solution);
}

} // namespace

// None of the three is inlined, so that the compiler does not pair a malloc inside one with a
// delete or a new outside it.
[[gnu::noinline]] void *operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void *memory) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

BENCHMARK(BM_AllocationsLongBenchInput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllocationsLongestSharedPair)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
