#include "bench/bench_input.h"
#include "headless/solution_browser.h"
#include "window/board_window.h"
#include "window/move_browser.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

// Going to a point of a solution: the browser's analysis of the first letters alone, and the
// Board window's whole update (the counts, the split solution, the picture) painted on Qt's
// offscreen platform unless QT_QPA_PLATFORM names another. On the generated 32,766-letter input
// and on it continued to 10,000,000 letters, of which the replay reaches the same 32,766.

namespace {

RunInput benchRun(bool isTenMillion)
{
    BenchInput input = longBenchInput();
    if (isTenMillion)
        input.solution = tenMillionLetters(input.solution);
    return RunInput{std::move(input.level), std::move(input.solution), false, {}};
}

// The point as a share of the last letter, in per cent.
int pointAt(std::int32_t lastPoint, std::int64_t percent)
{
    return static_cast<int>(lastPoint * percent / 100);
}

// Arguments: the input (0: 32,766 letters, 1: 10,000,000) and the point in per cent of the
// last letter.
void BM_GoTo(benchmark::State &state)
{
    SolutionBrowser browser(benchRun(state.range(0) == 1));
    const int point = pointAt(browser.lastPoint(), state.range(1));
    for (auto _ : state) {
        const HeadlessAnalysis &analysis = browser.goTo(point);
        benchmark::DoNotOptimize(&analysis);
    }
    state.counters["point"] = point;
}

// Each iteration goes to the point and back to the start, so that both are changes, and paints
// the window after each; the figure is the time of the two.
void BM_BoardWindowUpdate(benchmark::State &state)
{
    BoardWindow window;
    window.offerRun(benchRun(state.range(0) == 1));
    window.show();
    QApplication::processEvents();
    // The browser opens at the last letter.
    MoveBrowser *browser = window.browser();
    const int last = browser->point();
    const int point = pointAt(last, state.range(1));
    for (auto _ : state) {
        browser->goTo(point);
        QApplication::processEvents();
        browser->goTo(0);
        QApplication::processEvents();
    }
    state.counters["point"] = point;
}

void pointArguments(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgNames({"ten_million", "percent"});
    for (const int input : {0, 1}) {
        for (const int percent : {50, 100})
            benchmark->Args({input, percent});
    }
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_GoTo)->Apply(pointArguments);
BENCHMARK(BM_BoardWindowUpdate)->Apply(pointArguments);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
