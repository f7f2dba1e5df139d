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
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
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
    std::ofstream(solutionFile, std::ios::binary) << tenMillionLetters(input.solution) << '\n';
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

// A program run as its own process, its report dropped where a script would drop it, so that
// only the program's own work counts.
class Spawner
{
public:
    Spawner(std::vector<std::string> arguments, int expectedStatus)
        : m_arguments(std::move(arguments))
        , m_expectedStatus(expectedStatus)
    {
        for (std::string &argument : m_arguments)
            m_argv.push_back(argument.data());
        m_argv.push_back(nullptr);
        posix_spawn_file_actions_init(&m_actions);
        posix_spawn_file_actions_addopen(&m_actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    ~Spawner() { posix_spawn_file_actions_destroy(&m_actions); }
    Spawner(const Spawner &) = delete;
    Spawner &operator=(const Spawner &) = delete;

    const std::string &program() const { return m_arguments.front(); }

    // Runs it once; the child's CPU seconds, or nothing when it did not end as expected.
    std::optional<double> run()
    {
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        if (posix_spawn(&child, m_argv[0], &m_actions, nullptr, m_argv.data(), environ) != 0
            || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)
            || WEXITSTATUS(status) != m_expectedStatus)
            return std::nullopt;
        double seconds = 0;
        for (const timeval &time : {usage.ru_utime, usage.ru_stime})
            seconds += static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
        return seconds;
    }

private:
    std::vector<std::string> m_arguments;
    int m_expectedStatus;
    std::vector<char *> m_argv;
    posix_spawn_file_actions_t m_actions{};
};

// Runs a program as its own process at every iteration and reports the child's CPU time: wall
// time suffers from whatever else the machine runs, the child's own CPU time does not.
void spawnEach(benchmark::State &state, std::vector<std::string> arguments, int expectedStatus)
{
    Spawner spawner(std::move(arguments), expectedStatus);
    double childCpuSeconds = 0;
    for (auto _ : state) {
        const std::optional<double> seconds = spawner.run();
        if (!seconds) {
            state.SkipWithError((spawner.program() + " did not end as expected").c_str());
            break;
        }
        childCpuSeconds += *seconds;
    }
    state.counters["child_cpu_ms"]
        = benchmark::Counter(childCpuSeconds * 1000, benchmark::Counter::kAvgIterations);
}

std::vector<std::string> checkerArguments(const CheckInput &input)
{
    return {PUSHTALLY_CHECK, input.levelFile.string(), input.solutionFile.string()};
}

void checkerProcess(benchmark::State &state, const CheckInput &input)
{
    spawnEach(state, checkerArguments(input), checkPassed);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Two processes run in turn, so that the machine's drifts fall on both alike; the medians of
// their wall times and the ratio of the second to the first.
void pairedProcesses(benchmark::State &state, std::vector<std::string> first,
                     std::vector<std::string> second, int expectedStatus)
{
    Spawner spawners[] = {{std::move(first), expectedStatus}, {std::move(second), expectedStatus}};
    std::vector<double> wallMilliseconds[2];
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (!spawners[i].run()) {
                state.SkipWithError((spawners[i].program() + " did not end as expected").c_str());
                return;
            }
            const std::chrono::duration<double, std::milli> wall
                = std::chrono::steady_clock::now() - start;
            wallMilliseconds[i].push_back(wall.count());
        }
    }
    const double firstMedian = median(wallMilliseconds[0]);
    const double secondMedian = median(wallMilliseconds[1]);
    state.counters["first_ms"] = firstMedian;
    state.counters["second_ms"] = secondMedian;
    state.counters["ratio"] = secondMedian / firstMedian;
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

    // The ratios that matter, each measured in pairs: one letter against no work at all, the
    // generated 32,766 letters against one letter, and the JSON report of 10,000,000 letters
    // against the text report, which leaves the letters out.
    const auto named = [&inputs](std::string_view name) -> const CheckInput & {
        return *std::find_if(inputs.begin(), inputs.end(),
                             [name](const CheckInput &input) { return input.name == name; });
    };
    const CheckInput &oneLetter = named("one_letter");
    const CheckInput &longInput = named("long_bench_input");
    const CheckInput &tenMillion = named("ten_million_letters");
    benchmark::RegisterBenchmark("paired/one_letter_over_process_that_does_nothing",
                                 [&oneLetter](benchmark::State &state) {
                                     pairedProcesses(state, {"/bin/true"},
                                                     checkerArguments(oneLetter), checkPassed);
                                 })
        ->Iterations(400)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("paired/long_bench_input_over_one_letter",
                                 [&oneLetter, &longInput](benchmark::State &state) {
                                     pairedProcesses(state, checkerArguments(oneLetter),
                                                     checkerArguments(longInput), checkPassed);
                                 })
        ->Iterations(400)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("paired/ten_million_letters_json_over_text",
                                 [&tenMillion](benchmark::State &state) {
                                     std::vector<std::string> json = checkerArguments(tenMillion);
                                     json.insert(json.begin() + 1, "--json");
                                     pairedProcesses(state, checkerArguments(tenMillion), json,
                                                     checkPassed);
                                 })
        ->Iterations(100)
        ->Unit(benchmark::kMillisecond);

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
