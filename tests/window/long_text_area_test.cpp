#include "window/long_text_area.h"

#include "tests/window/x11_drag_source.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QtTest>

// The text area that holds long lines in several blocks: whatever goes in comes out exactly, by
// any way in or out, and editing, moving and undoing next to a cut act on the text as if the cut
// were not there.

namespace {

constexpr qsizetype piece = LongTextArea::pieceLength;
const QString zeroWidthSpace(QChar(0x200B));

// Letters that differ along the line, so that a lost or doubled letter shows.
QString letters(qsizetype count)
{
    QString text;
    text.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        text += QLatin1Char("lurdLURD"[i % 8]);
    return text;
}

int longestBlock(const LongTextArea &area)
{
    int longest = 0;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next())
        longest = std::max(longest, block.length() - 1);
    return longest;
}

bool endsAPieceInsideAPair(const LongTextArea &area)
{
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
        if (!block.text().isEmpty() && block.text().back().isHighSurrogate())
            return true;
    }
    return false;
}

// The characters of a text but its line breaks, which the document holds between its blocks.
QString withoutLineBreaks(QString text)
{
    for (const QChar separator : {QChar(u'\r'), QChar(u'\n'), QChar(QChar::ParagraphSeparator),
                                  QChar(0xFDD0), QChar(0xFDD1)}) {
        text.remove(separator);
    }
    return text;
}

QString copied(LongTextArea &area)
{
    area.selectAll();
    area.copy();
    return QGuiApplication::clipboard()->text();
}

void paste(LongTextArea &area, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    area.paste();
}

// A place in the document: a block and a position in it, from its end where negative (-1 is
// after its last character).
int at(const LongTextArea &area, int blockNumber, int offset)
{
    const QTextBlock block = area.document()->findBlockByNumber(blockNumber);
    return block.position() + (offset < 0 ? block.length() + offset : offset);
}

// Selects from one place of the document to another, each given as a block and a position in
// it: {fromBlock, fromOffset, toBlock, toOffset}.
void selectBetween(LongTextArea &area, const QList<int> &selection)
{
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(at(area, selection[0], selection[1]));
    cursor.setPosition(at(area, selection[2], selection[3]), QTextCursor::KeepAnchor);
    area.setTextCursor(cursor);
}

// An area on the screen, wrapping its lines as the solution area does.
void showOnScreen(LongTextArea &area)
{
    area.resize(640, 400);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
}

// Drops data at a place of the document, as Qt delivers a drop from another program: the drag
// enters the viewport, moves and drops.
void drop(LongTextArea &area, int position, const QMimeData &data)
{
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(position);
    area.setTextCursor(cursor);
    const QPoint point = area.cursorRect(cursor).center();
    QCOMPARE(area.cursorForPosition(point).position(), position);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area.viewport(), &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area.viewport(), &move);
    QDropEvent dropped(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area.viewport(), &dropped);
    QVERIFY(dropped.isAccepted());
    QApplication::processEvents(); // paints the area
}

// What a plain editor holding a line without line breaks leaves of it after a key at a position.
struct PlainEditor
{
    QString text;
    int anchor;
    int cursor;
};

PlainEditor plainEditorAfter(const QString &line, int position, const QKeyCombination &key)
{
    QPlainTextEdit editor;
    editor.setPlainText(line);
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(position);
    editor.setTextCursor(cursor);
    QTest::keyClick(&editor, key.key(), key.keyboardModifiers());
    return {editor.document()->toRawText(), editor.textCursor().anchor(),
            editor.textCursor().position()};
}

// The area with the count of what its word keys read in reach.
class CountedArea : public LongTextArea
{
public:
    using LongTextArea::charactersWalked;
};

// The blocks that the editor has laid out so far: it lays out a block to show it or to move its
// cursor within it, and keeps the layout.
int laidOutBlocks(const LongTextArea &area)
{
    int count = 0;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next())
        count += block.layout()->lineCount() > 0 ? 1 : 0;
    return count;
}

} // namespace

class LongTextAreaTest : public QObject
{
    Q_OBJECT

private slots:
    void textComesBackExactly_data();
    void textComesBackExactly();
    void copyAndPasteAcrossCuts();
    void selectAllAndPasteReplacesEverything();
    void pastingInsideTheText_data();
    void pastingInsideTheText();
    void editingNextToACut();
    void deletingAcrossBlocks_data();
    void deletingAcrossBlocks();
    void undoGivesBackTheTextItShows();
    void homeAndEndReachTheEdgesOfALongLine();
    void wrappedLongLineHasNoShortRowAtACut_data();
    void wrappedLongLineHasNoShortRowAtACut();
    void arrowsMoveOneCharacterAcrossACut_data();
    void arrowsMoveOneCharacterAcrossACut();
    void dropNextToACut_data();
    void dropNextToACut();
    void pastesKeepBlocksWithinAPiece_data();
    void pastesKeepBlocksWithinAPiece();
    void wordAndLineEndDeletionActOnTheWholeLine_data();
    void wordAndLineEndDeletionActOnTheWholeLine();
    void wordMovesGoOnAcrossACut_data();
    void wordMovesGoOnAcrossACut();
    void wordKeysWorkOnlyOverWhatTheyGoOver_data();
    void wordKeysWorkOnlyOverWhatTheyGoOver();
    void everyReturnTypesAnLf_data();
    void everyReturnTypesAnLf();
    void inputMethodCommitsALineBreakExactly_data();
    void inputMethodCommitsALineBreakExactly();
    void inputMethodCommitReplacesItsRange_data();
    void inputMethodCommitReplacesItsRange();
    void pasteTakesTheClipboardBytes_data();
    void pasteTakesTheClipboardBytes();
    void dropFromAnotherProgramTakesTheDragsText();
};

void LongTextAreaTest::textComesBackExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blocks");

    QTest::newRow("lines ended by CR LF") << QStringLiteral("#@$.\r\n#  #\r\n") << 3;
    QTest::newRow("lines ended by CR") << QStringLiteral("#####\r#@$.#\r#####\r") << 4;
    QTest::newRow("one long line") << letters(2 * piece + 5) << 3;
    QTest::newRow("a line of exactly one piece") << letters(piece) << 1;
    QTest::newRow("long lines and every line break")
        << letters(piece + 1) + "\r\n" + letters(piece + 1) + "\r" + letters(3) + "\n"
        << 6;
    QTest::newRow("CR LF twice, as in the split text") << QStringLiteral("RRd\r\n\r\nlldRR") << 3;
    QTest::newRow("separators the editor takes for line breaks")
        << QStringLiteral("a\u2029b\uFDD0c\uFDD1d") << 4;
    // The cut would fall inside the pair; it moves past it.
    QTest::newRow("a surrogate pair at the cut")
        << letters(piece - 1) + QString::fromUtf8("\xF0\x9F\x98\x80") + letters(3) << 2;
    // The plain text of the editor gives these as a space and a line break.
    QTest::newRow("no-break space and line separator")
        << QStringLiteral("a\u00A0b\u2028c ") + letters(piece + 1) << 2;
    QTest::newRow("a zero-width space of the user's own")
        << zeroWidthSpace + letters(piece + 1) << 2;
    QTest::newRow("empty") << QString() << 1;
}

// Given by the program or pasted over a text, read back or copied out: the same text, and the
// document holds the user's characters and nothing else.
void LongTextAreaTest::textComesBackExactly()
{
    QFETCH(QString, text);
    QFETCH(int, blocks);
    LongTextArea given;
    given.showText(text);
    LongTextArea pasted;
    pasted.showText(QStringLiteral("old\r\ntext"));
    pasted.selectAll();
    paste(pasted, text);
    for (LongTextArea *area : {&given, &pasted}) {
        QCOMPARE(area->text(), text);
        QCOMPARE(copied(*area), text);
        QCOMPARE(area->document()->blockCount(), blocks);
        QCOMPARE(withoutLineBreaks(area->document()->toRawText()), withoutLineBreaks(text));
        QVERIFY(longestBlock(*area) <= piece + 1);
        QVERIFY(!endsAPieceInsideAPair(*area));
    }
}

void LongTextAreaTest::copyAndPasteAcrossCuts()
{
    const QString text = letters(3 * piece);
    LongTextArea source;
    source.showText(text);
    QTextCursor cursor = source.textCursor();
    cursor.setPosition(static_cast<int>(piece - 10));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    source.setTextCursor(cursor);
    source.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(piece - 10));

    LongTextArea target;
    target.showText(QStringLiteral("<\r\n>"));
    target.moveCursor(QTextCursor::NextCharacter);
    // The window reads the text as soon as it hears of the change.
    QString heard;
    connect(&target, &QPlainTextEdit::textChanged, this, [&] { heard = target.text(); });
    paste(target, text + "\r");
    QCOMPARE(heard, "<" + text + "\r\r\n>");
    QCOMPARE(target.text(), "<" + text + "\r\r\n>");
    QVERIFY(longestBlock(target) <= piece + 1);
}

void LongTextAreaTest::selectAllAndPasteReplacesEverything()
{
    LongTextArea area;
    area.showText(letters(100'000));
    const QString replacement = letters(6000) + zeroWidthSpace + letters(6000);
    QGuiApplication::clipboard()->setText(replacement);
    QTest::keyClick(&area, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(area.text(), replacement);
}

void LongTextAreaTest::pastingInsideTheText_data()
{
    // The blocks: "ab", the long line in three pieces, "cd".
    const QString line = letters(2 * piece + 10);
    const QString text = "ab\r\n" + line + "\rcd";
    const QString pasted = QStringLiteral("x\r\ny\rz");
    QTest::addColumn<QList<int>>("selection"); // block and offset of either end
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");

    QTest::newRow("after a CR LF")
        << QList<int>{1, 0, 1, 0} << pasted << "ab\r\n" + pasted + line + "\rcd";
    QTest::newRow("after a cut") << QList<int>{2, 0, 2, 0} << pasted
                                 << "ab\r\n" + line.left(piece) + pasted + line.mid(piece) + "\rcd";
    QTest::newRow("over a cut, a CR and the start of a line")
        << QList<int>{2, 3, 4, 1} << pasted << "ab\r\n" + line.left(piece + 3) + pasted + "d";
    // The block is full, so the pasted text begins with a cut.
    QTest::newRow("a long line at the end of a whole piece")
        << QList<int>{1, -1, 1, -1} << letters(piece + 3)
        << "ab\r\n" + line.left(piece) + letters(piece + 3) + line.mid(piece) + "\rcd";
}

// The text read at once after a paste, as the window reads it, is the text with the pasted text
// in place of the selection, wherever that is; undo gives back the text before.
void LongTextAreaTest::pastingInsideTheText()
{
    QFETCH(QList<int>, selection);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    const QString text = "ab\r\n" + letters(2 * piece + 10) + "\rcd";
    LongTextArea area;
    area.showText(text);
    selectBetween(area, selection);
    paste(area, pasted);
    QCOMPARE(area.text(), expected);
    QVERIFY(longestBlock(area) <= piece + 1);
    area.undo();
    QCOMPARE(area.text(), text);
    area.redo();
    QCOMPARE(area.text(), expected);
}

void LongTextAreaTest::editingNextToACut()
{
    const QString text = letters(piece + 4);
    LongTextArea area;
    area.showText(text);
    const int pieceEnd = static_cast<int>(piece);
    const int nextPiece = at(area, 1, 0);
    QTextCursor cursor = area.textCursor();

    // Backspace at the start of the second piece deletes the last letter of the first.
    cursor.setPosition(nextPiece);
    area.setTextCursor(cursor);
    QTest::keyClick(&area, Qt::Key_Backspace);
    QString expected = text;
    expected.remove(piece - 1, 1);
    QCOMPARE(area.text(), expected);

    // Delete at the end of the first piece deletes the first letter of the second.
    cursor = area.textCursor();
    cursor.setPosition(pieceEnd - 1);
    area.setTextCursor(cursor);
    QTest::keyClick(&area, Qt::Key_Delete);
    expected.remove(piece - 1, 1);
    QCOMPARE(area.text(), expected);

    // A letter typed there goes into the text where the cursor shows it, and Return there
    // gives a line break of its own.
    QTest::keyClicks(&area, QStringLiteral("x"));
    expected.insert(piece - 1, u'x');
    QCOMPARE(area.text(), expected);
    cursor.setPosition(at(area, 1, 0));
    area.setTextCursor(cursor);
    QTest::keyClick(&area, Qt::Key_Return);
    expected.insert(piece - 1, u'\n');
    QCOMPARE(area.text(), expected);
}

void LongTextAreaTest::deletingAcrossBlocks_data()
{
    // The blocks: "ab", the long line in three pieces, "cd".
    const QString line = letters(2 * piece + 10);
    const QString text = "ab\r\n" + line + "\rcd";
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("selection"); // block and offset of either end
    QTest::addColumn<QString>("expected");

    QTest::newRow("from the start of a line into its second piece")
        << text << QList<int>{1, 0, 2, 5} << "ab\r\n" + line.mid(piece + 5) + "\rcd";
    QTest::newRow("a line break and a whole piece")
        << text << QList<int>{0, 2, 2, 0} << "ab" + line.mid(piece) + "\rcd";
    QTest::newRow("from a piece into the next line")
        << text << QList<int>{3, 3, 4, 1} << "ab\r\n" + line.left(2 * piece + 3) + "d";
    QTest::newRow("a whole piece and the line after it")
        << text << QList<int>{3, 0, 4, 2} << "ab\r\n" + line.left(2 * piece);
    // Between two pieces is no character of the text, and nothing is left of the cut.
    QTest::newRow("just the cut") << "ab\n" + line << QList<int>{1, -1, 2, 0} << "ab\n" + line;
}

// What stands between two blocks goes with the block before it, however a deletion begins and
// ends, and undo and redo bring back each text as it was.
void LongTextAreaTest::deletingAcrossBlocks()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, selection);
    QFETCH(QString, expected);
    LongTextArea area;
    area.showText(text);
    selectBetween(area, selection);
    QTest::keyClick(&area, Qt::Key_Delete);
    QCOMPARE(area.text(), expected);
    QVERIFY(!area.document()->toRawText().contains(zeroWidthSpace));
    area.undo();
    QCOMPARE(area.text(), text);
    area.redo();
    QCOMPARE(area.text(), expected);
}

void LongTextAreaTest::undoGivesBackTheTextItShows()
{
    const QString text = letters(2 * piece);
    LongTextArea area;
    area.showText(zeroWidthSpace + "ab");
    QTest::keyClick(&area, Qt::Key_Delete);
    area.moveCursor(QTextCursor::End);
    paste(area, text);
    QCOMPARE(area.text(), "ab" + text);
    area.undo();
    QCOMPARE(area.text(), QStringLiteral("ab"));
    area.undo();
    QCOMPARE(area.text(), zeroWidthSpace + "ab");
    QCOMPARE(area.document()->toRawText(), zeroWidthSpace + "ab");
    area.redo();
    area.redo();
    QCOMPARE(area.text(), "ab" + text);

    // A zero-width space typed into a long line is one more step to undo.
    area.showText(text);
    area.moveCursor(QTextCursor::End);
    paste(area, QStringLiteral("\r\nxy"));
    // As an input method or a compose key types it: a key event with the text and no key.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, zeroWidthSpace);
    QApplication::sendEvent(&area, &press);
    QCOMPARE(area.text(), text + "\r\nxy" + zeroWidthSpace);
    area.undo();
    QCOMPARE(area.text(), text + "\r\nxy");
    area.undo();
    QCOMPARE(area.text(), text);
}

// An area that does not wrap shows each piece on a row of its own; Home and End still go to
// the ends of the whole line, and select it with Shift.
void LongTextAreaTest::homeAndEndReachTheEdgesOfALongLine()
{
    const QString line = letters(3 * piece);
    LongTextArea area;
    area.setLineWrapMode(QPlainTextEdit::NoWrap);
    area.showText("ab\n" + line + "\ncd");
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(at(area, 2, 7));
    area.setTextCursor(cursor);
    QTest::keyClick(&area, Qt::Key_End);
    QTest::keyClicks(&area, QStringLiteral("x"));
    QTest::keyClick(&area, Qt::Key_Home, Qt::ShiftModifier);
    area.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), line + "x");
    QTest::keyClick(&area, Qt::Key_End);
    QTest::keyClick(&area, Qt::Key_Home);
    QTest::keyClicks(&area, QStringLiteral("y"));
    QCOMPARE(area.text(), "ab\ny" + line + "x\ncd");
}

void LongTextAreaTest::wrappedLongLineHasNoShortRowAtACut_data()
{
    QTest::addColumn<QString>("edit");
    for (const char *edit :
         {"shown", "pasted whole", "first letter deleted", "a letter typed into the first piece",
          "a word dropped into the first piece", "Backspace at a cut",
          "a line break pasted into the second piece", "a selection across a cut cut out"}) {
        QTest::newRow(edit) << QString::fromLatin1(edit);
    }
}

// A wrapped line whose pieces each end at the end of a row shows as one line, and still does
// after an edit of one of its pieces: every row is full but the line's last.
void LongTextAreaTest::wrappedLongLineHasNoShortRowAtACut()
{
    QFETCH(QString, edit);
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    font.setBold(true);
    const QString text = letters(3 * piece + 5);
    LongTextArea area;
    area.setFont(font);
    area.setWordWrapMode(QTextOption::WrapAnywhere);
    // As the window's areas: a scroll bar that comes and goes would change the rows' width.
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.resize(569, 265);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.showText(text);
    QVERIFY(area.document()->blockCount() > 1);
    const int secondPiece = at(area, 1, 0);
    const qsizetype firstPiece = secondPiece - 1;
    QTextCursor cursor = area.textCursor();
    QString expected = text;
    if (edit == "pasted whole") {
        area.selectAll();
        paste(area, text);
    } else if (edit == "first letter deleted") {
        QTest::keyClick(&area, Qt::Key_Delete);
        expected.remove(0, 1);
    } else if (edit == "a letter typed into the first piece") {
        cursor.setPosition(10);
        area.setTextCursor(cursor);
        QTest::keyClicks(&area, QStringLiteral("x"));
        expected.insert(10, u'x');
    } else if (edit == "a word dropped into the first piece") {
        QMimeData data;
        data.setText(QStringLiteral("LURD"));
        drop(area, 10, data);
        expected.insert(10, QStringLiteral("LURD"));
    } else if (edit == "Backspace at a cut") {
        cursor.setPosition(secondPiece);
        area.setTextCursor(cursor);
        QTest::keyClick(&area, Qt::Key_Backspace);
        expected.remove(firstPiece - 1, 1);
    } else if (edit == "a line break pasted into the second piece") {
        cursor.setPosition(secondPiece + 5);
        area.setTextCursor(cursor);
        paste(area, QStringLiteral("ab\r\ncd"));
        expected.insert(firstPiece + 5, QStringLiteral("ab\r\ncd"));
    } else if (edit == "a selection across a cut cut out") {
        cursor.setPosition(secondPiece - 10);
        cursor.setPosition(secondPiece + 10, QTextCursor::KeepAnchor);
        area.setTextCursor(cursor);
        QTest::keyClick(&area, Qt::Key_X, Qt::ControlModifier);
        expected.remove(firstPiece - 9, 19); // the cut holds no character
    }
    QCOMPARE(area.text(), expected);

    // Every row of a block that a cut ends is full; so is every row but the last of a block that
    // a line break or the text's end ends.
    int columns = 0;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
        area.document()->documentLayout()->blockBoundingRect(block); // lays the block out
        const QTextLayout *rows = block.layout();
        const QTextBlock next = block.next();
        const bool isCutAfter
            = next.isValid()
              && area.textPosition(next.position()) == area.textPosition(next.position() - 1);
        columns = columns ? columns : rows->lineAt(0).textLength();
        for (int row = 0; row < rows->lineCount() - (isCutAfter ? 0 : 1); ++row) {
            QCOMPARE(rows->lineAt(row).textLength(), columns);
        }
    }
}

void LongTextAreaTest::arrowsMoveOneCharacterAcrossACut_data()
{
    QTest::addColumn<int>("fromSecondPiece"); // where the cursor stands: 0 at the start of the
                                              // second piece, -1 at the end of the first
    QTest::addColumn<QKeyCombination>("key");
    for (const int place : {0, -1}) {
        for (const QKeyCombination key :
             {QKeyCombination(Qt::Key_Left), QKeyCombination(Qt::Key_Right),
              QKeyCombination(Qt::ShiftModifier, Qt::Key_Left),
              QKeyCombination(Qt::ShiftModifier, Qt::Key_Right)}) {
            QTest::addRow("%s at the %s", qPrintable(QKeySequence(key).toString()),
                          place == 0 ? "second piece's start" : "first piece's end")
                << place << key;
        }
    }
}

// Left and Right, with Shift selecting, move one character from a cut, as a plain editor holding
// the line moves.
void LongTextAreaTest::arrowsMoveOneCharacterAcrossACut()
{
    QFETCH(int, fromSecondPiece);
    QFETCH(QKeyCombination, key);
    const QString line = letters(piece + 10);
    LongTextArea area;
    area.showText(line);
    const int secondPiece = at(area, 1, 0);
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(secondPiece + fromSecondPiece);
    area.setTextCursor(cursor);
    const PlainEditor plain
        = plainEditorAfter(line, static_cast<int>(area.textPosition(cursor.position())), key);
    QTest::keyClick(&area, key.key(), key.keyboardModifiers());
    QCOMPARE(area.textPosition(area.textCursor().position()), plain.cursor);
    QCOMPARE(area.textPosition(area.textCursor().anchor()), plain.anchor);
    QCOMPARE(area.text(), line);
}

void LongTextAreaTest::dropNextToACut_data()
{
    QTest::addColumn<int>("fromPieceEnd"); // the place of the drop: from the end of the first piece

    QTest::newRow("one letter before the end of a piece") << -1;
    QTest::newRow("at the end of a piece") << 0;
    QTest::newRow("at the start of the next piece") << 1;
}

// A drop into a shown area that wraps its lines, next to a cut, puts the text in where it
// falls, and the area survives the layout that follows.
void LongTextAreaTest::dropNextToACut()
{
    QFETCH(int, fromPieceEnd);
    const QString line = letters(3 * piece + 1);
    LongTextArea area;
    showOnScreen(area);
    area.showText(line);
    const int pieceEnd = area.document()->firstBlock().length() - 1;
    QVERIFY(pieceEnd <= piece);
    QMimeData data;
    data.setText(QStringLiteral("RU"));
    drop(area, pieceEnd + fromPieceEnd, data);
    // Between the two pieces is no character of the text.
    const qsizetype inText = pieceEnd + std::min(fromPieceEnd, 0);
    QCOMPARE(area.text(), QString(line).insert(inText, QStringLiteral("RU")));
    QCOMPARE(copied(area), area.text());
    area.undo();
    QCOMPARE(area.text(), line);
}

void LongTextAreaTest::pastesKeepBlocksWithinAPiece_data()
{
    QTest::addColumn<QString>("typed");  // typed at the end of a whole piece first
    QTest::addColumn<int>("at");         // where the pastes go; -1 for the end
    QTest::addColumn<QString>("pasted"); // each of three pastes

    QTest::newRow("before a whole piece") << QString() << 0 << letters(piece - 1);
    QTest::newRow("into a piece") << QString() << 100 << letters(piece / 2);
    // The piece was made longer by typing: a paste into it cuts it.
    QTest::newRow("lines after a piece typed beyond its length")
        << QStringLiteral("ab") << -1 << QStringLiteral("x\r\ny");
}

// Whatever a paste joins to the text around it, no block of the document ends longer than a
// piece.
void LongTextAreaTest::pastesKeepBlocksWithinAPiece()
{
    QFETCH(QString, typed);
    QFETCH(int, at);
    QFETCH(QString, pasted);
    LongTextArea area;
    area.showText(letters(piece));
    area.moveCursor(QTextCursor::End);
    QTest::keyClicks(&area, typed);
    QString expected = letters(piece) + typed;
    for (int i = 0; i < 3; ++i) {
        const qsizetype inText = at < 0 ? expected.size() : at;
        QTextCursor cursor = area.textCursor();
        cursor.setPosition(at < 0 ? area.document()->characterCount() - 1 : at);
        area.setTextCursor(cursor);
        paste(area, pasted);
        expected.insert(inText, pasted);
        QCOMPARE(area.text(), expected);
        QCOMPARE(longestBlock(area), int(piece));
        QCOMPARE(area.textPosition(area.textCursor().position()), inText + pasted.size());
    }
}

void LongTextAreaTest::wordAndLineEndDeletionActOnTheWholeLine_data()
{
    // The first cut falls between "abc" and "def".
    const QString words = letters(piece - 4) + " abc" + "def gh.." + letters(piece);
    const QKeyCombination back(Qt::ControlModifier, Qt::Key_Backspace);
    const QKeyCombination forth(Qt::ControlModifier, Qt::Key_Delete);
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("cursor"); // block and offset
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("back from the start of a piece")
        << words << QList<int>{1, 0} << back << QString(words).remove(piece - 3, 3);
    QTest::newRow("back from the end of a piece")
        << words << QList<int>{0, -1} << back << QString(words).remove(piece - 3, 3);
    QTest::newRow("forth from the end of a piece")
        << words << QList<int>{0, -1} << forth << QString(words).remove(piece, 4);
    QTest::newRow("forth from the start of a piece")
        << words << QList<int>{1, 0} << forth << QString(words).remove(piece, 4);
    QTest::newRow("back over a word across the cut")
        << words << QList<int>{1, 3} << back << QString(words).remove(piece - 3, 6);
    QTest::newRow("forth over a word across the cut")
        << words << QList<int>{0, -3} << forth << QString(words).remove(piece - 2, 6);
    QTest::newRow("back over a long word to the start of the line")
        << letters(2 * piece + 1) << QList<int>{1, 946} << back
        << letters(2 * piece + 1).mid(piece + 946);
    QTest::newRow("forth over a long word to the end of the line")
        << letters(2 * piece + 1) << QList<int>{0, 5} << forth << letters(5);
    // At the edge of a line, the line break goes, as with Backspace and Delete.
    QTest::newRow("back from the start of a line")
        << "ab\r\n" + letters(piece + 1) << QList<int>{1, 0} << back << "ab" + letters(piece + 1);
    QTest::newRow("forth from the end of a line")
        << letters(piece + 1) + "\r\nab" << QList<int>{1, -1} << forth << letters(piece + 1) + "ab";
    // Ctrl+K takes the rest of the line, cuts and all; at the end of the line, nothing.
    const QKeyCombination toLineEnd(Qt::ControlModifier, Qt::Key_K);
    QTest::newRow("to the line's end from the end of a piece")
        << words << QList<int>{0, -1} << toLineEnd << words.left(piece);
    QTest::newRow("to the line's end from one before a cut")
        << words << QList<int>{0, -2} << toLineEnd << words.left(piece - 1);
    QTest::newRow("to the line's end from inside a later piece")
        << words << QList<int>{1, 3} << toLineEnd << words.left(piece + 3);
    QTest::newRow("to the line's end at its end")
        << letters(piece + 1) + "\r\nab" << QList<int>{1, -1} << toLineEnd
        << letters(piece + 1) + "\r\nab";
}

// Ctrl+Backspace, Ctrl+Delete and Ctrl+K remove what a plain editor holding the same line would
// remove, wherever the line was cut into pieces.
void LongTextAreaTest::wordAndLineEndDeletionActOnTheWholeLine()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, cursor);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, expected);
    if (key.key() == Qt::Key_K
        && QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty())
        QSKIP("This platform binds no key to deleting to the end of the line; the run under X "
              "takes these rows.");
    LongTextArea area;
    area.showText(text);
    QTextCursor place = area.textCursor();
    place.setPosition(at(area, cursor[0], cursor[1]));
    area.setTextCursor(place);
    const qsizetype inText = area.textPosition(place.position());
    if (!text.contains(u'\n'))
        QCOMPARE(plainEditorAfter(text, int(inText), key).text, expected);
    QTest::keyClick(&area, key.key(), key.keyboardModifiers());
    QCOMPARE(area.text(), expected);
    area.undo();
    QCOMPARE(area.text(), text);
}

void LongTextAreaTest::wordMovesGoOnAcrossACut_data()
{
    // The first cut falls between "abc" and "def".
    const QString words = letters(piece - 4) + " abc" + "def gh.." + letters(piece);
    const QKeyCombination right(Qt::ControlModifier, Qt::Key_Right);
    const QKeyCombination left(Qt::ControlModifier, Qt::Key_Left);
    const QKeyCombination selectRight(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Right);
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("cursor"); // block and offset
    QTest::addColumn<QKeyCombination>("key");

    QTest::newRow("right over a word cut in two") << words << QList<int>{0, -4} << right;
    QTest::newRow("right from the end of a piece") << words << QList<int>{0, -1} << right;
    QTest::newRow("right from the start of a piece") << words << QList<int>{1, 0} << right;
    QTest::newRow("left over a word cut in two") << words << QList<int>{1, 2} << left;
    QTest::newRow("left from the start of a piece") << words << QList<int>{1, 0} << left;
    QTest::newRow("selecting right over a word cut in two")
        << words << QList<int>{0, -4} << selectRight;
    QTest::newRow("right over a word of three pieces")
        << letters(2 * piece + 1) << QList<int>{0, 5} << right;
    QTest::newRow("left over a word of three pieces")
        << letters(2 * piece + 1) << QList<int>{2, -1} << left;
    QTest::newRow("right to a word that starts a piece")
        << letters(piece - 1) + " " + letters(5) << QList<int>{0, 2} << right;
    QTest::newRow("right over a word whose piece ends with it, then spaces")
        << letters(piece) + "  abc" << QList<int>{0, 2} << right;
    QTest::newRow("left over spaces that start a piece, then a word")
        << letters(piece) + "  abc" << QList<int>{1, 2} << left;
    QTest::newRow("left from the start of a piece after punctuation")
        << letters(piece - 1) + "." + letters(5) << QList<int>{1, 0} << left;
    QTest::newRow("right from the end of a piece that ends with punctuation")
        << letters(piece - 1) + "." + letters(5) << QList<int>{0, -1} << right;
    // The editor moves the other way in a line that reads from right to left.
    QTest::newRow("right in a line of Hebrew")
        << QStringLiteral(u"\u05D0\u05D1 \u05D2\u05D3 \u05D4") << QList<int>{0, 4} << right;
    QTest::newRow("selecting right in a line of Hebrew")
        << QStringLiteral(u"\u05D0\u05D1 \u05D2\u05D3 \u05D4") << QList<int>{0, 4} << selectRight;
}

// Ctrl+Left and Ctrl+Right, with or without Shift, stop where a plain editor holding the same
// line stops, wherever the line was cut into pieces, and change nothing.
void LongTextAreaTest::wordMovesGoOnAcrossACut()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, cursor);
    QFETCH(QKeyCombination, key);
    LongTextArea area;
    area.showText(text);
    QTextCursor place = area.textCursor();
    place.setPosition(at(area, cursor[0], cursor[1]));
    area.setTextCursor(place);
    const PlainEditor plain = plainEditorAfter(text, int(area.textPosition(place.position())), key);
    QTest::keyClick(&area, key.key(), key.keyboardModifiers());
    QCOMPARE(area.textPosition(area.textCursor().position()), plain.cursor);
    QCOMPARE(area.textPosition(area.textCursor().anchor()), plain.anchor);
    QCOMPARE(area.text(), text);
}

void LongTextAreaTest::wordKeysWorkOnlyOverWhatTheyGoOver_data()
{
    const qsizetype length = 200 * piece;
    const qsizetype middle = 100 * piece + 2; // inside a word of "lurd "
    const QKeyCombination right(Qt::ControlModifier, Qt::Key_Right);
    const QKeyCombination left(Qt::ControlModifier, Qt::Key_Left);
    const QKeyCombination selectRight(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Right);
    const QKeyCombination selectLeft(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Left);
    const QKeyCombination back(Qt::ControlModifier, Qt::Key_Backspace);
    const QKeyCombination forth(Qt::ControlModifier, Qt::Key_Delete);
    QTest::addColumn<bool>("isOneWord"); // one word of 200 pieces, or words of four letters
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<qsizetype>("from"); // the cursor's place in the text
    QTest::addColumn<qsizetype>("to");   // where the key takes it, or where what it removes ends

    QTest::newRow("right over a word in a line of words") << false << right << middle << middle + 3;
    QTest::newRow("left over a word in a line of words") << false << left << middle << middle - 2;
    QTest::newRow("selecting right in a line of words")
        << false << selectRight << middle << middle + 3;
    QTest::newRow("selecting left in a line of words")
        << false << selectLeft << middle << middle - 2;
    QTest::newRow("back over a word in a line of words") << false << back << middle << middle - 2;
    QTest::newRow("forth over a word in a line of words") << false << forth << middle << middle + 3;
    QTest::newRow("right over a word of 200 pieces") << true << right << qsizetype(0) << length;
    QTest::newRow("selecting right over a word of 200 pieces")
        << true << selectRight << qsizetype(0) << length;
    QTest::newRow("selecting left over a word of 200 pieces")
        << true << selectLeft << length << qsizetype(0);
    QTest::newRow("back over a word of 200 pieces") << true << back << length << qsizetype(0);
    QTest::newRow("forth over a word of 200 pieces") << true << forth << qsizetype(0) << length;
}

// A word key reads the line from the cursor to where it stops, and lays out no more than the
// blocks that come into sight there: on a line of megabytes, a short move is as quick as on a
// short line, and a move across a word of the whole line is not slowed by laying out its pieces.
void LongTextAreaTest::wordKeysWorkOnlyOverWhatTheyGoOver()
{
    QFETCH(bool, isOneWord);
    QFETCH(QKeyCombination, key);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, to);
    QString text;
    for (qsizetype i = 0; i < 200 * piece; ++i)
        text += isOneWord ? QLatin1Char("lurdLURD"[i % 8]) : QLatin1Char("lurd "[i % 5]);
    CountedArea area;
    showOnScreen(area);
    area.showText(text, from);
    QApplication::processEvents();
    const bool isDeletion = key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete;
    const qsizetype walked = area.charactersWalked();
    const int laidOut = laidOutBlocks(area);

    QTest::keyClick(&area, key.key(), key.keyboardModifiers());
    QApplication::processEvents(); // paints the area
    const qsizetype distance = std::abs(to - from);
    QVERIFY2(area.charactersWalked() - walked <= distance + 2 * piece,
             qPrintable(QStringLiteral("read %1 characters to go over %2")
                            .arg(area.charactersWalked() - walked)
                            .arg(distance)));
    // The editor lays out what comes into sight and a little around it, a few of the pieces
    // whatever the font; the editor's own moves from cut to cut laid out every one.
    QVERIFY2(laidOutBlocks(area) - laidOut <= 16,
             qPrintable(QStringLiteral("laid out %1 more blocks of %2")
                            .arg(laidOutBlocks(area) - laidOut)
                            .arg(area.document()->blockCount())));
    if (isDeletion) {
        QCOMPARE(area.text(), QString(text).remove(std::min(from, to), distance));
    } else {
        QCOMPARE(area.textPosition(area.textCursor().position()), to);
        const bool selects = key.keyboardModifiers() & Qt::ShiftModifier;
        QCOMPARE(area.textPosition(area.textCursor().anchor()), selects ? from : to);
    }
}

void LongTextAreaTest::everyReturnTypesAnLf_data()
{
    QTest::addColumn<QKeyCombination>("key");

    QTest::newRow("Return") << QKeyCombination(Qt::Key_Return);
    QTest::newRow("Shift+Return") << QKeyCombination(Qt::ShiftModifier, Qt::Key_Return);
    QTest::newRow("Enter") << QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter);
    QTest::newRow("Shift+Enter") << QKeyCombination(Qt::ShiftModifier | Qt::KeypadModifier,
                                                    Qt::Key_Enter);
}

void LongTextAreaTest::everyReturnTypesAnLf()
{
    QFETCH(QKeyCombination, key);
    LongTextArea area;
    area.showText(QStringLiteral("ab\r\ncd"));
    area.moveCursor(QTextCursor::NextCharacter);
    QTest::keyClick(&area, key.key(), key.keyboardModifiers());
    QCOMPARE(area.text(), QStringLiteral("a\nb\r\ncd"));
}

void LongTextAreaTest::inputMethodCommitsALineBreakExactly_data()
{
    QTest::addColumn<QString>("composing"); // the text being composed before the commit
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("composingAfter");

    QTest::newRow("CR LF, nothing composed") << QString() << "x\r\ny" << QString();
    QTest::newRow("CR LF, ending a composition") << "ab"
                                                 << "x\r\ny" << QString();
    QTest::newRow("CR LF, with a composition going on") << "ab"
                                                        << "x\r\ny"
                                                        << "k";
    QTest::newRow("CR, starting a composition") << QString() << "\r"
                                                << "k";
}

// An input method's committed text goes in as it is, every CR and LF as given, and the text it
// goes on composing shows once, at the cursor.
void LongTextAreaTest::inputMethodCommitsALineBreakExactly()
{
    QFETCH(QString, composing);
    QFETCH(QString, commit);
    QFETCH(QString, composingAfter);
    LongTextArea area;
    area.showText(QStringLiteral("<>"));
    area.moveCursor(QTextCursor::NextCharacter);
    QInputMethodEvent compose(composing, {});
    QApplication::sendEvent(&area, &compose);
    QInputMethodEvent committed(composingAfter, {});
    committed.setCommitString(commit);
    QApplication::sendEvent(&area, &committed);
    QCOMPARE(area.text(), "<" + commit + ">");
    QString shownComposing;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next())
        shownComposing += block.layout()->preeditAreaText();
    QCOMPARE(shownComposing, composingAfter);
    QCOMPARE(area.textCursor().block().layout()->preeditAreaText(), composingAfter);
}

void LongTextAreaTest::inputMethodCommitReplacesItsRange_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("replacementStart"); // from the cursor, after "<abc"
    QTest::addColumn<int>("replacementLength");
    QTest::addColumn<QString>("before"); // the text before the cursor after the commit
    QTest::addColumn<QString>("after");

    // A commit without a line break goes through the editor's own handling; one with a line
    // break through the area's, which must replace the same range and leave the cursor alike.
    for (const QString &commit : {QStringLiteral("x"), QStringLiteral("x\r\ny")}) {
        const QByteArray name = commit.toUtf8().toPercentEncoding();
        QTest::addRow("%s, the word before", name.data())
            << commit << -3 << 3 << "<" + commit << ">";
        QTest::addRow("%s, one letter before", name.data())
            << commit << -2 << 1 << "<a" + commit + "c"
            << ">";
        QTest::addRow("%s, the letter after", name.data())
            << commit << 0 << 1 << "<abc" + commit << QString();
    }
}

// An input method that corrects what was typed commits its text in place of a range around the
// cursor, as the event gives it.
void LongTextAreaTest::inputMethodCommitReplacesItsRange()
{
    QFETCH(QString, commit);
    QFETCH(int, replacementStart);
    QFETCH(int, replacementLength);
    QFETCH(QString, before);
    QFETCH(QString, after);
    LongTextArea area;
    area.showText(QStringLiteral("<abc>"));
    area.moveCursor(QTextCursor::End);
    area.moveCursor(QTextCursor::PreviousCharacter);
    QInputMethodEvent committed;
    committed.setCommitString(commit, replacementStart, replacementLength);
    QApplication::sendEvent(&area, &committed);
    QCOMPARE(area.text(), before + after);
    QCOMPARE(area.textPosition(area.textCursor().position()), before.size());
}

void LongTextAreaTest::pasteTakesTheClipboardBytes_data()
{
    const QString bom(QChar(0xFEFF));
    const QString replacement(QChar(QChar::ReplacementCharacter));
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    // Every target another program offers text as; xclip, xsel and xterm offer UTF8_STRING only.
    for (const char *format : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"}) {
        QTest::addRow("a byte order mark, as %s", format)
            << format << QByteArray("\xEF\xBB\xBF#@$.\r\n") << bom + "#@$.\r\n";
        // One replacement character for each maximal subpart of an ill-formed sequence: a
        // character cut short is one.
        QTest::addRow("bytes that are not UTF-8, as %s", format)
            << format
            << QByteArray("a\xC0\x80"
                          "b\xED\xA0\x80"
                          "c\xE2\x82")
            << "a" + replacement + replacement + "b" + replacement + replacement + replacement + "c"
                   + replacement;
    }
}

// A paste or a drop from another program takes the bytes it offers as UTF-8 exactly as the
// command-line checker reads a file, so that both judge the same text.
void LongTextAreaTest::pasteTakesTheClipboardBytes()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    LongTextArea pasted;
    pasted.showText(QStringLiteral("old"));
    pasted.selectAll();
    auto *data = new QMimeData;
    data->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
    pasted.paste();
    QCOMPARE(pasted.text(), expected);

    LongTextArea dropped;
    showOnScreen(dropped);
    QMimeData dragged;
    dragged.setData(format, bytes);
    drop(dropped, 0, dragged);
    QCOMPARE(dropped.text(), expected);
}

// A drop from another program takes the text of its drag, asked of that program with the drop's
// time, and not the text that it has selected: it owns both selections, each with a text of its
// own offered as UTF8_STRING only, as a file manager or a terminal may.
void LongTextAreaTest::dropFromAnotherProgramTakesTheDragsText()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("A drop from another program needs an X display; the run under X takes this test.");
    // A byte order mark that Qt's own decoding drops: only the area's request keeps it.
    X11DragSource source(QByteArray("\xEF\xBB\xBF"
                                    "RRUL"),
                         QByteArray("ddlu"));
    QVERIFY(source.isReady());
    LongTextArea area;
    showOnScreen(area);
    area.showText(QStringLiteral("<>"));
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(1);
    const QPoint point = area.viewport()->mapTo(&area, area.cursorRect(cursor).center());
    source.dropOn(static_cast<xcb_window_t>(area.winId()), point);
    // The area takes the text inside the drop, before it tells the source that it is done.
    QTRY_VERIFY_WITH_TIMEOUT(source.hasEnded(), 30'000);
    QVERIFY(source.hasFinished());
    QCOMPARE(area.text(), "<" + QString(QChar(0xFEFF)) + "RRUL>");
}

QTEST_MAIN(LongTextAreaTest)
#include "long_text_area_test.moc"
