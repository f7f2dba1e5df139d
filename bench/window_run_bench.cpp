#include "bench/bench_input.h"
#include "headless/headless_analysis.h"
#include "tests/window/window_driver.h"
#include "window/pushtally_window.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Times a whole analysis in the real window against the same analysis without a window, in one
// process: paste the level and the solution, click "Analyse", wait for the run to end. The
// window runs under Qt's offscreen platform unless QT_QPA_PLATFORM names another.

namespace {

struct Input
{
    std::string name;
    std::string level;
    std::string solution;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Timing
{
    double headlessMs = 0;
    double windowMs = 0;
    QStringList differing;
};

Timing timeOnce(const Input &input)
{
    Timing timing;
    HeadlessAnalysis headless;
    QElapsedTimer clock;
    clock.start();
    headless.analyse(input.level, input.solution);
    timing.headlessMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    PushtallyWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        timing.differing << QStringLiteral("(window never shown)");
    pasteInto(control<QWidget>(window, "txtGivenMap"), input.level);
    pasteInto(control<QWidget>(window, "txtSolution"), input.solution);
    clock.start();
    clickAnalyse(window);
    timing.windowMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    timing.differing << fieldsDiffering(window, headless);
    return timing;
}

void report(const Input &input, int runs)
{
    std::vector<double> headless;
    std::vector<double> window;
    QStringList differing;
    for (int i = 0; i < runs; ++i) {
        const Timing timing = timeOnce(input);
        headless.push_back(timing.headlessMs);
        window.push_back(timing.windowMs);
        differing << timing.differing;
    }
    differing.removeDuplicates();
    const double headlessMs = median(headless);
    const double windowMs = median(window);
    std::printf("%-40s %6zu letters  headless %8.1f ms  window %8.1f ms  ratio %5.2f  fields %s\n",
                input.name.c_str(), input.solution.size(), headlessMs, windowMs,
                windowMs / headlessMs,
                differing.isEmpty() ? "equal" : qPrintable(differing.join(QLatin1Char(' '))));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int runs = 3;
    std::printf("median of %d runs each\n", runs);

    const BenchInput generated = longBenchInput();
    report({"generated 50x50 level", generated.level, generated.solution}, runs);
    if (const std::optional<SharedPairFiles> pair = longestSharedPair(PUSHTALLY_SHARED_DATA))
        report({pair->name, readWholeFile(pair->level), readWholeFile(pair->solution)}, runs);
    else
        std::printf("no shared data at %s\n", PUSHTALLY_SHARED_DATA);
    return 0;
}
