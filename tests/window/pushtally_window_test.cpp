#include "tests/support/levels.h"
#include "tests/support/result_fields.h"
#include "tests/window/window_driver.h"
#include "window/count_label.h"
#include "window/pushtally_window.h"
#include "window/question_box.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

// The real window under Qt's offscreen platform, driven with the keyboard and the mouse.

namespace {

using F = Field;

std::string lfLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// Runs an action at the first moment a condition holds while the test is blocked in a click:
// inside the replay's event handling or inside a modal box's own event loop. The polling ends
// with the window, should the moment never come.
void whenReady(QWidget *window, std::function<bool()> isReady, std::function<void()> action)
{
    auto *poll = new QTimer(window);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, isReady, action] {
        if (!isReady())
            return;
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start();
}

bool isReplayUnderWay(const QWidget &window)
{
    return control<QWidget>(window, "cmdSlowDown")->isVisible();
}

// What a user saw of a correction question before answering it.
struct SeenQuestion
{
    QString message;
    QString title;
    bool hasIcon = true;
    bool yesIsDefault = false;
    int buttons = 0;
    bool survivedEscape = false;
};

// How the user leaves the question: by one of its buttons, or by the close button that a
// window manager may add to its title bar all the same.
enum class Answer { Yes, No, Close };

void answerNextQuestion(ModalAnswerer &modals, Answer answer, SeenQuestion &seen)
{
    modals.expect([answer, &seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        seen.message = box->text();
        seen.title = box->windowTitle();
        seen.hasIcon = box->icon() != QMessageBox::NoIcon;
        seen.yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
        seen.buttons = static_cast<int>(box->buttons().size());
        QTest::keyClick(box, Qt::Key_Escape);
        seen.survivedEscape = box->isVisible();
        if (answer == Answer::Close)
            box->close();
        else
            QTest::mouseClick(
                box->button(answer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No),
                Qt::LeftButton);
    });
}

QPoint centreOf(const QWidget *widget)
{
    return widget->frameGeometry().center();
}

// Records the text of a label each time it is painted, each painting taking at least
// `paintingMilliseconds`, as on a busy machine.
struct PaintedTexts : QObject
{
    explicit PaintedTexts(QLabel *label, int paintingMilliseconds = 0)
        : m_label(label)
        , m_paintingMilliseconds(paintingMilliseconds)
    {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Paint) {
            texts << m_label->text();
            QThread::msleep(static_cast<unsigned long>(m_paintingMilliseconds));
        }
        return false;
    }
    QStringList texts;

private:
    QLabel *m_label;
    int m_paintingMilliseconds;
};

} // namespace

Q_DECLARE_METATYPE(Answer)

class PushtallyWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsBlankWithTheStrictRule();
    void tabOrderRunsThroughTheInputs();
    void labelClicksSwitchTheRule();
    void slowDownTakesThreeCharacters();
    void doubleClickSwitchesTheRuleOnce();
    void countsShowEveryDigit();
    void largerCountsStayReadable();
    void validSaysWhereAHiddenFailureIs_data();
    void validSaysWhereAHiddenFailureIs();
    void errorsSayWhereTheFirstWrongCharacterIs();
    void openIsOfferedInTheInputAreas();
    void splitStaysInSightAndScrollingIsKept();
    void returnAndEnterPressTheFocusedButton();
    void questionHasATitleAndTwoButtonsOnly();
    void questionOpensCentredOnTheWindow();
    void unexpectedQuestionIsAnsweredNo();
    void textsComeBackExactly_data();
    void textsComeBackExactly();
    void pastedLineBreaksAreJudgedAsGiven();
    void analysisFromTheKeyboardAndMouse_data();
    void analysisFromTheKeyboardAndMouse();
    void correctionQuestionIsAnswered_data();
    void correctionQuestionIsAnswered();
    void slowReplayShowsEveryStep_data();
    void slowReplayShowsEveryStep();
    void resetDuringReplayEndsTheWait();
    void editDuringReplayIsKept();
    void firstEditAfterRunBlanksResults_data();
    void firstEditAfterRunBlanksResults();
    void titleStarFollowsTheFileText();
    // Last: it runs the application's event loop to its end.
    void closingDuringReplayEndsTheProgram();

private:
    // Pastes the level, types the solution, clicks "Analyse"; the same input and the same
    // answers go to a headless run, which the window's fields must match.
    void analyse(const std::string &level, const QString &solution, const QString &slowDown);

    std::unique_ptr<PushtallyWindow> m_window;
    std::unique_ptr<HeadlessAnalysis> m_headless;
    std::unique_ptr<ModalAnswerer> m_modals;
};

void PushtallyWindowTest::init()
{
    m_window = std::make_unique<PushtallyWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_headless = std::make_unique<HeadlessAnalysis>();
    m_modals = std::make_unique<ModalAnswerer>();
}

void PushtallyWindowTest::cleanup()
{
    const QStringList unexpected = m_modals->unexpected();
    const bool answeredAll = !m_modals->isWaiting();
    m_modals.reset();
    m_window.reset();
    m_headless.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected: " + unexpected.join(" | ")));
    QVERIFY2(answeredAll, "an expected question was never asked");
}

void PushtallyWindowTest::analyse(const std::string &level, const QString &solution,
                                  const QString &slowDown)
{
    pasteInto(control<QWidget>(*m_window, "txtGivenMap"), level);
    auto *solutionArea = control<QPlainTextEdit>(*m_window, "txtSolution");
    solutionArea->selectAll();
    QTest::keyClicks(solutionArea, solution);
    auto *slowDownBox = control<QLineEdit>(*m_window, "txtSlowDown");
    slowDownBox->selectAll();
    QTest::keyClicks(slowDownBox, slowDown);

    const std::string typedLevel = m_window->GetText(Field::txtGivenMap);
    const std::string typedSolution = m_window->GetText(Field::txtSolution);
    clickAnalyse(*m_window);
    m_headless->analyse(typedLevel, typedSolution, false, slowDown.toStdString());
}

void PushtallyWindowTest::startsBlankWithTheStrictRule()
{
    for (Field field : resultFields)
        QVERIFY2(shownText(*m_window, field).isEmpty(), fieldName(field).data());
    for (Field area : {Field::txtGivenMap, Field::txtSolution})
        QVERIFY(shownText(*m_window, area).isEmpty());
    QCOMPARE(shownText(*m_window, Field::txtSlowDown), QStringLiteral("0"));
    QCOMPARE(shownText(*m_window, Field::lblLuRdOption),
             QString::fromUtf8(Pushtally::strictRuleCaption));
    QCOMPARE(m_window->logic().LuRdOption, 1);
    QVERIFY(control<QWidget>(*m_window, "cmdSlowDown")->isHidden());
    QVERIFY(m_window->logic().AnalysisIdle);

    QCOMPARE(m_window->windowTitle(), QStringLiteral("Pushtally"));
    QVERIFY(!m_window->windowIcon().isNull());
    QCOMPARE(m_window->size(), QSize(792, 573));
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(*m_window, "txtGivenMap"));

    // The boards need a fixed-pitch font to stay square.
    const QFontInfo board(control<QWidget>(*m_window, "txtSolutionControl")->font());
    QVERIFY(board.fixedPitch());
    QVERIFY(board.bold());
    QCOMPARE(control<QLabel>(*m_window, "lblLuRdOption")->toolTip(),
             QStringLiteral("Solution, shown w/split between 'done' and 'still to do' during run "
                            "time. Click here to change the LuRd format type interpretation."));
}

void PushtallyWindowTest::tabOrderRunsThroughTheInputs()
{
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QStringList visited;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // The rule switch comes where it stands, above the solution. "Reset to 0" is hidden outside
    // a replay, so the round closes after the slow-down factor.
    QCOMPARE(visited, QStringList({"lblLuRdOption", "txtSolution", "txtUsedMap", "btnAnalyse",
                                   "txtSolutionControl", "txtSlowDown", "txtGivenMap"}));
}

void PushtallyWindowTest::labelClicksSwitchTheRule()
{
    auto *label = control<QLabel>(*m_window, "lblLuRdOption");
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(label->text(), QString::fromUtf8(Pushtally::freeRuleCaption));
    QCOMPARE(m_window->logic().LuRdOption, 0);
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(label->text(), QString::fromUtf8(Pushtally::strictRuleCaption));
    QCOMPARE(m_window->logic().LuRdOption, 1);
}

void PushtallyWindowTest::slowDownTakesThreeCharacters()
{
    auto *box = control<QLineEdit>(*m_window, "txtSlowDown");
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("12345"));
    QCOMPARE(box->text(), QStringLiteral("123"));
    QCOMPARE(m_window->GetText(Field::txtSlowDown), std::string("123"));
    QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // All three digits of the largest factor show: a box too narrow for its text scrolls it, so
    // its first character would start left of the box's edge.
    box->setText(QStringLiteral("100"));
    box->grab();
    const auto cursorAt = [box](int position) {
        box->setCursorPosition(position);
        return box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    };
    const int firstLeft = cursorAt(0).left();
    const int lastRight = cursorAt(3).right();
    QVERIFY2(firstLeft >= 0 && lastRight < box->width(),
             qPrintable(QStringLiteral("\"100\" from %1 to %2 in a box %3 wide")
                            .arg(firstLeft)
                            .arg(lastRight)
                            .arg(box->width())));
}

// Qt reports a double-click as a press, a release, a double-click and a release: one click and
// a double-click, which switch the rule once.
void PushtallyWindowTest::doubleClickSwitchesTheRuleOnce()
{
    auto *label = control<QLabel>(*m_window, "lblLuRdOption");
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    const QPointF at(10, 5);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, at, label->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    }
    QCOMPARE(m_window->logic().LuRdOption, 0);
    QCOMPARE(label->text(), QString::fromUtf8(Pushtally::freeRuleCaption));
}

// Every count up to 32,767 shows whole, and its digits stay clear of the caption before it.
void PushtallyWindowTest::countsShowEveryDigit()
{
    for (int f = 0; f < fieldCount; ++f) {
        const auto field = static_cast<Field>(f);
        if (!isTextArea(field) && field != F::lblLuRdOption)
            m_window->SetCount(field, 32767);
    }
    m_window->PumpEvents();
    for (const QLabel *value : m_window->findChildren<QLabel *>()) {
        if (value->text() != QStringLiteral("32767"))
            continue;
        const QFontMetrics metrics = value->fontMetrics();
        const int digitsLeft
            = value->x() + value->width() - metrics.horizontalAdvance(value->text());
        QVERIFY2(digitsLeft >= value->x(), qPrintable(value->objectName()));
        for (const QLabel *caption : value->parentWidget()->findChildren<QLabel *>()) {
            if (caption == value || caption->text().isEmpty() || caption->text() == value->text()
                || !caption->geometry().intersects(value->geometry()))
                continue;
            const int captionRight = caption->x() + metrics.horizontalAdvance(caption->text());
            QVERIFY2(
                captionRight <= digitsLeft,
                qPrintable(caption->text() + QStringLiteral(" runs into ") + value->objectName()));
        }
        QCOMPARE(qobject_cast<const CountLabel *>(value)->fittedFont(), value->font());
    }
}

// A count beyond 32,767, such as the unused moves of a solution of millions of letters, keeps its
// last digits in the label's own font, and the whole figure shows where the mouse rests on it.
void PushtallyWindowTest::largerCountsStayReadable()
{
    m_window->SetCount(F::lblUnusedMoves, 2147483647);
    m_window->PumpEvents();
    auto *value = control<CountLabel>(*m_window, "lblUnusedMoves");
    QCOMPARE(value->text(), QStringLiteral("2147483647"));
    QCOMPARE(value->fittedFont(), value->font());
    QVERIFY2(value->shownText().startsWith(QChar(0x2026)) && value->shownText().endsWith("647"),
             qPrintable(value->shownText()));
    QCOMPARE(value->fullToolTip(), QStringLiteral("2147483647"));
    QCOMPARE(
        m_window->childAt(value->parentWidget()->mapTo(m_window.get(), value->geometry().center())),
        value);

    // Back within its place, the count leaves the mouse to its caption again.
    m_window->SetCount(F::lblUnusedMoves, 6);
    QTRY_COMPARE((m_window->PumpEvents(), value->text()), QStringLiteral("6"));
    QCOMPARE(value->fullToolTip(), QString());
    QVERIFY(value->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void PushtallyWindowTest::validSaysWhereAHiddenFailureIs_data()
{
    QTest::addColumn<QString>("solution");
    QTest::addColumn<QString>("valid");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("not a move") << "RRdx"
                                << "NO"
                                << "Failed at letter 4 (x): not a move\n"
                                   "Only u, d, l and r are moves, in either case.";
    // The replay ends at the limit whatever the letter there.
    QTest::newRow("position limit") << QStringLiteral("du").repeated(16384) << "NO"
                                    << "Failed at letter 32767 (d): position limit\n"
                                       "The replay takes at most 32,766 letters.";
    // The board shows these.
    QTest::newRow("wall") << "RRuu"
                          << "NO" << QString();
    QTest::newRow("not solved") << "RR"
                                << "NO" << QString();
    QTest::newRow("solved") << "RRdlldRR"
                            << "YES" << QString();
}

// Only the tooltip of "Valid" tells a failure that nothing else on the window shows.
void PushtallyWindowTest::validSaysWhereAHiddenFailureIs()
{
    QFETCH(QString, solution);
    QFETCH(QString, valid);
    QFETCH(QString, toolTip);
    pasteInto(control<QWidget>(*m_window, "txtGivenMap"), lfLines(levelE));
    pasteInto(control<QWidget>(*m_window, "txtSolution"), solution.toStdString());
    clickAnalyse(*m_window);
    auto *value = control<CountLabel>(*m_window, "lblValidSolution");
    QCOMPARE(value->text(), valid);
    QCOMPARE(value->fullToolTip(), toolTip);
    QCOMPARE(value->toolTip(), QString());
    const QPoint at = value->parentWidget()->mapTo(m_window.get(), value->geometry().center());
    QCOMPARE(m_window->childAt(at) == value, !toolTip.isEmpty());

    // An edit blanks the verdict, and the tooltip with it.
    QTest::keyClick(control<QWidget>(*m_window, "txtSolution"), Qt::Key_End);
    QTest::keyClick(control<QWidget>(*m_window, "txtSolution"), Qt::Key_R);
    QCOMPARE(value->fullToolTip(), QString());
}

// A level's error count tells, where the mouse rests on it, where its first wrong character is,
// here a byte order mark that takes no room on the screen.
void PushtallyWindowTest::errorsSayWhereTheFirstWrongCharacterIs()
{
    pasteInto(control<QWidget>(*m_window, "txtGivenMap"), "\xEF\xBB\xBF" + lfLines(levelE));
    clickAnalyse(*m_window);
    auto *value = control<CountLabel>(*m_window, "lblErrors");
    QCOMPARE(value->text(), QStringLiteral("1"));
    QCOMPARE(value->fullToolTip(),
             QStringLiteral("First error: line 1, column 1, U+FEFF byte order mark\n"
                            "A level is made of # @ + $ * . and the space."));
    const QPoint at = value->parentWidget()->mapTo(m_window.get(), value->geometry().center());
    QCOMPARE(m_window->childAt(at), value);

    // An edit blanks the count, and the tooltip with it.
    QTest::keyClick(control<QWidget>(*m_window, "txtGivenMap"), Qt::Key_End);
    QTest::keyClick(control<QWidget>(*m_window, "txtGivenMap"), Qt::Key_Space);
    QCOMPARE(value->text(), QString());
    QCOMPARE(value->fullToolTip(), QString());
}

// The layout has no menu bar: "Open..." shows, with its shortcut, in the menus of the two areas
// it fills, and the shortcut works from anywhere in the window.
void PushtallyWindowTest::openIsOfferedInTheInputAreas()
{
    for (const char *name : {"txtGivenMap", "txtSolution"}) {
        auto *area = control<QPlainTextEdit>(*m_window, name);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                area->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(area->viewport(), &event);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QWidget *menu = QApplication::activePopupWidget();
        QStringList entries;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator())
                entries << (action->text().contains('\t')
                                ? action->text().remove('&').replace('\t', ' ')
                                : action->text() + " " + action->shortcut().toString());
        }
        QVERIFY2(entries.contains("Open... Ctrl+O"), qPrintable(entries.join(", ")));
        QVERIFY2(entries.contains("Paste Ctrl+V"), qPrintable(entries.join(", ")));
        menu->close();
    }

    bool asked = false;
    m_modals->expect([&asked](QWidget *dialog) {
        asked = true;
        qobject_cast<QDialog *>(dialog)->reject();
    });
    QTest::keyClick(control<QWidget>(*m_window, "txtSlowDown"), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(asked);
}

// A paced replay of a long solution keeps the boundary between the letters done and those still
// to do in sight; a refresh that brings no new text leaves the user's scroll position alone.
void PushtallyWindowTest::splitStaysInSightAndScrollingIsKept()
{
    const std::string letters(30000, 'r');
    SplitText split;
    split.show(letters, 25000, "\r\n\r\n");
    m_window->SetText(F::txtSolution, split);
    QElapsedTimer picture;
    picture.start();
    m_window->PumpEvents();
    const qint64 pictureCost = picture.elapsed();
    auto *area = control<LongTextArea>(*m_window, "txtSolution");
    QCOMPARE(area->text().size(), 30004);
    QVERIFY(area->viewport()->rect().intersects(area->cursorRect()));
    QVERIFY(area->verticalScrollBar()->value() > 0);

    area->verticalScrollBar()->setValue(0);
    // Past the time between two pictures, which is at least a frame and at most three times what
    // the last picture cost.
    QTest::qWait(static_cast<int>(20 + 4 * pictureCost));
    m_window->SetText(F::txtSolution, split);
    m_window->PumpEvents();
    QCOMPARE(area->verticalScrollBar()->value(), 0);
}

void PushtallyWindowTest::returnAndEnterPressTheFocusedButton()
{
    auto *analyseButton = control<QPushButton>(*m_window, "btnAnalyse");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        pasteInto(control<QPlainTextEdit>(*m_window, "txtGivenMap"), lfLines(levelE));
        QCOMPARE(shownText(*m_window, F::lblValidMap), QString());
        analyseButton->setFocus();
        QTest::keyClick(analyseButton, key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(shownText(*m_window, F::lblValidMap), QStringLiteral("YES"));
    }

    bool pressed = false;
    whenReady(
        m_window.get(), [this] { return isReplayUnderWay(*m_window); },
        [this, &pressed] {
            auto *reset = control<QPushButton>(*m_window, "cmdSlowDown");
            reset->setFocus();
            QTest::keyClick(reset, Qt::Key_Return);
            pressed = true;
        });
    pasteInto(control<QPlainTextEdit>(*m_window, "txtSolution"), "RRdlldRR");
    control<QLineEdit>(*m_window, "txtSlowDown")->setText(QStringLiteral("50"));
    analyseButton->setFocus();
    QTest::keyClick(analyseButton, Qt::Key_Return);
    QVERIFY(pressed);
    QCOMPARE(m_window->logic().SlowDown, 0);
    QCOMPARE(shownText(*m_window, F::txtSlowDown), QStringLiteral("0"));
}

// Under a desktop's window manager the question offers nothing but its title and its answers:
// no close, minimize or maximize button to lose it by, and it stays with the window that asks.
void PushtallyWindowTest::questionHasATitleAndTwoButtonsOnly()
{
    QuestionBox box(QStringLiteral("Replace D by d and continue with corrected move?"),
                    QStringLiteral("Error: wrong move..."), m_window.get());
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    for (const Qt::WindowType unwanted :
         {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        QVERIFY2(!flags.testFlag(unwanted),
                 qPrintable(QString::number(flags.toInt(), 16) + QStringLiteral(" has ")
                            + QString::number(unwanted, 16)));
    QCOMPARE(box.windowModality(), Qt::ApplicationModal);
    QCOMPARE(box.parentWidget(), m_window.get());
    QCOMPARE(box.buttons().size(), 2);

    // Minimized anyway, it takes its window along, as a program is minimized, and comes back
    // when the window does.
    m_modals->leaveAlone(&box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.showMinimized();
    QTRY_VERIFY(m_window->isMinimized());
    m_window->showNormal();
    QTRY_VERIFY(!box.isMinimized() && box.isVisible());
    box.hide();
}

// The window stands away from the screen's corner; the question opens over its middle, at a
// place the program gives, which a window manager keeps.
void PushtallyWindowTest::questionOpensCentredOnTheWindow()
{
    m_window->move(2, 10);
    QTRY_COMPARE(m_window->pos(), QPoint(2, 10));
    QPoint questionCentre;
    m_modals->expect([&questionCentre](QWidget *box) {
        questionCentre = centreOf(box);
        QVERIFY(box->testAttribute(Qt::WA_Moved));
        QTest::mouseClick(qobject_cast<QMessageBox *>(box)->button(QMessageBox::No),
                          Qt::LeftButton);
    });
    QCOMPARE(m_window->AskYesNo("Replace D by d and continue with corrected move?",
                                "Error: wrong move..."),
             answerNo);
    QVERIFY2((questionCentre - centreOf(m_window.get())).manhattanLength() <= 2,
             qPrintable(QStringLiteral("question at %1,%2, window at %3,%4")
                            .arg(questionCentre.x())
                            .arg(questionCentre.y())
                            .arg(centreOf(m_window.get()).x())
                            .arg(centreOf(m_window.get()).y())));
}

// A question the test did not expect, such as one asked twice, is answered No and noted, so
// that the test fails at its end instead of waiting for a click.
void PushtallyWindowTest::unexpectedQuestionIsAnsweredNo()
{
    QCOMPARE(m_window->AskYesNo("Replace D by d and continue with corrected move?",
                                "Error: wrong move..."),
             answerNo);
    QCOMPARE(m_modals->takeUnexpected(),
             QStringList{"Replace D by d and continue with corrected move?"});
}

void PushtallyWindowTest::textsComeBackExactly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("lines ended by CR LF") << QByteArray("#####\r\n#@$.#\r\n#####\r\n");
    QTest::newRow("lone CR and LF") << QByteArray("a\rb\nc");
    QTest::newRow("split text") << QByteArray("RRd\r\n\r\nlldRR");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("beyond ASCII") << QByteArray("\xc3\xa4\xe2\x82\xac\r\n");
}

// The boards are built by appending to what GetText returns, so the round trip must be exact,
// and the widget holds the very text. A text reaches the screen at the first PumpEvents
// once the time between two pictures has passed, which grows with what a picture costs.
void PushtallyWindowTest::textsComeBackExactly()
{
    QFETCH(QByteArray, text);
    const std::string exact = text.toStdString();
    for (Field area : {Field::txtGivenMap, Field::txtSolution, Field::txtUsedMap}) {
        m_window->SetText(area, exact);
        QCOMPARE(m_window->GetText(area), exact);
        QTRY_COMPARE((m_window->PumpEvents(), shownText(*m_window, area)), QString::fromUtf8(text));
        QCOMPARE(m_window->GetText(area), exact);
    }
}

// The run judges the text as pasted: CR and LF are two characters of the solution, and the
// letters after them are unused.
void PushtallyWindowTest::pastedLineBreaksAreJudgedAsGiven()
{
    pasteInto(control<QWidget>(*m_window, "txtGivenMap"), crlfLines(levelE));
    pasteInto(control<QWidget>(*m_window, "txtSolution"), "RRdl\r\nldRR");
    QCOMPARE(m_window->GetText(F::txtSolution), "RRdl\r\nldRR");
    clickAnalyse(*m_window);
    QCOMPARE(shownText(*m_window, F::lblUnusedMoves), QStringLiteral("6"));
    QCOMPARE(shownText(*m_window, F::lblSolErrors), QStringLiteral("1"));
}

void PushtallyWindowTest::analysisFromTheKeyboardAndMouse_data()
{
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<QString>("solution");
    QTest::addColumn<QString>("solved");

    const auto level = [](const std::vector<std::string> &lines) {
        return QByteArray::fromStdString(lfLines(lines));
    };
    QTest::newRow("solved") << level(levelE) << "RRdlldRR"
                            << "YES";
    QTest::newRow("walks into a wall") << level(levelE) << "RRuu"
                                       << "NO";
    QTest::newRow("level without a sokoban") << level({"#####", "# $.#", "#####"}) << "R"
                                             << "";
    // Longer than a piece of the text area: the letters replayed are the letters pasted.
    const QString walkDownAndUp = QStringLiteral("du").repeated(3000);
    QTest::newRow("solved after a long line") << level(levelE) << walkDownAndUp + "RRdlldRR"
                                              << "YES";
    QTest::newRow("into a wall after a long line") << level(levelE) << walkDownAndUp + "uu"
                                                   << "NO";
}

void PushtallyWindowTest::analysisFromTheKeyboardAndMouse()
{
    QFETCH(QByteArray, level);
    QFETCH(QString, solution);
    QFETCH(QString, solved);
    analyse(level.toStdString(), solution, QStringLiteral("0"));
    QCOMPARE(shownText(*m_window, Field::lblSolved), solved);
    QCOMPARE(fieldsDiffering(*m_window, *m_headless), QStringList());
}

void PushtallyWindowTest::correctionQuestionIsAnswered_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("solutionAfter");
    QTest::newRow("Yes") << Answer::Yes << "RRdlldRR";
    QTest::newRow("No") << Answer::No << "rRdlldRR";
    QTest::newRow("closed, which answers No") << Answer::Close << "rRdlldRR";
}

// The first letter pushes a box but is written as a move.
void PushtallyWindowTest::correctionQuestionIsAnswered()
{
    QFETCH(Answer, answer);
    QFETCH(QString, solutionAfter);
    SeenQuestion seen;
    answerNextQuestion(*m_modals, answer, seen);
    m_headless->view.scriptAnswers({answer == Answer::Yes});
    analyse(lfLines(levelE), QStringLiteral("rRdlldRR"), QStringLiteral("0"));

    QCOMPARE(seen.message, QStringLiteral("Replace r by R and continue with corrected move?"));
    QCOMPARE(seen.title, QStringLiteral("Error: wrong move..."));
    QVERIFY(!seen.hasIcon);
    QVERIFY(seen.yesIsDefault);
    QCOMPARE(seen.buttons, 2);
    QVERIFY(seen.survivedEscape);
    QCOMPARE(m_headless->view.questions().size(), std::size_t{1});
    QCOMPARE(shownText(*m_window, Field::txtSolution), solutionAfter);
    QCOMPARE(fieldsDiffering(*m_window, *m_headless), QStringList());
}

// At a factor whose wait outlasts a frame, the move counter is painted with every count. The
// wait of the highest factor, 100 ms, leaves room for a picture that costs up to a third of it,
// as one may in the sanitizer build on a busy machine. The last count is painted once the run
// has returned.
void PushtallyWindowTest::slowReplayShowsEveryStep_data()
{
    QTest::addColumn<QString>("slowDown");
    QTest::addColumn<int>("paintingMilliseconds");
    QTest::newRow("factor 100") << QStringLiteral("100") << 0;
    // Painting that takes far longer than the step's delay, as on a busy machine, still shows
    // every step, each before its delay.
    QTest::newRow("factor 1, slow painting") << QStringLiteral("1") << 40;
}

void PushtallyWindowTest::slowReplayShowsEveryStep()
{
    QFETCH(QString, slowDown);
    QFETCH(int, paintingMilliseconds);
    QLabel *moves = control<QLabel>(*m_window, "lblMoves");
    PaintedTexts painted(moves, paintingMilliseconds);
    analyse(lfLines(levelE), QStringLiteral("RRdlldRR"), slowDown); // returns when the run ends
    QVERIFY(m_window->logic().AnalysisIdle);
    // The counts as painted, each step once and in order: repaints of one step count once.
    QStringList steps = painted.texts;
    steps.removeAll(QString());
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    QCOMPARE(steps.join(' '), QStringLiteral("1 2 3 4 5 6 7 8"));
}

void PushtallyWindowTest::resetDuringReplayEndsTheWait()
{
    bool sawReset = false;
    whenReady(
        m_window.get(), [this] { return isReplayUnderWay(*m_window); },
        [this, &sawReset] {
            sawReset = true;
            QTest::mouseClick(control<QPushButton>(*m_window, "cmdSlowDown"), Qt::LeftButton);
        });
    // The headless run gets the same press at the same point: after the first step.
    bool pressed = false;
    m_headless->view.onPumpEvents([this, &pressed] {
        if (!std::exchange(pressed, true))
            m_headless->logic.cmdSlowDown_Click();
    });
    analyse(lfLines(levelE), QStringLiteral("RRdlldRR"), QStringLiteral("50"));

    QVERIFY(sawReset);
    QCOMPARE(m_window->logic().SlowDown, 0);
    QVERIFY(control<QWidget>(*m_window, "cmdSlowDown")->isHidden());
    QCOMPARE(shownText(*m_window, Field::txtSlowDown), QStringLiteral("0"));
    QCOMPARE(fieldsDiffering(*m_window, *m_headless), QStringList());
}

// The level area is not written by the run, so what the user types there during a replay stays,
// and the run's results stand: edits during a run blank nothing.
void PushtallyWindowTest::editDuringReplayIsKept()
{
    whenReady(
        m_window.get(), [this] { return isReplayUnderWay(*m_window); },
        [this] {
            auto *area = control<QPlainTextEdit>(*m_window, "txtGivenMap");
            area->moveCursor(QTextCursor::End);
            QTest::keyClicks(area, QStringLiteral("; note"));
        });
    analyse(lfLines(levelE), QStringLiteral("RRdlldRR"), QStringLiteral("10"));

    const std::string edited = lfLines(levelE) + "; note";
    QCOMPARE(m_window->GetText(Field::txtGivenMap), edited);
    QCOMPARE(shownText(*m_window, Field::txtGivenMap), QString::fromStdString(edited));
    QCOMPARE(shownText(*m_window, Field::lblSolved), QStringLiteral("YES"));
}

void PushtallyWindowTest::firstEditAfterRunBlanksResults_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("blanks");
    QTest::newRow("level") << "txtGivenMap" << true;
    QTest::newRow("solution") << "txtSolution" << true;
    QTest::newRow("slow-down factor") << "txtSlowDown" << false;
    QTest::newRow("animated board") << "txtSolutionControl" << false;
    QTest::newRow("useful level") << "txtUsedMap" << false;
}

void PushtallyWindowTest::firstEditAfterRunBlanksResults()
{
    QFETCH(QString, area);
    QFETCH(bool, blanks);
    analyse(lfLines(levelE), QStringLiteral("RRdlldRR"), QStringLiteral("0"));
    QCOMPARE(fieldsDiffering(*m_window, *m_headless), QStringList());

    QTest::keyClick(m_window->findChild<QWidget *>(area), Qt::Key_X);
    for (Field field : resultFields) {
        const bool isBlank = shownText(*m_window, field).isEmpty()
                             && (!isTextArea(field) || m_window->GetText(field).empty());
        const bool wasEdited = area == QLatin1String(fieldName(field).data());
        if (!wasEdited)
            QVERIFY2(isBlank == blanks, fieldName(field).data());
    }
}

// The title's star shows while the texts differ from what the file gave: an undo back to it
// takes the star away. What the run writes, such as the solution without its last line break,
// stands for the file's text.
void PushtallyWindowTest::titleStarFollowsTheFileText()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("moves.lurd"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("RRdlldRR\r\n");
    file.close();
    pasteInto(control<QWidget>(*m_window, "txtGivenMap"), crlfLines(levelE));
    m_window->openFile(path);
    const auto title = [this] {
        return m_window->windowHandle()->title();
    };
    QCOMPARE(title(), QStringLiteral("moves.lurd"));

    auto *solution = control<QWidget>(*m_window, "txtSolution");
    auto *level = control<QWidget>(*m_window, "txtGivenMap");
    QStringList titles;
    const auto press = [&](QWidget *area, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(area, key, modifiers);
        titles << title();
    };
    const auto type = [&](QWidget *area, const QString &letters) {
        QTest::keyClicks(area, letters);
        titles << title();
    };
    press(solution, Qt::Key_End, Qt::ControlModifier);
    type(solution, "l");
    type(level, "x");
    press(solution, Qt::Key_Z, Qt::ControlModifier);
    press(level, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(titles, QStringList({"moves.lurd", "moves.lurd*", "moves.lurd*", "moves.lurd*",
                                  "moves.lurd"}));

    clickAnalyse(*m_window);
    QCOMPARE(shownText(*m_window, Field::txtSolution), QStringLiteral("RRdlldRR"));
    titles.clear();
    press(solution, Qt::Key_End, Qt::ControlModifier);
    press(solution, Qt::Key_Backspace, Qt::NoModifier);
    type(solution, "R");
    press(solution, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(titles, QStringList({"moves.lurd", "moves.lurd*", "moves.lurd", "moves.lurd*"}));
}

// The whole program's way: the application's event loop runs, the run starts from a click in it,
// the window is closed during the replay, and the loop ends once the run has returned.
void PushtallyWindowTest::closingDuringReplayEndsTheProgram()
{
    bool keptOpenDuringRun = false;
    whenReady(
        m_window.get(), [this] { return isReplayUnderWay(*m_window); },
        [this, &keptOpenDuringRun] {
            m_window->close();
            keptOpenDuringRun = m_window->isVisible();
        });
    QTimer::singleShot(0, this, [this] {
        analyse(lfLines(levelE), QStringLiteral("RRdlldRR"), QStringLiteral("100"));
    });
    bool timedOut = false;
    QTimer::singleShot(10000, this, [&timedOut] {
        timedOut = true;
        QApplication::quit();
    });
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(!timedOut);
    QVERIFY(keptOpenDuringRun);
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_window->logic().AnalysisIdle);
    // The run stopped after the step it was on, long before the solution's end.
    QVERIFY(shownText(*m_window, Field::lblUnusedMoves).toInt() > 0);
    QCOMPARE(shownText(*m_window, Field::lblSolved), QStringLiteral("NO"));
}

QTEST_MAIN(PushtallyWindowTest)
#include "pushtally_window_test.moc"
