#include "window/long_text_area.h"

#include <QApplication>
#include <QTest>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <string>

// How long a word move or a word deletion across a 10 MB line freezes a text area on the screen:
// the key, and the painting that follows it. Each run starts from a line freshly put into the
// area, laid out no further than the editor lays out a text that it shows from its top, as after
// a paste. The area runs under Qt's offscreen platform unless QT_QPA_PLATFORM names another.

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

enum class Start { LineStart, LineEnd };

void keyAcrossTheLine(benchmark::State &state, LongTextArea &area, QKeyCombination key, Start start)
{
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
void keyInTheMiddle(benchmark::State &state, LongTextArea &area, QKeyCombination key)
{
    const int middle = lineLength / 2 / 9 * 9 + 4; // inside a word, cuts or not
    qsizetype from = 0;                            // the cursor's place in the text
    for (auto _ : state) {
        state.PauseTiming();
        area.showText(lineOfWords());
        QTextCursor cursor = area.textCursor();
        cursor.setPosition(middle);
        area.setTextCursor(cursor);
        from = area.textPosition(middle);
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::keyClick(&area, key.key(), key.keyboardModifiers());
        QApplication::processEvents();
    }
    if (area.textPosition(area.textCursor().position()) == from && area.text().size() == lineLength)
        state.SkipWithError("the key neither moved the cursor nor removed a word");
}

struct WordKey
{
    const char *name;
    QKeyCombination key;
    Start start; // across the line, where it starts
};

QKeyCombination ctrl(Qt::Key key)
{
    return QKeyCombination(Qt::ControlModifier, key);
}

QKeyCombination shiftCtrl(Qt::Key key)
{
    return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, key);
}

const WordKey wordKeys[] = {
    {"ctrl_right", ctrl(Qt::Key_Right), Start::LineStart},
    {"shift_ctrl_right", shiftCtrl(Qt::Key_Right), Start::LineStart},
    {"ctrl_left", ctrl(Qt::Key_Left), Start::LineEnd},
    {"shift_ctrl_left", shiftCtrl(Qt::Key_Left), Start::LineEnd},
    {"ctrl_backspace", ctrl(Qt::Key_Backspace), Start::LineEnd},
    {"ctrl_delete", ctrl(Qt::Key_Delete), Start::LineStart},
    // The editor's own selection to the end of the text, beside the others as their floor.
    {"shift_ctrl_end", shiftCtrl(Qt::Key_End), Start::LineStart},
};
// Each run puts the whole line in afresh, untimed, which takes far longer than the key: a fixed
// count of runs keeps the benchmark's own time in bounds.
constexpr benchmark::IterationCount runs = 20;

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // As wide as the solution area, wrapping its lines.
    LongTextArea area;
    area.resize(640, 400);
    area.show();
    if (!QTest::qWaitForWindowExposed(&area))
        return 1;
    for (const WordKey &wordKey : wordKeys) {
        benchmark::RegisterBenchmark((std::string("keyAcrossTheLine/") + wordKey.name).c_str(),
                                     [&area, wordKey](benchmark::State &state) {
                                         keyAcrossTheLine(state, area, wordKey.key, wordKey.start);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(runs);
    }
    // Across one word of the line, not the whole of it.
    for (const WordKey &wordKey : wordKeys) {
        if (wordKey.key.keyboardModifiers() & Qt::ShiftModifier)
            continue;
        benchmark::RegisterBenchmark(
            (std::string("keyInTheMiddle/") + wordKey.name).c_str(),
            [&area, wordKey](benchmark::State &state) { keyInTheMiddle(state, area, wordKey.key); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(runs);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
