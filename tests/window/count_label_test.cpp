#include "window/count_label.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

// A value label on its own: what it draws of a count too wide for its place, and where it goes
// when its place is too narrow.
class CountLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void valuesStayReadable_data();
    void valuesStayReadable();
    void noteAndCutValueShareTheToolTip();
    void widensRightThenLeft_data();
    void widensRightThenLeft();
};

void CountLabelTest::valuesStayReadable_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("smaller");
    QTest::addColumn<bool>("cut");
    QTest::newRow("fits") << "32767" << false << false;
    QTest::newRow("fits one step smaller") << "327670" << true << false;
    QTest::newRow("cut on the left") << "2147483647" << false << true;
}

// The label is as wide as five digits; a sixth fits at the smaller step, ten do not.
void CountLabelTest::valuesStayReadable()
{
    QFETCH(QString, value);
    QFETCH(bool, smaller);
    QFETCH(bool, cut);
    CountLabel label;
    QFont font = label.font();
    font.setPointSizeF(10);
    label.setFont(font);
    label.setAlignment(Qt::AlignRight | Qt::AlignTop);
    label.resize(label.fontMetrics().horizontalAdvance(QStringLiteral("32767")) + 2, 20);
    label.setValue(value);

    const QFont fitted = label.fittedFont();
    QCOMPARE(fitted.pointSizeF() < label.font().pointSizeF(), smaller);
    // Never below four fifths of the label's own size, about 8 pixels for the window's font.
    QVERIFY(fitted.pointSizeF() >= 0.8 * label.font().pointSizeF());
    const QString shown = label.shownText();
    QVERIFY(QFontMetrics(fitted).horizontalAdvance(shown) <= label.contentsRect().width());
    if (cut) {
        QVERIFY2(shown.startsWith(QChar(0x2026)) && value.endsWith(shown.mid(1))
                     && shown.size() >= 4,
                 qPrintable(shown));
        QCOMPARE(label.fullToolTip(), value);
    } else {
        QCOMPARE(shown, value);
        QCOMPARE(label.fullToolTip(), QString());
    }
    // Only a label with something to tell takes the mouse from the caption under it.
    QCOMPARE(label.testAttribute(Qt::WA_TransparentForMouseEvents), !cut);
    label.grab(); // paints without complaint in each case
}

void CountLabelTest::noteAndCutValueShareTheToolTip()
{
    CountLabel label;
    label.resize(label.fontMetrics().horizontalAdvance(QStringLiteral("NO")) + 2, 20);
    label.setValue(QStringLiteral("NO"));
    label.setNote(QStringLiteral("Failed at letter 4 (x): not a move"));
    QCOMPARE(label.fullToolTip(), QStringLiteral("Failed at letter 4 (x): not a move"));
    QVERIFY(!label.testAttribute(Qt::WA_TransparentForMouseEvents));

    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&label, &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Failed at letter 4 (x): not a move"));

    label.setValue(QStringLiteral("1234567890"));
    QCOMPARE(label.fullToolTip(), QStringLiteral("1234567890\nFailed at letter 4 (x): not a move"));
    label.setNote({});
    label.setValue(QStringLiteral("NO"));
    QCOMPARE(label.fullToolTip(), QString());
    QVERIFY(label.testAttribute(Qt::WA_TransparentForMouseEvents));
}

void CountLabelTest::widensRightThenLeft_data()
{
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("needed");
    QTest::addColumn<int>("rightmost");
    QTest::addColumn<QRect>("widened");
    QTest::newRow("wide enough") << QRect(96, 10, 25, 17) << 20 << 125 << QRect(96, 10, 25, 17);
    QTest::newRow("room at the right")
        << QRect(96, 10, 25, 17) << 30 << 140 << QRect(96, 10, 30, 17);
    QTest::newRow("some room at the right, then left")
        << QRect(96, 10, 25, 17) << 40 << 125 << QRect(86, 10, 40, 17);
    QTest::newRow("no room at the right")
        << QRect(96, 10, 25, 17) << 40 << 120 << QRect(81, 10, 40, 17);
}

void CountLabelTest::widensRightThenLeft()
{
    QFETCH(QRect, place);
    QFETCH(int, needed);
    QFETCH(int, rightmost);
    QFETCH(QRect, widened);
    QCOMPARE(CountLabel::widened(place, needed, rightmost), widened);
}

QTEST_MAIN(CountLabelTest)
#include "count_label_test.moc"
