#include "tests/support/levels.h"
#include "tests/window/window_driver.h"
#include "view/control_table.h"
#include "window/count_label.h"
#include "window/pushtally_window.h"

#include <QAccessible>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>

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

// A value label is read as its caption and its value, the whole count also where the label
// shows only its end.
void KeyboardAndNamesTest::valuesAreReadWithTheirCaption()
{
    pasteInto(control<QWidget>(*m_window, "txtGivenMap"), crlfLines(levelE));
    pasteInto(control<QWidget>(*m_window, "txtSolution"), "RRdlldRR");
    clickAnalyse(*m_window);
    QCOMPARE(accessibleText(*m_window, "lblMoves", QAccessible::Name), QStringLiteral("Moves:"));
    QCOMPARE(accessibleText(*m_window, "lblMoves", QAccessible::Value), QStringLiteral("8"));
    QCOMPARE(accessibleText(*m_window, "lblValidSolution", QAccessible::Value),
             QStringLiteral("YES"));

    m_window->SetCount(Field::lblUnusedMoves, 2147483647);
    QTRY_COMPARE(
        (m_window->PumpEvents(), accessibleText(*m_window, "lblUnusedMoves", QAccessible::Value)),
        QStringLiteral("2147483647"));
    QVERIFY(control<CountLabel>(*m_window, "lblUnusedMoves")->shownText().size() < 10);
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
