#include "bench/bench_input.h"
#include "tests/window/window_driver.h"
#include "window/pushtally_window.h"

#include <QApplication>
#include <QClipboard>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// Times how long the window takes to close, from the click on its close button to the end of the
// process, after work of several kinds: a small analysis, a 10 MB solution analysed, and a long
// editing session of 10 MB texts. Each run is a process of its own, as the program is, forked
// before it builds anything: it does the work, closes the window and ends as the program's main
// ends, freeing the window (as the program does) or leaving it to the process's end, and notes
// when each part ends: the close (the window hidden and its events handled), the window freed,
// the application freed, and the process's end, which the parent notes. The window runs under
// Qt's offscreen platform unless QT_QPA_PLATFORM names another; the first argument is the number
// of runs (5).

namespace {

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr std::size_t tenMegabytes = 10'000'000;

enum class Work { SmallAnalysis, LongAnalysis, LongEditing };

void doWork(PushtallyWindow &window, Work work)
{
    const BenchInput input = longBenchInput();
    QWidget *level = control<QWidget>(window, "txtGivenMap");
    QWidget *solution = control<QWidget>(window, "txtSolution");
    pasteInto(level, input.level);
    switch (work) {
    case Work::SmallAnalysis:
        pasteInto(solution, input.solution.substr(0, 100));
        clickAnalyse(window);
        break;
    case Work::LongAnalysis:
        pasteInto(solution, repeatedTo(input.solution, tenMegabytes));
        clickAnalyse(window);
        break;
    case Work::LongEditing:
        // Texts of 10 MB pasted over each other, each kept by the undo history, and typing
        // among them.
        for (int i = 0; i < 3; ++i) {
            pasteInto(solution, repeatedTo(input.solution.substr(i), tenMegabytes));
            pasteInto(level, repeatedTo(input.level, tenMegabytes));
            for (int key = 0; key < 100; ++key)
                QTest::keyClick(solution, "lurd"[key % 4]);
            QApplication::processEvents();
        }
        break;
    }
    QApplication::processEvents();
}

// The pipe to the parent, for the handler that runs last as the process exits.
int g_toParent = -1;

// Registered before the application starts, so it runs after every exit handler that the
// libraries register: what is left of the process's end is the system freeing its memory.
void noteExitHandlersDone()
{
    const double done = nowMs();
    if (write(g_toParent, &done, sizeof done) != sizeof done)
        std::_Exit(1);
}

// When each part of the close ends, in milliseconds of the monotonic clock, which the parent
// reads as well.
struct CloseTimes
{
    double clicked = 0;
    double hidden = 0;       // the window closed and its events handled
    double freed = 0;        // the window freed, if it is
    double appEnd = 0;       // the application freed, as main returns
    double handlersDone = 0; // the exit handlers run
    double ended = 0;        // the process ended, as the parent sees it
};

// The program's life in the run's process: the window, the work, the close, and the end of main,
// which frees the application. The times go to the parent.
int runWindow(Work work, bool freesWindow, int toParent)
{
    g_toParent = toParent;
    std::atexit(noteExitHandlersDone);
    CloseTimes times;
    {
        int argc = 1;
        char name[] = "pushtally_window_close_bench";
        char *argv[] = {name, nullptr};
        QApplication app(argc, argv);
        auto *window = new PushtallyWindow;
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return 1;
        doWork(*window, work);
        times.clicked = nowMs();
        window->close();
        QApplication::processEvents();
        times.hidden = nowMs();
        if (freesWindow)
            delete window;
        times.freed = nowMs();
    }
    times.appEnd = nowMs();
    return write(toParent, &times, sizeof times) == sizeof times ? 0 : 1;
}

// One run in a process of its own.
std::optional<CloseTimes> closeOnce(Work work, bool freesWindow)
{
    int toParent[2];
    if (pipe(toParent) != 0)
        return std::nullopt;
    std::fflush(stdout); // or the child would print what the parent has not printed yet
    const pid_t child = fork();
    if (child == 0)
        std::exit(runWindow(work, freesWindow, toParent[1]));
    CloseTimes times;
    const bool isRead = read(toParent[0], &times, sizeof times) == sizeof times
                        && read(toParent[0], &times.handlersDone, sizeof times.handlersDone)
                               == sizeof times.handlersDone;
    int status = 0;
    waitpid(child, &status, 0);
    times.ended = nowMs();
    close(toParent[0]);
    close(toParent[1]);
    if (!isRead || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("milliseconds from the close to the end of the process, median of %d runs\n", runs);
    std::printf("%-28s %-10s %8s %8s %8s %8s %8s %8s\n", "after", "the window", "close", "free",
                "app", "handlers", "memory", "total");
    for (const auto &[work, name] : {std::pair{Work::SmallAnalysis, "a 100-letter analysis"},
                                     std::pair{Work::LongAnalysis, "a 10 MB solution analysed"},
                                     std::pair{Work::LongEditing, "editing 10 MB texts"}}) {
        for (const bool freesWindow : {false, true}) {
            std::array<std::vector<double>, 6> parts;
            for (int i = 0; i < runs; ++i) {
                const std::optional<CloseTimes> times = closeOnce(work, freesWindow);
                if (!times) {
                    std::printf("(a run failed)\n");
                    return 1;
                }
                parts[0].push_back(times->hidden - times->clicked);
                parts[1].push_back(times->freed - times->hidden);
                parts[2].push_back(times->appEnd - times->freed);
                parts[3].push_back(times->handlersDone - times->appEnd);
                parts[4].push_back(times->ended - times->handlersDone);
                parts[5].push_back(times->ended - times->clicked);
            }
            std::printf("%-28s %-10s", name, freesWindow ? "freed" : "left");
            for (const std::vector<double> &part : parts)
                std::printf(" %8.1f", median(part));
            std::printf("\n");
        }
    }
    return 0;
}
