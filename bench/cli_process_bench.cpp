#include "bench/bench_input.h"
#include "cli/checker.h"
#include "headless/headless_analysis.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

// The command-line checker against the analysis it wraps, on the same inputs: the analysis
// alone in process, the whole checker in process (arguments, reading both files, analysis,
// report), and the checker as its own process. The gap between the first and the last is what
// start-up, file reading and reporting cost.

namespace {

namespace fs = std::filesystem;

struct CheckInput
{
    std::string name;
    fs::path levelFile;
    fs::path solutionFile;
    std::string level;
    std::string solution;
};

CheckInput inputFromFiles(std::string name, fs::path levelFile, fs::path solutionFile)
{
    std::string level = readWholeFile(levelFile);
    std::string solution = readWholeFile(solutionFile);
    return {std::move(name), std::move(levelFile), std::move(solutionFile), std::move(level),
            std::move(solution)};
}

// The generated input, written as the shared data keeps its pairs.
CheckInput longBenchInputFiles(const fs::path &folder)
{
    const BenchInput input = longBenchInput();
    const fs::path levelFile = folder / "long.xsb";
    const fs::path solutionFile = folder / "long.lurd";
    std::ofstream(levelFile, std::ios::binary) << input.level;
    std::ofstream(solutionFile, std::ios::binary) << input.solution << '\n';
    return inputFromFiles("long_bench_input", levelFile, solutionFile);
}

// The smallest run there is: one push solves the level.
CheckInput oneLetterInputFiles(const fs::path &folder)
{
    const fs::path levelFile = folder / "one.xsb";
    const fs::path solutionFile = folder / "one.lurd";
    std::ofstream(levelFile, std::ios::binary) << "#####\n#@$.#\n#####\n";
    std::ofstream(solutionFile, std::ios::binary) << "R\n";
    return inputFromFiles("one_letter", levelFile, solutionFile);
}

// The generated solution repeated to 10,000,000 letters: solved at letter 32,766, the rest is
// read, counted and written back.
CheckInput tenMillionLettersFiles(const fs::path &folder)
{
    const BenchInput input = longBenchInput();
    const fs::path levelFile = folder / "ten-million.xsb";
    const fs::path solutionFile = folder / "ten-million.lurd";
    std::ofstream(levelFile, std::ios::binary) << input.level;
    std::string letters;
    letters.reserve(10'000'000);
    while (letters.size() < 10'000'000)
        letters.append(input.solution, 0,
                       std::min(input.solution.size(), 10'000'000 - letters.size()));
    std::ofstream(solutionFile, std::ios::binary) << letters << '\n';
    return inputFromFiles("ten_million_letters", levelFile, solutionFile);
}

// The shared pair with the most letters that the replay still goes through to the end.
std::vector<CheckInput> longestSharedPairInput()
{
    const std::optional<SharedPairFiles> pair = longestSharedPair(PUSHTALLY_SHARED_DATA);
    if (!pair)
        return {};
    return {inputFromFiles("longest_shared_pair", pair->level, pair->solution)};
}

void headlessAnalysis(benchmark::State &state, const CheckInput &input)
{
    for (auto _ : state) {
        HeadlessAnalysis app;
        app.analyse(input.level, input.solution);
        benchmark::DoNotOptimize(app.text(Field::lblValidSolution));
    }
}

void checkerInProcess(benchmark::State &state, const CheckInput &input)
{
    const std::string levelFile = input.levelFile.string();
    const std::string solutionFile = input.solutionFile.string();
    const char *argv[] = {"pushtally-check", levelFile.c_str(), solutionFile.c_str()};
    std::istringstream in;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = runChecker(3, argv, in, out, err);
        if (status != checkPassed) {
            state.SkipWithError(("status " + std::to_string(status) + ": " + err.str()).c_str());
            return;
        }
        benchmark::DoNotOptimize(out.str());
    }
}

// Runs a program as its own process at every iteration and reports the child's CPU time: wall
// time suffers from whatever else the machine runs, the child's own CPU time does not.
void spawnEach(benchmark::State &state, std::vector<std::string> arguments, int expectedStatus)
{
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The report goes where a script would drop it, so that only the program's own work counts.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    double childCpuSeconds = 0;
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0
            || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)
            || WEXITSTATUS(status) != expectedStatus) {
            state.SkipWithError((arguments[0] + " did not end as expected").c_str());
            break;
        }
        for (const timeval &time : {usage.ru_utime, usage.ru_stime})
            childCpuSeconds += static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
    }
    state.counters["child_cpu_ms"]
        = benchmark::Counter(childCpuSeconds * 1000, benchmark::Counter::kAvgIterations);
    posix_spawn_file_actions_destroy(&actions);
}

void checkerProcess(benchmark::State &state, const CheckInput &input)
{
    spawnEach(state, {PUSHTALLY_CHECK, input.levelFile.string(), input.solutionFile.string()},
              checkPassed);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const fs::path folder
        = fs::temp_directory_path() / ("pushtally-cli-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::vector<CheckInput> inputs = longestSharedPairInput();
    inputs.push_back(oneLetterInputFiles(folder));
    inputs.push_back(longBenchInputFiles(folder));
    inputs.push_back(tenMillionLettersFiles(folder));

    // What any process costs here: the floor under the checker's start-up.
    benchmark::RegisterBenchmark(
        "process_that_does_nothing",
        [](benchmark::State &state) { spawnEach(state, {"/bin/true"}, 0); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    for (const CheckInput &input : inputs) {
        benchmark::RegisterBenchmark(
            ("headless_analysis/" + input.name).c_str(),
            [&input](benchmark::State &state) { headlessAnalysis(state, input); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("checker_in_process/" + input.name).c_str(),
            [&input](benchmark::State &state) { checkerInProcess(state, input); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("checker_process/" + input.name).c_str(),
            [&input](benchmark::State &state) { checkerProcess(state, input); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(folder);
    return 0;
}
