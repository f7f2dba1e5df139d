#include "tests/support/levels.h"
#include "tests/window/window_driver.h"
#include "view/board_picture.h"
#include "window/board_picture_widget.h"
#include "window/board_window.h"
#include "window/count_label.h"
#include "window/move_browser.h"
#include "window/point_slider.h"

#include <QAccessible>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The Board window of the real window under Qt's offscreen platform: its browser against the
// main window given the solution's first letters, its picture by the colours it draws, its keys,
// and the picture following a paced replay.

namespace {

std::string lfLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// Answers each correction question box as soon as it shows, from a list in order and then No,
// and notes the answers given.
class ListAnswerer : public QObject
{
public:
    ListAnswerer(QWidget *window, std::vector<bool> answers)
        : QObject(window)
        , m_answers(std::move(answers))
    {
        auto *poll = new QTimer(this);
        poll->setInterval(1);
        connect(poll, &QTimer::timeout, this, &ListAnswerer::answerShownQuestion);
        poll->start();
    }

    std::vector<bool> given;

private:
    void answerShownQuestion()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const bool yes = given.size() < m_answers.size() && m_answers[given.size()];
        given.push_back(yes);
        QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    }

    std::vector<bool> m_answers;
};

struct Window
{
    Window()
    {
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
    }

    // Pastes both texts, sets the rule and the factor, and presses "Analyse"; the questions get
    // the answers in order, then No. The answers given.
    std::vector<bool> analyse(const std::string &level, const std::string &solution, bool freeRule,
                              const std::vector<bool> &answers, const std::string &slowDown = "0")
    {
        pasteInto(control<QWidget>(main, "txtGivenMap"), level);
        pasteInto(control<QWidget>(main, "txtSolution"), solution);
        pasteInto(control<QWidget>(main, "txtSlowDown"), slowDown);
        if (freeRule != (main.logic().LuRdOption == 0))
            QTest::mouseClick(control<QLabel>(main, "lblLuRdOption"), Qt::LeftButton);
        auto *answerer = new ListAnswerer(&main, answers);
        clickAnalyse(main);
        std::vector<bool> given = answerer->given;
        delete answerer;
        return given;
    }

    void openBoard()
    {
        QTest::keyClick(&main, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowActive(board()));
    }

    BoardWindow *board() const { return main.boardWindow(); }
    PointSlider *slider() const { return control<PointSlider>(*board(), "sldPoint"); }
    BoardPictureWidget *picture() const { return board()->picture(); }

    PushtallyWindow main;
};

// The counts the browser shows, with the main window's fields they stand for.
struct ShownCount
{
    const char *name;
    Field field;
};

constexpr ShownCount shownCounts[] = {
    {"lblPointBoxesOnGoal", Field::lblBoxesOnGoal}, {"lblPointMoves", Field::lblMoves},
    {"lblPointPushes", Field::lblPushes},           {"lblPointInLine", Field::lblInLine},
    {"lblPointChanges", Field::lblChanges},         {"lblPointSteps", Field::lblSteps},
};

QString accessibleText(QWidget *widget, QAccessible::Text kind)
{
    return QAccessible::queryAccessibleInterface(widget)->text(kind);
}

struct PointCase
{
    std::string level;
    std::string solution;
    bool freeRule = false;
    std::vector<bool> answers;
    int last = 0; // the last letter replayed
    // Points beyond 0, 1, the last and the middle, such as the one after a correction.
    std::vector<int> points;
};

} // namespace

Q_DECLARE_METATYPE(PointCase)

class BoardWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void pointShowsTheFirstLettersRun_data();
    void pointShowsTheFirstLettersRun();
    void noBrowserForAnUnplayableLevel();
    void pictureDrawsEachTileOnItsSquare();
    void keysMoveThePoint();
    void pictureFollowsAPacedReplay();
    void editDropsTheBrowser();
    void boardOpensFromShortcutAndMenu();
};

void BoardWindowTest::pointShowsTheFirstLettersRun_data()
{
    QTest::addColumn<PointCase>("pointCase");
    const std::string levelEText = lfLines(levelE);
    // The first letter pushes but is written as a move; the answer Yes corrects it.
    QTest::newRow("correction answered Yes")
        << PointCase{levelEText, "rRdlldRR", false, {true}, 8, {2}};
    // The replay stops before the letter: only the start position is left to see.
    QTest::newRow("correction answered No")
        << PointCase{levelEText, "rRdlldRR", false, {false}, 0, {}};
    // Solved at letter 8: the letters after it are never replayed.
    QTest::newRow("solves early") << PointCase{levelEText, "RRdlldRRuull", false, {}, 8, {7}};
    // Letter 7 stands between two pushes of one run.
    QTest::newRow("free rule") << PointCase{levelEText, "rrdlldrr", true, {}, 8, {7}};
    // Two straight runs of pushes of one box: linear pushes and box changes part.
    QTest::newRow("one box pushed two ways")
        << PointCase{lfLines({"#######", "#     #", "#@$   #", "#     #", "#  .  #", "#######"}),
                     "RurDD",
                     false,
                     {},
                     5,
                     {3}};
    QTest::newRow("into a wall") << PointCase{levelEText, "RRuu", false, {}, 2, {}};
    QTest::newRow("a letter that is no move")
        << PointCase{levelEText, "RR\xC3\xA9", false, {}, 2, {}};
}

// At every point the Board window shows what the main window shows after a paste of the
// solution's first letters and "Analyse", with the same rule and answers; the main window's own
// report stays as the whole run left it.
void BoardWindowTest::pointShowsTheFirstLettersRun()
{
    QFETCH(PointCase, pointCase);
    Window whole;
    const std::vector<bool> answers
        = whole.analyse(pointCase.level, pointCase.solution, pointCase.freeRule, pointCase.answers);
    std::vector<std::string> report;
    for (int i = 0; i < fieldCount; ++i)
        report.push_back(whole.main.GetText(static_cast<Field>(i)));
    whole.openBoard();
    PointSlider *slider = whole.slider();
    QVERIFY(slider->isVisible());
    const int last = slider->maximum();
    QCOMPARE(last, pointCase.last);
    // The browser opens at the last letter, on the board the run ended with.
    QCOMPARE(slider->value(), last);
    QCOMPARE(QString::fromStdString(whole.picture()->boardText()),
             QString::fromStdString(report[std::size_t(Field::txtSolutionControl)]));

    std::vector<int> points = {0, std::min(1, last), last, last / 2};
    points.insert(points.end(), pointCase.points.begin(), pointCase.points.end());
    Window firstLetters;
    const QString solution = QString::fromStdString(pointCase.solution);
    for (const int point : points) {
        const QString testName = QStringLiteral("point %1").arg(point);
        slider->setValue(point);
        QCOMPARE(slider->value(), point);
        const std::string done = solution.left(point).toStdString();
        firstLetters.analyse(pointCase.level, done, pointCase.freeRule, answers);

        for (const ShownCount &count : shownCounts) {
            QCOMPARE(testName + ' ' + count.name + ": "
                         + control<CountLabel>(*whole.board(), count.name)->text(),
                     testName + ' ' + count.name + ": "
                         + shownText(firstLetters.main, count.field));
        }
        const std::string board = firstLetters.main.GetText(Field::txtSolutionControl);
        QCOMPARE(QString::fromStdString(whole.picture()->boardText()),
                 QString::fromStdString(board));
        QCOMPARE(accessibleText(whole.picture(), QAccessible::Description), userText(board));
        // The letters done as the first letters' run shows them, corrections made, then a
        // blank line and the rest, as a run stopped there shows its solution.
        const QString rest = solution.mid(point);
        auto *split = control<LongTextArea>(*whole.board(), "txtPointSolution");
        const QString expectedSplit
            = shownText(firstLetters.main, Field::txtSolution) + "\r\n\r\n" + rest;
        QTRY_COMPARE(split->text(), expectedSplit);
        // The document itself, read afresh as a copy reads it, and not only the text the area
        // keeps of its own edits.
        QTextCursor all(split->document());
        all.select(QTextCursor::Document);
        const QTextCursor before = split->textCursor();
        split->setTextCursor(all);
        split->copy();
        split->setTextCursor(before);
        QCOMPARE(QGuiApplication::clipboard()->text(), expectedSplit);
        QCOMPARE(accessibleText(slider, QAccessible::Value),
                 control<QLabel>(*whole.board(), "lblPointText")->text());
        for (int i = 0; i < fieldCount; ++i) {
            QCOMPARE(QString::fromStdString(whole.main.GetText(static_cast<Field>(i))),
                     QString::fromStdString(report[std::size_t(i)]));
        }
    }
}

// A level that cannot be played has no letters to step through: the window says so and the
// picture follows the main window's board.
void BoardWindowTest::noBrowserForAnUnplayableLevel()
{
    Window window;
    window.openBoard();
    window.analyse(lfLines({"#####", "#$. #", "#####"}), "RR", false, {});
    QCOMPARE(window.main.GetText(Field::lblValidMap), std::string("NO"));
    QVERIFY(!window.board()->browser()->isBrowsing());
    QVERIFY(!window.slider()->isVisible());
    QCOMPARE(QString::fromStdString(window.picture()->boardText()),
             QString::fromStdString(window.main.GetText(Field::txtSolutionControl)));
}

// Every tile's artwork stands on its own square: its ground at the square's corner, its piece
// at the centre, on a picture drawn at the widget's size.
void BoardWindowTest::pictureDrawsEachTileOnItsSquare()
{
    const std::string text = "  #####\n###.$*#\n#@ + ?#\n#######\n";
    BoardPictureWidget picture;
    picture.resize(7 * 40 + 30, 4 * 40 + 50);
    picture.showBoard(text);
    const QImage image = picture.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const BoardTiles tiles = boardTiles(text);
    QCOMPARE(tiles.columns, 7);

    struct Artwork
    {
        Tile tile;
        QRgb ground;
        QRgb piece;
    };
    const QRgb background = picture.palette().window().color().rgb();
    const Artwork artwork[] = {
        {Tile::Outside, background, background},
        {Tile::Floor, BoardPictureWidget::floorColour, BoardPictureWidget::floorColour},
        {Tile::Wall, BoardPictureWidget::wallColour, BoardPictureWidget::wallColour},
        {Tile::Goal, BoardPictureWidget::goalFloorColour, BoardPictureWidget::goalMarkColour},
        {Tile::Box, BoardPictureWidget::floorColour, BoardPictureWidget::boxColour},
        {Tile::BoxOnGoal, BoardPictureWidget::goalFloorColour, BoardPictureWidget::boxOnGoalColour},
        {Tile::Pusher, BoardPictureWidget::floorColour, BoardPictureWidget::pusherColour},
        {Tile::PusherOnGoal, BoardPictureWidget::goalFloorColour, BoardPictureWidget::pusherColour},
        {Tile::Unknown, BoardPictureWidget::unknownColour, BoardPictureWidget::unknownColour},
    };
    const auto pixel = [&image, ratio](QPointF at) {
        return QColor(image.pixel((at * ratio).toPoint())).name();
    };
    int drawn = 0;
    for (int row = 0; row < tiles.rows; ++row) {
        for (int column = 0; column < tiles.columns; ++column) {
            const QRectF square = picture.squareRect(row, column);
            QVERIFY(square.width() >= 38);
            const auto kind = std::ranges::find(artwork, tiles.at(row, column), &Artwork::tile);
            const QString where = QStringLiteral("row %1 column %2: ").arg(row).arg(column);
            const qreal inset = square.width() * 0.08;
            QCOMPARE(where + pixel(square.topLeft() + QPointF(inset, inset)),
                     where + QColor(kind->ground).name());
            QCOMPARE(where + pixel(square.bottomRight() - QPointF(inset, inset)),
                     where + QColor(kind->ground).name());
            QCOMPARE(where + pixel(square.center()), where + QColor(kind->piece).name());
            drawn += kind->tile != Tile::Outside;
        }
    }
    QCOMPARE(drawn, 26);
    QCOMPARE(accessibleText(&picture, QAccessible::Name), QStringLiteral("Board picture"));
    QCOMPARE(accessibleText(&picture, QAccessible::Description), QString::fromStdString(text));
}

// Left and Right go a letter, Ctrl with them to the letter that pushes before or after, PageUp
// and PageDown ten letters, Home and End to either end; the slider's value reads as the point.
// The picture passes the keys on, and Tab goes from the picture to the slider and the split
// solution.
void BoardWindowTest::keysMoveThePoint()
{
    Window window;
    // Pushes at letters 13, 14, 19 and 20.
    window.analyse(lfLines(levelE), "dudududududuRRdlldRR", false, {});
    window.openBoard();
    PointSlider *slider = window.slider();
    slider->setFocus();
    QCOMPARE(accessibleText(slider, QAccessible::Name), QStringLiteral("Point in the solution"));
    struct Press
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int point;
    };
    const Press presses[] = {
        {Qt::Key_Home, Qt::NoModifier, 0},        {Qt::Key_PageUp, Qt::NoModifier, 10},
        {Qt::Key_Right, Qt::NoModifier, 11},      {Qt::Key_Right, Qt::ControlModifier, 13},
        {Qt::Key_Right, Qt::ControlModifier, 14}, {Qt::Key_Right, Qt::ControlModifier, 19},
        {Qt::Key_Left, Qt::ControlModifier, 14},  {Qt::Key_PageDown, Qt::NoModifier, 4},
        {Qt::Key_Left, Qt::ControlModifier, 4},   {Qt::Key_End, Qt::NoModifier, 20},
        {Qt::Key_Right, Qt::ControlModifier, 20}, {Qt::Key_Left, Qt::NoModifier, 19},
    };
    for (const Press &press : presses) {
        QTest::keyClick(slider, press.key, press.modifiers);
        QCOMPARE(slider->value(), press.point);
    }
    QCOMPARE(accessibleText(slider, QAccessible::Value),
             QStringLiteral("Letter 19 of 20: move 19, push 3"));
    QCOMPARE(accessibleText(slider, QAccessible::Description),
             QStringLiteral("Letter 19 of 20: move 19, push 3"));
    QTest::keyClick(slider, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(accessibleText(slider, QAccessible::Value),
             QStringLiteral("Letter 14 of 20: move 14, push 2"));

    QWidget *picture = window.picture();
    picture->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picture, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(slider->value(), 19);
    QTest::keyClick(picture, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), slider);
    QTest::keyClick(slider, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(*window.board(), "txtPointSolution"));
}

// During a paced replay the picture is painted at every step with the board of that step, as
// the main window's text board is.
void BoardWindowTest::pictureFollowsAPacedReplay()
{
    Window window;
    window.openBoard();
    struct PaintedBoards : QObject
    {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                boards.push_back(static_cast<BoardPictureWidget *>(watched)->boardText());
            return false;
        }
        std::vector<std::string> boards;
    } painted;
    window.picture()->installEventFilter(&painted);
    const std::string level = lfLines(levelE);
    const std::string solution = "RRdlldRR";
    window.analyse(level, solution, false, {}, "1");
    window.picture()->removeEventFilter(&painted);

    std::vector<std::string> expected;
    for (int point = 0; point <= 8; ++point) {
        HeadlessAnalysis atPoint;
        analyseAtPoint(atPoint, RunInput{level, solution, false, {}}, point);
        expected.push_back(atPoint.text(Field::txtSolutionControl));
    }
    std::vector<std::string> boards = painted.boards;
    std::erase(boards, std::string());
    boards.erase(std::unique(boards.begin(), boards.end()), boards.end());
    // The start position may show before the first step does.
    if (!boards.empty() && boards.front() == expected.front())
        boards.erase(boards.begin());
    expected.erase(expected.begin());
    const auto shown = [](const std::vector<std::string> &texts) {
        QStringList list;
        for (const std::string &text : texts)
            list << QString::fromStdString(text);
        return list;
    };
    QCOMPARE(shown(boards), shown(expected));
}

// An edit of the solution drops the browser, and the picture follows the main window's board,
// blank after the edit.
void BoardWindowTest::editDropsTheBrowser()
{
    Window window;
    window.analyse(lfLines(levelE), "RRdlldRR", false, {});
    window.openBoard();
    window.slider()->setValue(2);
    QVERIFY(window.board()->browser()->isBrowsing());
    QVERIFY(!window.picture()->boardText().empty());
    auto *solution = control<LongTextArea>(window.main, "txtSolution");
    solution->setFocus();
    QTest::keyClick(solution, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(solution, Qt::Key_U);
    QVERIFY(!window.board()->browser()->isBrowsing());
    QVERIFY(!window.slider()->isVisible());
    QCOMPARE(QString::fromStdString(window.picture()->boardText()),
             QString::fromStdString(window.main.GetText(Field::txtSolutionControl)));
    QVERIFY(window.picture()->boardText().empty());
}

// Ctrl+B opens the Board window and closes it, from either window; the animated board's menu
// offers it beside its own entries, with the shortcut.
void BoardWindowTest::boardOpensFromShortcutAndMenu()
{
    Window window;
    QVERIFY(!window.board()->isVisible());
    window.openBoard();
    QCOMPARE(window.board()->windowTitle(), QStringLiteral("Board"));
    QTest::keyClick(window.board(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!window.board()->isVisible());

    auto *animated = control<LongTextArea>(window.main, "txtSolutionControl");
    animated->setFocus();
    QTest::keyClick(animated, Qt::Key_F10, Qt::ShiftModifier);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    const auto actions = menu->actions();
    const auto board = std::ranges::find(actions, QStringLiteral("actBoard"), &QObject::objectName);
    QVERIFY(board != actions.end());
    QCOMPARE((*board)->text(), QStringLiteral("Board"));
    QCOMPARE((*board)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    QVERIFY(actions.size() > 2); // the area's own entries stay
    (*board)->trigger();
    menu->close();
    QVERIFY(window.board()->isVisible());
}

QTEST_MAIN(BoardWindowTest)
#include "board_window_test.moc"
