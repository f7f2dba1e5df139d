#include "window/long_text_area.h"

#include <QApplication>
#include <QTest>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <memory>

// How long a word move or a word deletion across a 10 MB line freezes a text area on the screen:
// the key, and the painting that follows it. Each run starts from a line freshly put into the
// area, laid out no further than the editor lays out a text that it shows from its top, as after
// a paste. The area runs under Qt's offscreen platform unless QT_QPA_PLATFORM names another;
// under X, a selection made by keys also becomes the primary selection.

namespace {

constexpr qsizetype lineLength = 10'000'000;

// A solution on one line: one word of move letters, as solvers write it.
const QString &longLine()
{
    static const QString line = [] {
        QString text;
        text.reserve(lineLength);
        for (qsizetype i = 0; i < lineLength; ++i)
            text += QLatin1Char("lurdLURD"[i % 8]);
        return text;
    }();
    return line;
}

// A line of short words, as a solution written with a space between its pushes.
const QString &lineOfWords()
{
    static const QString line = [] {
        QString text;
        text.reserve(lineLength);
        while (text.size() < lineLength)
            text += QLatin1String("lurdLURD ");
        text.truncate(lineLength);
        return text;
    }();
    return line;
}

// An area as wide as the solution area, wrapping its lines.
LongTextArea &shownArea()
{
    static const std::unique_ptr<LongTextArea> area = [] {
        auto shown = std::make_unique<LongTextArea>();
        shown->resize(640, 400);
        shown->show();
        if (!QTest::qWaitForWindowExposed(shown.get()))
            std::abort();
        return shown;
    }();
    return *area;
}

enum class Start { LineStart, LineEnd };

void keyAcrossTheLine(benchmark::State &state, QKeyCombination key, Start start)
{
    LongTextArea &area = shownArea();
    for (auto _ : state) {
        state.PauseTiming();
        area.showText(longLine());
        area.moveCursor(start == Start::LineStart ? QTextCursor::Start : QTextCursor::End);
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::keyClick(&area, key.key(), key.keyboardModifiers());
        QApplication::processEvents();
    }
    const qsizetype moved = area.textPosition(area.textCursor().position());
    const qsizetype expected
        = key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete || start == Start::LineEnd
              ? 0
              : lineLength;
    if (moved != expected)
        state.SkipWithError("the key did not go across the whole line");
}

// A key on one word in the middle of the line: what it goes over is short, but an edit moves
// every cut after it.
void keyInTheMiddle(benchmark::State &state, QKeyCombination key)
{
    LongTextArea &area = shownArea();
    const int middle = lineLength / 2 / 9 * 9 + 4; // inside a word
    for (auto _ : state) {
        state.PauseTiming();
        area.showText(lineOfWords());
        QTextCursor cursor = area.textCursor();
        cursor.setPosition(middle);
        area.setTextCursor(cursor);
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::keyClick(&area, key.key(), key.keyboardModifiers());
        QApplication::processEvents();
    }
    if (area.textPosition(area.textCursor().position()) == middle)
        state.SkipWithError("the key did not move the cursor");
}

} // namespace

BENCHMARK_CAPTURE(keyAcrossTheLine, ctrl_right, QKeyCombination(Qt::ControlModifier, Qt::Key_Right),
                  Start::LineStart)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keyAcrossTheLine, shift_ctrl_right,
                  QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Right),
                  Start::LineStart)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keyAcrossTheLine, ctrl_left, QKeyCombination(Qt::ControlModifier, Qt::Key_Left),
                  Start::LineEnd)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keyAcrossTheLine, shift_ctrl_left,
                  QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Left),
                  Start::LineEnd)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keyAcrossTheLine, ctrl_backspace,
                  QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace), Start::LineEnd)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keyAcrossTheLine, ctrl_delete,
                  QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), Start::LineStart)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(keyInTheMiddle, ctrl_right, QKeyCombination(Qt::ControlModifier, Qt::Key_Right))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keyInTheMiddle, ctrl_backspace,
                  QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keyInTheMiddle, ctrl_delete, QKeyCombination(Qt::ControlModifier, Qt::Key_Delete))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
