#include "long_text_area.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

// The text area that holds long lines in pieces: whatever goes in comes out exactly, by any way
// in or out, and editing next to a cut acts on the text as if the cut were not there.

namespace {

constexpr qsizetype piece = LongTextArea::pieceLength;

// Letters that differ along the line, so that a lost or doubled letter shows.
QString letters(qsizetype count)
{
    QString text;
    text.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        text += QLatin1Char("lurdLURD"[i % 8]);
    return text;
}

QString lf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

int longestBlock(const LongTextArea &area)
{
    int longest = 0;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next())
        longest = std::max(longest, block.length() - 1);
    return longest;
}

// Whether a cut falls between the two halves of a character beyond the basic plane.
bool cutsAPair(const LongTextArea &area)
{
    const QString raw = area.document()->toRawText();
    for (qsizetype i = 1; i < raw.size(); ++i) {
        if (raw[i] == QChar(0x200B) && raw[i - 1].isHighSurrogate())
            return true;
    }
    return false;
}

} // namespace

class LongTextAreaTest : public QObject
{
    Q_OBJECT

private slots:
    void textComesBackExactly_data();
    void textComesBackExactly();
    void copyAndPasteAcrossCuts();
    void editingNextToACut();
    void zeroWidthSpaceOfTheUserIsKept();
};

void LongTextAreaTest::textComesBackExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blocks");

    QTest::newRow("short lines") << QStringLiteral("#@$.\r\n#  #") << 2;
    QTest::newRow("one long line") << letters(2 * piece + 5) << 3;
    QTest::newRow("a line of exactly one piece") << letters(piece) << 1;
    QTest::newRow("long lines and every line break")
        << letters(piece + 1) + "\r\n" + letters(piece + 1) + "\r" + letters(3) + "\n"
        << 6;
    // The cut would fall inside the pair; it moves past it.
    QTest::newRow("a surrogate pair at the cut")
        << letters(piece - 1) + QString::fromUtf8("\xF0\x9F\x98\x80") + letters(3) << 2;
    // The plain text of the editor gives these as a space and a line break.
    QTest::newRow("no-break space and line separator")
        << QStringLiteral("a\u00A0b\u2028c ") + letters(piece + 1) << 2;
    QTest::newRow("empty") << QString() << 1;
}

void LongTextAreaTest::textComesBackExactly()
{
    QFETCH(QString, text);
    QFETCH(int, blocks);
    LongTextArea area;
    area.showText(text);
    QCOMPARE(area.text(), lf(text));
    QCOMPARE(area.document()->blockCount(), blocks);
    QVERIFY(longestBlock(area) <= piece + 2);
    QVERIFY(!cutsAPair(area));
}

void LongTextAreaTest::copyAndPasteAcrossCuts()
{
    const QString text = letters(3 * piece);
    LongTextArea source;
    source.showText(text);
    QTextCursor cursor = source.textCursor();
    cursor.setPosition(static_cast<int>(piece - 10));
    cursor.setPosition(static_cast<int>(2 * piece + 20), QTextCursor::KeepAnchor);
    source.setTextCursor(cursor);
    source.copy();
    // Two cuts of two characters each lie in the selection.
    QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(piece - 10, piece + 26));

    LongTextArea target;
    target.showText(QStringLiteral("<>"));
    target.moveCursor(QTextCursor::NextCharacter);
    // The window reads the text as soon as it hears of the change.
    QString heard;
    connect(&target, &QPlainTextEdit::textChanged, this, [&] { heard = target.text(); });
    QGuiApplication::clipboard()->setText(text);
    target.paste();
    QCOMPARE(heard, "<" + text + ">");
    QCOMPARE(target.text(), "<" + text + ">");
    QVERIFY(longestBlock(target) <= piece + 2);
}

void LongTextAreaTest::editingNextToACut()
{
    const QString text = letters(piece + 4);
    LongTextArea area;
    area.showText(text);
    const int cut = static_cast<int>(piece); // the mark; its line break follows
    QTextCursor cursor = area.textCursor();

    // Right from the end of the first piece lands at the start of the second.
    cursor.setPosition(cut);
    area.setTextCursor(cursor);
    QTest::keyClick(&area, Qt::Key_Right);
    QCOMPARE(area.textCursor().position(), cut + 2);
    QTest::keyClick(&area, Qt::Key_Left);
    QCOMPARE(area.textCursor().position(), cut);

    // Backspace at the start of the second piece deletes the last letter of the first.
    cursor.setPosition(cut + 2);
    area.setTextCursor(cursor);
    QTest::keyClick(&area, Qt::Key_Backspace);
    QString expected = text;
    expected.remove(piece - 1, 1);
    QCOMPARE(area.text(), expected);

    // Delete at the end of the first piece deletes the first letter of the second.
    cursor = area.textCursor();
    cursor.setPosition(cut - 1);
    area.setTextCursor(cursor);
    QTest::keyClick(&area, Qt::Key_Delete);
    expected.remove(piece - 1, 1);
    QCOMPARE(area.text(), expected);

    // A letter typed there goes into the text where the cursor shows it.
    QTest::keyClicks(&area, QStringLiteral("x"));
    expected.insert(piece - 1, u'x');
    QCOMPARE(area.text(), expected);
}

void LongTextAreaTest::zeroWidthSpaceOfTheUserIsKept()
{
    const QString zeroWidthSpace(QChar(0x200B));
    const QString text = letters(2 * piece);

    // Given whole, typed or pasted, the user's zero-width space stays, and the marks go.
    LongTextArea given;
    given.showText(zeroWidthSpace + text);
    QCOMPARE(given.text(), zeroWidthSpace + text);

    LongTextArea typed;
    typed.showText(text);
    typed.moveCursor(QTextCursor::End);
    // As an input method or a compose key types it: a key event with the text and no key.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, zeroWidthSpace);
    QApplication::sendEvent(&typed, &press);
    QCOMPARE(typed.text(), text + zeroWidthSpace);

    LongTextArea pasted;
    pasted.showText(text);
    pasted.moveCursor(QTextCursor::Start);
    QGuiApplication::clipboard()->setText(zeroWidthSpace);
    pasted.paste();
    QCOMPARE(pasted.text(), zeroWidthSpace + text);

    // Nor are later long pastes cut while it is there.
    pasted.moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(text);
    pasted.paste();
    QCOMPARE(pasted.text(), zeroWidthSpace + text + text);
}

QTEST_MAIN(LongTextAreaTest)
#include "long_text_area_test.moc"
