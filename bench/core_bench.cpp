#include "bench_input.h"
#include "headless_analysis.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

struct SharedPair
{
    std::string name;
    std::string level;
    std::string solution;
};

std::optional<std::string> readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pair of the shared data with the longest solution that the replay can go through to its
// end; the index lists each pair's name and its number of letters in the first and fifth column.
std::optional<SharedPair> longestSharedPair()
{
    const std::filesystem::path data = PUSHTALLY_SHARED_DATA;
    std::ifstream index(data / "index.tsv");
    std::string best;
    long bestLetters = -1;
    std::string row;
    std::getline(index, row); // the column names
    while (std::getline(index, row)) {
        std::istringstream columns(row);
        std::string name, rows, cols, boxes, letters;
        std::getline(columns, name, '\t');
        std::getline(columns, rows, '\t');
        std::getline(columns, cols, '\t');
        std::getline(columns, boxes, '\t');
        std::getline(columns, letters, '\t');
        const long count = std::strtol(letters.c_str(), nullptr, 10);
        if (count <= benchSolutionLength && count > bestLetters) {
            best = name;
            bestLetters = count;
        }
    }
    if (best.empty())
        return std::nullopt;
    auto level = readFile(data / "pairs" / (best + ".xsb"));
    auto solution = readFile(data / "pairs" / (best + ".lurd"));
    if (!level || !solution)
        return std::nullopt;
    return SharedPair{best, std::move(*level), std::move(*solution)};
}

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
    const std::optional<SharedPair> pair = longestSharedPair();
    if (!pair) {
        state.SkipWithError("no shared data at " PUSHTALLY_SHARED_DATA);
        return;
    }
    state.SetLabel(pair->name);
    analyse(state, pair->level, pair->solution);
}

} // namespace

BENCHMARK(BM_AnalyseLongBenchInput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseLongestSharedPair)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
