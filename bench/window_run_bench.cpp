#include "bench/bench_input.h"
#include "headless/headless_analysis.h"
#include "tests/window/window_driver.h"
#include "window/pushtally_window.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Times a whole analysis in the real window against the same analysis without a window, in one
// process: paste the level and the solution, click "Analyse", wait for the run to end. Then
// times how long the window is frozen by a paste of 10 MB over the text of an area, by
// "Analyse" after it, and by closing the window. The window runs under Qt's offscreen platform
// unless QT_QPA_PLATFORM names another.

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

// About 10 MB for one area, as a user may paste by mistake or a solver may write.
constexpr std::size_t pasteSize = 10'000'000;

// The generated level's lines again and again, each ended by `lineBreak`.
std::string longLevel(const std::string &level, const std::string &lineBreak)
{
    std::string lines;
    std::size_t from = 0;
    while (from < level.size()) {
        const std::size_t end = std::min(level.find('\n', from), level.size());
        lines += level.substr(from, end - from) + lineBreak;
        from = end + 1;
    }
    return repeatedTo(lines, pasteSize);
}

// How long the window is frozen by each step, in milliseconds of the clock and of the
// processor: on a machine that others share, the processor's time is the steadier.
struct Freeze
{
    enum Step { Paste, Analyse, Close, stepCount };
    std::array<double, stepCount> wallMs{};
    std::array<double, stepCount> cpuMs{};
};

// Times an action to the end of the events that it posts, painting among them.
template<class Action>
void timed(Freeze &freeze, Freeze::Step step, Action action)
{
    QElapsedTimer clock;
    const std::clock_t cpuStart = std::clock();
    clock.start();
    action();
    QApplication::processEvents();
    freeze.wallMs[step] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    freeze.cpuMs[step] = static_cast<double>(std::clock() - cpuStart) * 1e3 / CLOCKS_PER_SEC;
}

// Pastes `text` over the text of `area`, the other area holding the generated input's.
Freeze freezeOnce(Field area, const std::string &text, const BenchInput &rest)
{
    Freeze freeze;
    auto window = std::make_unique<PushtallyWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        std::printf("(window never shown)\n");
    const bool isLevel = area == Field::txtGivenMap;
    pasteInto(control<QWidget>(*window, isLevel ? "txtSolution" : "txtGivenMap"),
              isLevel ? rest.solution : rest.level);
    QApplication::processEvents();
    QGuiApplication::clipboard()->setText(userText(text));
    QWidget *target = control<QWidget>(*window, fieldName(area).data());
    timed(freeze, Freeze::Paste, [&] {
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    });
    if (window->GetText(area) != text)
        std::printf("(the pasted text reads back otherwise)\n");
    timed(freeze, Freeze::Analyse, [&] { clickAnalyse(*window); });
    timed(freeze, Freeze::Close, [&] {
        window->close();
        window.reset();
    });
    return freeze;
}

void reportFreeze(const char *name, Field area, const std::string &text, const BenchInput &rest,
                  int runs)
{
    std::array<std::vector<double>, Freeze::stepCount> wallMs;
    std::array<std::vector<double>, Freeze::stepCount> cpuMs;
    for (int i = 0; i < runs; ++i) {
        const Freeze freeze = freezeOnce(area, text, rest);
        for (int step = 0; step < Freeze::stepCount; ++step) {
            wallMs[step].push_back(freeze.wallMs[step]);
            cpuMs[step].push_back(freeze.cpuMs[step]);
        }
    }
    std::printf("%-34s %8zu bytes", name, text.size());
    for (const auto &[step, stepName] :
         {std::pair{Freeze::Paste, "paste"}, std::pair{Freeze::Analyse, "analyse"},
          std::pair{Freeze::Close, "close"}}) {
        std::printf("  %s %6.1f ms (cpu %6.1f)", stepName, median(wallMs[step]),
                    median(cpuMs[step]));
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int runs = 15;
    std::printf("median of %d runs each\n", runs);

    const BenchInput generated = longBenchInput();
    report({"generated 50x50 level", generated.level, generated.solution}, runs);
    if (const std::optional<SharedPairFiles> pair = longestSharedPair(PUSHTALLY_SHARED_DATA))
        report({pair->name, readWholeFile(pair->level), readWholeFile(pair->solution)}, runs);
    else
        std::printf("no shared data at %s\n", PUSHTALLY_SHARED_DATA);

    constexpr int pasteRuns = 5;
    std::printf("10 MB pasted over the text of an area, median of %d runs each\n", pasteRuns);
    reportFreeze("solution on one line", Field::txtSolution,
                 repeatedTo(generated.solution, pasteSize), generated, pasteRuns);
    for (const auto &[name, lineBreak] : {std::pair{"level, lines of 50 ended by CR LF", "\r\n"},
                                          std::pair{"level, lines of 50 ended by LF", "\n"},
                                          std::pair{"level, lines of 50 ended by CR", "\r"}}) {
        reportFreeze(name, Field::txtGivenMap, longLevel(generated.level, lineBreak), generated,
                     pasteRuns);
    }
    return 0;
}
