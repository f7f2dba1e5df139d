#include "files/collection_reader.h"
#include "tests/window/window_driver.h"
#include "view/control_table.h"
#include "window/collection_chooser.h"
#include "window/focus_frame.h"
#include "window/pushtally_window.h"

#include <QAccessible>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

// What a person sees of the focus, and the window at sizes other than its own: the focus lines
// thick enough and in a colour that stands out, and every control within reach when the window
// is smaller than its layout or the screen.

namespace {

// The rows of `focused` in which the pixels that the focus changed run across at least
// `length` pixels, each standing out from `background` by 3:1.
int focusRows(const QImage &unfocused, const QImage &focused, const QColor &background, int length)
{
    int rows = 0;
    for (int y = 0; y < focused.height(); ++y) {
        int run = 0;
        for (int x = 0; x < focused.width(); ++x) {
            const QColor pixel = focused.pixelColor(x, y);
            const bool isLine
                = pixel != unfocused.pixelColor(x, y) && contrastRatio(pixel, background) >= 3.0;
            run = isLine ? run + 1 : 0;
            if (run >= length) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

} // namespace

class FocusAndSizeTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ruleSwitchShowsAThickFocusLine();
    void chooserListsAreNamedAndFramedWithTheFocus();
    void smallWindowScrollsToEveryControl();
    void windowFitsItsScreen();

private:
    std::unique_ptr<PushtallyWindow> m_window;
};

void FocusAndSizeTest::init()
{
    m_window = std::make_unique<PushtallyWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void FocusAndSizeTest::cleanup()
{
    m_window.reset();
}

// Under the whole caption, a line of two pixels or more that stands out from the window by 3:1;
// the caption itself is drawn as it was.
void FocusAndSizeTest::ruleSwitchShowsAThickFocusLine()
{
    auto *label = control<QLabel>(*m_window, "lblLuRdOption");
    control<QWidget>(*m_window, "txtGivenMap")->setFocus();
    const QImage unfocused = label->grab().toImage();
    label->setFocus(Qt::TabFocusReason);
    const QImage focused = label->grab().toImage();
    const int captionWidth = label->fontMetrics().horizontalAdvance(label->text());
    const QColor background = label->palette().color(label->backgroundRole());
    QVERIFY(focusRows(unfocused, focused, background, captionWidth * 9 / 10) >= focusLineWidth);
    const int captionHeight = label->fontMetrics().height();
    QCOMPARE(focused.copy(0, 0, captionWidth, captionHeight),
             unfocused.copy(0, 0, captionWidth, captionHeight));
}

// The chooser's lists are named by what they list, and the one with the focus is framed by a
// line of two pixels that stands out by 3:1 from the dialog and from the list.
void FocusAndSizeTest::chooserListsAreNamedAndFramedWithTheFocus()
{
    const Collection collection = readCollection("First\n\n#####\n#@$.#\n#####\n\nSolution\nR\n\n"
                                                 "Second\n\n#####\n#.$@#\n#####\n");
    CollectionChooser chooser(collection, QStringLiteral("set.sok"), m_window.get());
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    auto *puzzles = chooser.findChild<QTreeWidget *>(QStringLiteral("lstPuzzles"));
    auto *sections = chooser.findChild<QTreeWidget *>(QStringLiteral("lstSections"));
    QCOMPARE(QAccessible::queryAccessibleInterface(puzzles)->text(QAccessible::Name),
             QStringLiteral("Puzzles"));
    QCOMPARE(QAccessible::queryAccessibleInterface(sections)->text(QAccessible::Name),
             QStringLiteral("Solutions and saved games"));

    for (QTreeWidget *list : {puzzles, sections}) {
        chooser.findChild<QWidget *>(QStringLiteral("txtFilter"))->setFocus();
        const QImage unfocused = list->grab().toImage();
        list->setFocus(Qt::TabFocusReason);
        const QImage focused = list->grab().toImage();
        const QColor around = chooser.palette().color(QPalette::Window);
        const QColor inside = list->palette().color(QPalette::Base);
        for (const int x : {0, focusLineWidth - 1}) {
            const QColor edge = focused.pixelColor(x, focused.height() / 2);
            QVERIFY2(contrastRatio(edge, around) >= 3.0 && contrastRatio(edge, inside) >= 3.0,
                     qPrintable(list->objectName() + ": " + edge.name()));
            QVERIFY(edge != unfocused.pixelColor(x, focused.height() / 2));
        }
    }
}

// Smaller than its layout, the window scrolls, and Tab brings every control into sight; at its
// own size it has no scroll bars.
void FocusAndSizeTest::smallWindowScrollsToEveryControl()
{
    auto *scroller = m_window->findChild<QScrollArea *>();
    QVERIFY(scroller);
    if (m_window->size()
        == QSize(twipsToPixels(windowWidthTwips), twipsToPixels(windowHeightTwips))) {
        QVERIFY(!scroller->horizontalScrollBar()->isVisible());
        QVERIFY(!scroller->verticalScrollBar()->isVisible());
    }
    m_window->resize(300, 200);
    QTRY_VERIFY(scroller->horizontalScrollBar()->isVisible()
                && scroller->verticalScrollBar()->isVisible());
    control<QWidget>(*m_window, "txtSlowDown")->setFocus();
    for (const char *name : tabOrder()) {
        auto *next = control<QWidget>(*m_window, name);
        if (next->isHidden())
            continue;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        // Where the keyboard acts: a text's cursor, or else the whole control, or as much of it
        // as the window holds.
        const QRect cursor = next->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const bool hasCursor
            = cursor != next->QWidget::inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QRect target = hasCursor ? cursor : next->rect();
        const QRect place(next->mapTo(scroller->viewport(), target.topLeft()), target.size());
        const QRect seen = scroller->viewport()->rect();
        const QRect shown = seen & place;
        QVERIFY2(shown.width() == std::min(place.width(), seen.width())
                     && shown.height() == std::min(place.height(), seen.height()),
                 name);
    }
}

// At a scale at which the layout is larger than the screen, the window opens within the room the
// screen leaves free, and scrolls.
void FocusAndSizeTest::windowFitsItsScreen()
{
    const QSize room = m_window->screen()->availableGeometry().size();
    QVERIFY(m_window->frameGeometry().width() <= room.width());
    QVERIFY(m_window->frameGeometry().height() <= room.height());
    const QSize layout(twipsToPixels(windowWidthTwips), twipsToPixels(windowHeightTwips));
    if (layout.width() > room.width() || layout.height() > room.height()) {
        auto *scroller = m_window->findChild<QScrollArea *>();
        QTRY_VERIFY(scroller->horizontalScrollBar()->isVisible()
                    || scroller->verticalScrollBar()->isVisible());
    }
}

QTEST_MAIN(FocusAndSizeTest)
#include "focus_and_size_test.moc"
