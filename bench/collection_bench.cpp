#include "cli/checker.h"
#include "files/collection_reader.h"
#include "files/input_file.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

// Checking a whole collection, Original and Extra with its 196 moves sections: reading the file
// alone, and the whole checker in process on one thread and on two. Reading must be a small part
// of the whole, and two threads must take about half the time of one.

namespace {

const std::filesystem::path collectionPath
    = std::filesystem::path(PUSHTALLY_SHARED_DATA) / "collections" / "Original_and_Extra.sok";

bool skippedWithoutData(benchmark::State &state)
{
    if (std::filesystem::exists(collectionPath))
        return false;
    state.SkipWithError(("no collection at " + collectionPath.string()).c_str());
    return true;
}

void readOriginalAndExtra(benchmark::State &state)
{
    if (skippedWithoutData(state))
        return;
    std::istringstream noInput;
    for (auto _ : state) {
        const Collection collection = readCollection(readInput(collectionPath.string(), noInput));
        benchmark::DoNotOptimize(collection.puzzles.data());
    }
}
BENCHMARK(readOriginalAndExtra)->Unit(benchmark::kMillisecond);

void checkOriginalAndExtra(benchmark::State &state)
{
    if (skippedWithoutData(state))
        return;
    const std::string jobs = std::to_string(state.range(0));
    const std::string path = collectionPath.string();
    const char *argv[] = {"pushtally-check", "-j", jobs.c_str(), path.c_str()};
    std::istringstream noInput;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = runChecker(4, argv, noInput, out, err);
        // Three saved games of the collection do not solve their levels.
        if (status != checkFailed) {
            state.SkipWithError(("status " + std::to_string(status) + ": " + err.str()).c_str());
            return;
        }
        benchmark::DoNotOptimize(out.str().data());
    }
}
BENCHMARK(checkOriginalAndExtra)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
