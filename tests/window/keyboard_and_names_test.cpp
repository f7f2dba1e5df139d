#include "tests/support/levels.h"
#include "tests/window/window_driver.h"
#include "view/control_table.h"
#include "window/count_label.h"
#include "window/pushtally_window.h"

#include <QAccessible>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The window for those who use the keyboard alone or a screen reader: the rule switch in the
// tab chain and pressed by its keys, every control named through Qt's accessibility, and the
// focus given back where it was after a box.

namespace {

QAccessibleInterface *accessible(const QWidget &window, const char *name)
{
    QWidget *widget = control<QWidget>(window, name);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

QString accessibleText(const QWidget &window, const char *name, QAccessible::Text text)
{
    const QAccessibleInterface *interface = accessible(window, name);
    return interface ? interface->text(text) : QStringLiteral("(no interface)");
}

} // namespace

Q_DECLARE_METATYPE(std::vector<std::string>)

class KeyboardAndNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ruleSwitchIsPressedByItsKeys_data();
    void ruleSwitchIsPressedByItsKeys();
    void ruleSwitchShowsTheFocus();
    void clickOnTheSwitchLeavesTheFocus();
    void everyControlIsNamed();
    void valuesAreReadWithTheirCaption();
    void endOfARunIsSummedUp_data();
    void endOfARunIsSummedUp();
    void windowIsAFrameAndQuitsWithCtrlQ();
    void menuKeysOpenTheAreasMenus_data();
    void menuKeysOpenTheAreasMenus();
    void resetByKeyLeavesTheFocusBeforeIt();
    void questionIsDescribedByItsMessage();
    void ruleSwitchIsAButtonNamedByTheRule();
    void focusComesBackAfterABox_data();
    void focusComesBackAfterABox();

private:
    QString write(const char *name, const std::string &text);

    QTemporaryDir m_folder;
    std::unique_ptr<PushtallyWindow> m_window;
    std::unique_ptr<ModalAnswerer> m_modals;
};

void KeyboardAndNamesTest::init()
{
    m_window = std::make_unique<PushtallyWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_modals = std::make_unique<ModalAnswerer>();
}

void KeyboardAndNamesTest::cleanup()
{
    const QStringList unexpected = m_modals->unexpected();
    const bool answeredAll = !m_modals->isWaiting();
    m_modals.reset();
    m_window.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected: " + unexpected.join(" | ")));
    QVERIFY2(answeredAll, "an expected box never opened");
}

QString KeyboardAndNamesTest::write(const char *name, const std::string &text)
{
    const QString path = m_folder.filePath(QString::fromUtf8(name));
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    return path;
}

void KeyboardAndNamesTest::ruleSwitchIsPressedByItsKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("switches");
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << false;
    QTest::newRow("a letter") << int(Qt::Key_R) << int(Qt::NoModifier) << false;
}

// Reached by Tab from the level, where it stands on the screen, the switch changes the rule at
// each press of a button's keys, and nothing else switches it.
void KeyboardAndNamesTest::ruleSwitchIsPressedByItsKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, switches);
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(*m_window, "txtGivenMap"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto *label = control<QLabel>(*m_window, "lblLuRdOption");
    QCOMPARE(QApplication::focusWidget(), label);

    const auto press = [&] {
        QTest::keyClick(label, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    press();
    QCOMPARE(m_window->logic().LuRdOption, switches ? 0 : 1);
    QCOMPARE(label->text(), QString::fromUtf8(switches ? Pushtally::freeRuleCaption
                                                       : Pushtally::strictRuleCaption));
    press();
    QCOMPARE(m_window->logic().LuRdOption, 1);
    QCOMPARE(label->text(), QString::fromUtf8(Pushtally::strictRuleCaption));
    QCOMPARE(QApplication::focusWidget(), label);
}

// The style draws its focus rectangle on the switch while the switch has the focus.
void KeyboardAndNamesTest::ruleSwitchShowsTheFocus()
{
    auto *label = control<QLabel>(*m_window, "lblLuRdOption");
    const QImage withoutFocus = label->grab().toImage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), label);
    QVERIFY(label->grab().toImage() != withoutFocus);
    QTest::keyClick(label, Qt::Key_Tab);
    QCOMPARE(label->grab().toImage(), withoutFocus);
}

// A click switches the rule and leaves the focus in the area the user types in.
void KeyboardAndNamesTest::clickOnTheSwitchLeavesTheFocus()
{
    auto *solution = control<QWidget>(*m_window, "txtSolution");
    solution->setFocus();
    QTest::mouseClick(control<QLabel>(*m_window, "lblLuRdOption"), Qt::LeftButton);
    QCOMPARE(m_window->logic().LuRdOption, 0);
    QCOMPARE(QApplication::focusWidget(), solution);
}

// Every control of the layout has a name for a screen reader; a control that a caption names
// is named by it and described by the caption's tooltip where it has none of its own, and any
// other control with a tooltip is described by it.
void KeyboardAndNamesTest::everyControlIsNamed()
{
    QStringList unnamed;
    for (const ControlDescription &row : controlTable()) {
        if (row.settings & PageOnly)
            continue;
        if (accessibleText(*m_window, row.name, QAccessible::Name).isEmpty())
            unnamed << QString::fromUtf8(row.name);
        const QString toolTip = row.toolTip ? QString::fromUtf8(row.toolTip) : QString();
        if (!toolTip.isEmpty())
            QCOMPARE(accessibleText(*m_window, row.name, QAccessible::Description), toolTip);
    }
    QCOMPARE(unnamed, QStringList());

    for (const ControlCaption &captioned : controlCaptions()) {
        QStringList captions;
        QString description = control<QWidget>(*m_window, captioned.control)->toolTip();
        for (const char *label : captioned.labels) {
            if (!label)
                continue;
            captions << control<QLabel>(*m_window, label)->text();
            if (description.isEmpty())
                description = control<QLabel>(*m_window, label)->toolTip();
        }
        QCOMPARE(accessibleText(*m_window, captioned.control, QAccessible::Name),
                 captions.join(' '));
        QCOMPARE(accessibleText(*m_window, captioned.control, QAccessible::Description),
                 description);
    }
    // Spot checks of what the table says.
    QCOMPARE(accessibleText(*m_window, "txtGivenMap", QAccessible::Name), QStringLiteral("Level"));
    QCOMPARE(accessibleText(*m_window, "txtSlowDown", QAccessible::Name),
             QStringLiteral("w/ slow down factor ="));
    QCOMPARE(accessibleText(*m_window, "lblSteps", QAccessible::Name),
             QStringLiteral("Pushing Sessions:"));
}

// A value label is read as its caption and its value, "Moves: 8", the whole count also where the
// label shows only its end, and is labelled by its caption. A screen reader reads a label by its
// name: a value only in the label's value would not reach it.
void KeyboardAndNamesTest::valuesAreReadWithTheirCaption()
{
    pasteInto(control<QWidget>(*m_window, "txtGivenMap"), crlfLines(levelE));
    pasteInto(control<QWidget>(*m_window, "txtSolution"), "RRdlldRR");
    clickAnalyse(*m_window);
    QCOMPARE(accessibleText(*m_window, "lblMoves", QAccessible::Name), QStringLiteral("Moves: 8"));
    QCOMPARE(accessibleText(*m_window, "lblMoves", QAccessible::Value), QStringLiteral("8"));
    QCOMPARE(accessibleText(*m_window, "lblValidSolution", QAccessible::Name),
             QStringLiteral("Valid: YES"));
    QCOMPARE(accessibleText(*m_window, "lblSteps", QAccessible::Name),
             QStringLiteral("Pushing Sessions: ") + shownText(*m_window, Field::lblSteps));
    QCOMPARE(accessibleText(*m_window, "Label14", QAccessible::Name), QStringLiteral("Moves:"));
    QAccessibleInterface *moves = accessible(*m_window, "lblMoves");
    QVERIFY(moves);
    const auto labels = moves->relations(QAccessible::Label);
    // The caption, and the frame the label stands in.
    QVERIFY(std::ranges::any_of(labels, [](const auto &label) {
        return label.first->object()->objectName() == QStringLiteral("Label14");
    }));

    m_window->SetCount(Field::lblUnusedMoves, 2147483647);
    QTRY_COMPARE(
        (m_window->PumpEvents(), accessibleText(*m_window, "lblUnusedMoves", QAccessible::Name)),
        QStringLiteral("Unused moves: 2147483647"));
    QVERIFY(control<CountLabel>(*m_window, "lblUnusedMoves")->shownText().size() < 10);

    // An edit blanks the value, and the name is the caption's again.
    QTest::keyClick(control<QWidget>(*m_window, "txtSolution"), Qt::Key_R);
    QCOMPARE(accessibleText(*m_window, "lblMoves", QAccessible::Name), QStringLiteral("Moves:"));
}

void KeyboardAndNamesTest::endOfARunIsSummedUp_data()
{
    QTest::addColumn<std::vector<std::string>>("level");
    QTest::addColumn<QString>("solution");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("validNote"); // a line of what "Valid" describes, or empty
    QTest::newRow("valid") << levelE << "RRdlldRR"
                           << "Solution valid, 8 moves, 4 pushes"
                           << "";
    QTest::newRow("not solved") << levelE << "RRd"
                                << "Solution not valid, map not solved, 3 moves, 2 pushes"
                                << "";
    QTest::newRow("not a move") << levelE << "RRdx"
                                << "Solution not valid, map not solved, 1 error, 3 moves, 2 pushes"
                                << "Failed at letter 4 (x): not a move";
    QTest::newRow("wrong symbol") << std::vector<std::string>{"#####", "#@$.#", "#?###"} << "R"
                                  << "Level not valid, 1 error"
                                  << "";
    QTest::newRow("more boxes, no sokoban")
        << std::vector<std::string>{"#####", "# $.#", "#$  #", "#####"} << "R"
        << "Level not valid, 2 boxes, 1 goal, 0 sokobans"
        << "";
    QTest::newRow("no boxes") << std::vector<std::string>{"####", "#@ #", "####"} << ""
                              << "Level not valid, no boxes"
                              << "";
}

// The end of a run is summed up in one sentence, the name of the window's status; a paced replay
// shows each step on the way. The status is announced once a run, which the test over AT-SPI
// counts: Qt passes on no event to a test that runs without a screen reader.
void KeyboardAndNamesTest::endOfARunIsSummedUp()
{
    QFETCH(std::vector<std::string>, level);
    QFETCH(QString, solution);
    QFETCH(QString, summary);
    QFETCH(QString, validNote);
    QAccessibleInterface *status = accessible(*m_window, "lblRunStatus");
    QVERIFY(status);
    QCOMPARE(status->text(QAccessible::Name), QString());
    pasteInto(control<QWidget>(*m_window, "txtGivenMap"), crlfLines(level));
    pasteInto(control<QWidget>(*m_window, "txtSolution"), solution.toStdString());
    pasteInto(control<QWidget>(*m_window, "txtSlowDown"), "5");
    clickAnalyse(*m_window);

    QCOMPARE(status->role(), QAccessible::StatusBar);
    QCOMPARE(status->text(QAccessible::Name), summary);
    QVERIFY(!status->state().invisible);
    QVERIFY(accessibleText(*m_window, "lblValidSolution", QAccessible::Description)
                .contains(validNote));
}

// The main window is a frame named by its title, and Ctrl+Q closes it from any control.
void KeyboardAndNamesTest::windowIsAFrameAndQuitsWithCtrlQ()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), m_window->windowTitle());
    QTest::keyClick(control<QWidget>(*m_window, "txtSolution"), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!m_window->isVisible());
}

void KeyboardAndNamesTest::menuKeysOpenTheAreasMenus_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("offersOpening");
    for (const char *area : {"txtGivenMap", "txtSolution", "txtSolutionControl", "txtUsedMap"}) {
        const bool isInput
            = area == std::string_view("txtGivenMap") || area == std::string_view("txtSolution");
        QTest::addRow("%s, Shift+F10", area)
            << area << int(Qt::Key_F10) << int(Qt::ShiftModifier) << isInput;
        QTest::addRow("%s, menu key", area)
            << area << int(Qt::Key_Menu) << int(Qt::NoModifier) << isInput;
    }
}

// Shift+F10 and the menu key open a text area's menu where its cursor stands, as the right
// button does where the mouse points; the level and the solution offer "Open..." in it.
void KeyboardAndNamesTest::menuKeysOpenTheAreasMenus()
{
    QFETCH(QString, area);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, offersOpening);
    auto *widget = control<QPlainTextEdit>(*m_window, area.toUtf8().constData());
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    const QPoint cursor = widget->viewport()->mapToGlobal(widget->cursorRect().center());
    QCOMPARE(menu->pos(), cursor);
    const auto actions = menu->actions();
    QCOMPARE(std::ranges::any_of(actions,
                                 [](const QAction *action) {
                                     return action->objectName() == QStringLiteral("actOpen");
                                 }),
             offersOpening);
    menu->close();
    QCOMPARE(QApplication::focusWidget(), widget);
}

// Pressed from the keyboard, "Reset to 0" hides itself; the focus stays where the person is, on
// the slow-down box it set to 0, not at the top of the window where the tab order starts again.
void KeyboardAndNamesTest::resetByKeyLeavesTheFocusBeforeIt()
{
    pasteInto(control<QWidget>(*m_window, "txtSlowDown"), "50");
    m_window->SetResetVisible(true);
    auto *reset = control<QPushButton>(*m_window, "cmdSlowDown");
    control<QWidget>(*m_window, "txtSlowDown")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control<QWidget>(*m_window, "txtSlowDown"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), reset);
    QTest::keyClick(reset, Qt::Key_Space);
    QVERIFY(reset->isHidden());
    QCOMPARE(shownText(*m_window, Field::txtSlowDown), QStringLiteral("0"));
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(*m_window, "txtSlowDown"));
}

// A screen reader reads an alert by its description: the question's message is there.
void KeyboardAndNamesTest::questionIsDescribedByItsMessage()
{
    QString description;
    m_modals->expect([&description](QWidget *question) {
        description
            = QAccessible::queryAccessibleInterface(question)->text(QAccessible::Description);
        QTest::keyClick(question, Qt::Key_Return);
    });
    QCOMPARE(m_window->AskYesNo("Replace r by R and continue with corrected move?", "Error"),
             answerYes);
    QCOMPARE(description, QStringLiteral("Replace r by R and continue with corrected move?"));
}

// The switch is a button named by the rule in force, and pressing it through its action
// switches the rule, as a click does. The solution area is named by the switch's text.
void KeyboardAndNamesTest::ruleSwitchIsAButtonNamedByTheRule()
{
    QAccessibleInterface *button = accessible(*m_window, "lblLuRdOption");
    QVERIFY(button);
    QCOMPARE(button->role(), QAccessible::Button);
    QVERIFY(button->state().focusable);
    QCOMPARE(button->text(QAccessible::Name), QString::fromUtf8(Pushtally::strictRuleCaption));
    QAccessibleActionInterface *actions = button->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_window->logic().LuRdOption, 0);
    QCOMPARE(button->text(QAccessible::Name), QString::fromUtf8(Pushtally::freeRuleCaption));
    QCOMPARE(accessibleText(*m_window, "txtSolution", QAccessible::Name),
             QString::fromUtf8(Pushtally::freeRuleCaption));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_window->logic().LuRdOption, 1);
}

void KeyboardAndNamesTest::focusComesBackAfterABox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("focused");
    QTest::newRow("question, from the keyboard") << "question"
                                                 << "btnAnalyse";
    QTest::newRow("refusal of a file") << "message"
                                       << "txtSolution";
    QTest::newRow("chooser, answered") << "chooser"
                                       << "txtSlowDown";
    QTest::newRow("chooser, cancelled") << "cancelled chooser"
                                        << "lblLuRdOption";
}

// When a box closes, the focus is where it was before the box opened, however the box was left.
void KeyboardAndNamesTest::focusComesBackAfterABox()
{
    QFETCH(QString, box);
    QFETCH(QString, focused);
    QWidget *before = control<QWidget>(*m_window, focused.toUtf8().constData());
    before->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), before);

    if (box == "question") {
        pasteInto(control<QWidget>(*m_window, "txtGivenMap"), crlfLines(levelE));
        pasteInto(control<QWidget>(*m_window, "txtSolution"), "rRdlldRR");
        before->setFocus(Qt::TabFocusReason);
        m_modals->expect([](QWidget *question) {
            QTest::keyClick(question, Qt::Key_Return); // Yes, the default
        });
        QTest::keyClick(before, Qt::Key_Space);
        QCOMPARE(shownText(*m_window, Field::lblCorrections), QStringLiteral("1"));
    } else if (box == "message") {
        m_modals->expect([](QWidget *message) { QTest::keyClick(message, Qt::Key_Return); });
        m_window->openFile(m_folder.filePath(QStringLiteral("missing.xsb")));
    } else {
        const bool isAnswered = box == "chooser";
        m_modals->expect([isAnswered](QWidget *chooser) {
            QCOMPARE(chooser->objectName(), QStringLiteral("dlgCollection"));
            QTest::keyClick(chooser, isAnswered ? Qt::Key_Return : Qt::Key_Escape);
        });
        m_window->openFile(write("set.sok", "First\n\n#####\n#@$.#\n#####\n\nSecond\n\n"
                                            "#####\n#.$@#\n#####\n"));
        QCOMPARE(shownText(*m_window, Field::txtGivenMap).isEmpty(), !isAnswered);
    }
    QVERIFY(!m_modals->isWaiting());
    QTRY_COMPARE(QApplication::focusWidget(), before);
    QVERIFY(m_window->isActiveWindow());
}

QTEST_MAIN(KeyboardAndNamesTest)
#include "keyboard_and_names_test.moc"
