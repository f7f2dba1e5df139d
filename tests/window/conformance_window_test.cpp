// A sample of the conformance cases through the real widgets: the two texts pasted from the
// clipboard, the rule switched with a click, each question answered in its box, "Analyse"
// clicked; every figure the window then shows must be the report the case expects, as the
// checker gives it for the same two texts. The Board window's browser then stands at a table of
// points, each showing what an analysis of the solution's first letters alone shows.

#include "cli/report_fields.h"
#include "core/unicode_text.h"
#include "tests/window/window_driver.h"
#include "window/board_picture_widget.h"
#include "window/board_window.h"
#include "window/count_label.h"
#include "window/point_slider.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <deque>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Every how many cases of the file one is taken: a spread of every kind the file holds.
constexpr int sampleSpacing = 19;

struct AskedQuestion
{
    std::string message;
    std::string title;
    bool answeredYes = false;
};

// Answers every correction question box as the case says, as soon as it is shown: the given
// answers in order, then No. A case that answers all gets Yes to as many questions as it may
// ask (questionLimit) and No beyond, which ends a run that would otherwise ask for ever.
class QuestionAnswerer : public QObject
{
public:
    QuestionAnswerer(QWidget *window, std::string answers, std::size_t questionLimit)
        : QObject(window)
        , m_answers(std::move(answers))
        , m_questionLimit(questionLimit)
    {
        auto *poll = new QTimer(this);
        poll->setInterval(1);
        connect(poll, &QTimer::timeout, this, &QuestionAnswerer::answerShownQuestion);
        poll->start();
    }

    std::vector<AskedQuestion> asked;

private:
    void answerShownQuestion()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const std::size_t index = asked.size();
        const bool yes = m_answers == "ALL" ? index < m_questionLimit
                                            : index < m_answers.size() && m_answers[index] == 'y';
        asked.push_back({box->text().toStdString(), box->windowTitle().toStdString(), yes});
        QTest::keyClick(box, yes ? Qt::Key_Y : Qt::Key_N, Qt::AltModifier);
        if (box->isVisible())
            box->done(yes ? QMessageBox::Yes : QMessageBox::No);
    }

    std::string m_answers;
    std::size_t m_questionLimit;
};

// What a label shows for a report's value: a count in decimal, a verdict as "YES" or "NO",
// nothing for a blank.
std::string shownValue(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_boolean())
        return value.get<bool>() ? "YES" : "NO";
    if (value.is_string())
        return value.get<std::string>();
    return std::to_string(value.get<long long>());
}

std::string expectedText(const Json &value)
{
    return value.is_string() ? value.get<std::string>() : std::string();
}

// The counts the Board window shows at a point, with the fields they stand for.
constexpr std::pair<const char *, Field> pointCounts[] = {
    {"lblPointBoxesOnGoal", Field::lblBoxesOnGoal}, {"lblPointMoves", Field::lblMoves},
    {"lblPointPushes", Field::lblPushes},           {"lblPointInLine", Field::lblInLine},
    {"lblPointChanges", Field::lblChanges},         {"lblPointSteps", Field::lblSteps},
};

// The checker's analysis of a solution's first characters with the answers the boxes got.
struct FirstLetters
{
    FirstLetters(const Json &testCase, std::size_t count, const std::vector<bool> &answers)
    {
        const std::u32string solution = toUtf32(validUtf8(testCase["solution"].get<std::string>()));
        analysis.view.scriptAnswers(std::deque<bool>(answers.begin(), answers.end()));
        analysis.analyse(validUtf8(testCase["level"].get<std::string>()),
                         toUtf8(std::u32string_view(solution).substr(0, count)),
                         testCase["free"].get<bool>());
    }

    HeadlessAnalysis analysis;
};

} // namespace

class ConformanceWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void sampleGivesTheExpectedReports_data();
    void sampleGivesTheExpectedReports();
};

void ConformanceWindowTest::sampleGivesTheExpectedReports_data()
{
    QTest::addColumn<QByteArray>("line");
    std::ifstream cases(PUSHTALLY_CONFORMANCE_CASES, std::ios::binary);
    if (!cases)
        QSKIP("no conformance cases beside the project");
    std::string line;
    for (int index = 0; std::getline(cases, line); ++index) {
        if (index % sampleSpacing != 0)
            continue;
        const Json testCase = Json::parse(line);
        QTest::newRow(testCase["name"].get<std::string>().c_str())
            << QByteArray::fromStdString(line);
    }
}

void ConformanceWindowTest::sampleGivesTheExpectedReports()
{
    QFETCH(QByteArray, line);
    const Json testCase = Json::parse(line.toStdString());
    const Json &expect = testCase["expect"];

    PushtallyWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    pasteInto(control<QWidget>(window, "txtGivenMap"), testCase["level"].get<std::string>());
    pasteInto(control<QWidget>(window, "txtSolution"), testCase["solution"].get<std::string>());
    if (testCase["free"].get<bool>())
        QTest::mouseClick(control<QLabel>(window, "lblLuRdOption"), Qt::LeftButton);
    // Each character of the solution is corrected once at most: a run that asks more goes
    // round at one letter.
    const auto questionLimit = static_cast<std::size_t>(
        QString::fromStdString(testCase["solution"].get<std::string>()).toUcs4().size());
    auto *answerer
        = new QuestionAnswerer(&window, testCase["answers"].get<std::string>(), questionLimit);
    clickAnalyse(window);
    QVERIFY2(answerer->asked.size() <= questionLimit,
             qPrintable(QStringLiteral("asked %1 questions of a solution of %2 characters, and "
                                       "would go on asking for ever")
                            .arg(answerer->asked.size())
                            .arg(questionLimit)));

    // The texts first: a wrong figure is most often a text that did not arrive as it was given.
    QCOMPARE(QString::fromStdString(window.GetText(Field::txtSolution)),
             QString::fromStdString(expectedText(expect["solution"]["text"])));
    QCOMPARE(QString::fromStdString(window.GetText(Field::txtSolutionControl)),
             QString::fromStdString(expectedText(expect["board"])));
    QCOMPARE(QString::fromStdString(window.GetText(Field::txtUsedMap)),
             QString::fromStdString(expectedText(expect["useful_level"]["map"])));
    for (const ReportFrame *frame : windowFrames) {
        for (const ReportField &field : frame->fields) {
            const Json &value = expect[std::string(frame->key)][std::string(field.key)];
            const QString shown = QString::fromUtf8(field.key) + ": "
                                  + QString::fromStdString(window.GetText(field.field));
            QCOMPARE(shown, QString::fromUtf8(field.key) + ": "
                                + QString::fromStdString(shownValue(value)));
        }
    }
    QCOMPARE(answerer->asked.size(), expect["questions"].size());
    for (std::size_t i = 0; i < answerer->asked.size(); ++i) {
        const Json &question = expect["questions"][i];
        QCOMPARE(QString::fromStdString(answerer->asked[i].message),
                 QString::fromStdString(question["message"].get<std::string>()));
        QCOMPARE(QString::fromStdString(answerer->asked[i].title),
                 QString::fromStdString(question["title"].get<std::string>()));
        QCOMPARE(answerer->asked[i].answeredYes, question["answer"] == "yes");
    }

    if (expect["level"]["valid"] != true)
        return;
    std::vector<bool> given;
    for (const AskedQuestion &asked : answerer->asked)
        given.push_back(asked.answeredYes);
    QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
    BoardWindow *board = window.boardWindow();
    QVERIFY(QTest::qWaitForWindowExposed(board));
    auto *slider = control<PointSlider>(*board, "sldPoint");
    const int last = slider->maximum();
    // The browser reaches as far as the run replayed.
    QCOMPARE(last, expect["solution"]["moves"].get<int>());
    std::set<int> points{0, std::min(1, last), last / 2, last};
    // The first corrected letter, by halving: corrections only grow along the letters.
    if (FirstLetters(testCase, static_cast<std::size_t>(last), given)
            .analysis.text(Field::lblCorrections)
        != "0") {
        int low = 0;
        int high = last;
        while (low + 1 < high) {
            const int middle = (low + high) / 2;
            const bool corrected = FirstLetters(testCase, static_cast<std::size_t>(middle), given)
                                       .analysis.text(Field::lblCorrections)
                                   != "0";
            (corrected ? high : low) = middle;
        }
        points.insert(high);
    }
    for (const int point : points) {
        slider->setValue(point);
        const FirstLetters first(testCase, static_cast<std::size_t>(point), given);
        const QString at = QStringLiteral("point %1 ").arg(point);
        QCOMPARE(at + QString::fromStdString(board->picture()->boardText()),
                 at + QString::fromStdString(first.analysis.text(Field::txtSolutionControl)));
        for (const auto &[name, field] : pointCounts) {
            QCOMPARE(at + name + ": " + control<CountLabel>(*board, name)->text(),
                     at + name + ": " + QString::fromStdString(first.analysis.text(field)));
        }
    }
}

QTEST_MAIN(ConformanceWindowTest)
#include "conformance_window_test.moc"
