#include "core/unicode_text.h"
#include "window/area_text.h"
#include "window/long_text_area.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

// A model-based random tester of the long-text area. It drives one shown area through random
// operations, as a user and other programs make them, and does the same to a plain string:
// texts shown with long lines and every kind of line break; the cursor and selections put at
// cuts, next to line breaks, inside CR LF and inside surrogate pairs; typing, Return and
// Shift+Return, Backspace, Delete, word deletion, cut, copy and paste; drops from another
// program, from another area and from the area itself; undo and redo; input methods composing and
// committing text; arrows and word moves. After every operation the area's text, a fresh read of
// its document and a copy of all of it are the string; after a paste or a drop, no block that the
// text went into is longer than a piece and the cursor stands after the text; an arrow moves one
// character, as in a plain editor holding the line; after an edit of a wrapped line of letters,
// every row of it is full but its last; undo and redo give back texts the area had, and at the
// end of each text shown, undoing everything gives that text back exactly.
//
// The run is seeded and bounded by a count of operations, so that every run of one commit does
// the same work. PUSHTALLY_AREA_OPERATIONS asks for another count, to explore, with a random
// seed unless PUSHTALLY_AREA_SEED gives one. A failure names the seed and lists the operations
// since the text was last shown.

namespace {

constexpr qsizetype piece = LongTextArea::pieceLength;
constexpr qint64 boundedOperations = 3000;
constexpr quint64 boundedSeed = 1;

struct Run
{
    quint64 seed = boundedSeed;
    qint64 operations = boundedOperations;
};

Run runFromEnvironment()
{
    Run run;
    const QByteArray operations = qgetenv("PUSHTALLY_AREA_OPERATIONS");
    const QByteArray seed = qgetenv("PUSHTALLY_AREA_SEED");
    if (!operations.isEmpty()) {
        run.operations = operations.toLongLong();
        run.seed = QRandomGenerator::system()->generate64();
    }
    if (!seed.isEmpty())
        run.seed = seed.toULongLong();
    return run;
}

// The area with the copy it makes of its selection in reach, as a drag out of it takes one.
class TestedArea : public LongTextArea
{
public:
    using LongTextArea::createMimeDataFromSelection;
};

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == u'\uFDD0'
           || c == u'\uFDD1';
}

// The characters of a text, a pair of surrogates one, as the pieces count them.
qsizetype codePoints(QStringView text)
{
    qsizetype count = text.size();
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            --count;
    }
    return count;
}

// A text for the log: its length and, for a short one, the text with its line breaks and other
// invisible characters written out.
QString described(const QString &text)
{
    if (text.size() > 24)
        return QStringLiteral("%1 characters").arg(text.size());
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            shown += c;
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// Where two texts first differ, with some of each around it.
QString difference(const QString &expected, const QString &actual)
{
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 8);
    return QStringLiteral("lengths %1 and %2, first difference at %3: expected %4, got %5")
        .arg(expected.size())
        .arg(actual.size())
        .arg(at)
        .arg(described(expected.mid(from, 16)), described(actual.mid(from, 16)));
}

QRandomGenerator seeded(quint64 seed)
{
    const quint32 halves[] = {static_cast<quint32>(seed), static_cast<quint32>(seed >> 32)};
    return QRandomGenerator(halves, 2);
}

class AreaTester
{
public:
    explicit AreaTester(quint64 seed)
        : m_random(seeded(seed))
    {
        QFont font(QStringLiteral("Courier"));
        font.setStyleHint(QFont::TypeWriter);
        font.setPointSizeF(9.75);
        font.setBold(true);
        m_area.setFont(font);
        m_area.setTabChangesFocus(true);
        m_area.setWordWrapMode(QTextOption::WrapAnywhere);
        // As the window's areas: a scroll bar that comes and goes would change the rows' width.
        m_area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_area.resize(640, 400);
        m_area.show();
        QGuiApplication::clipboard()->setText(QStringLiteral("lurd"));
        m_clipboard = QStringLiteral("lurd");
    }

    // Runs operations until `count` are done or one fails: the failure, or nothing.
    std::optional<QString> run(qint64 count)
    {
        if (!QTest::qWaitForWindowExposed(&m_area))
            return QStringLiteral("the area is never shown");
        // Rows that end half a letter short of the area's width: a row that just fits would
        // break one letter early wherever the letter at its end reaches past its advance.
        const qreal letter = QFontMetricsF(m_area.font()).horizontalAdvance(QLatin1Char('L'));
        const qreal width = m_area.viewport()->width() - 2 * m_area.document()->documentMargin();
        const qreal slack = width - std::floor(width / letter) * letter;
        m_area.resize(m_area.width() + qRound(letter / 2 - slack), m_area.height());
        QApplication::processEvents();
        showNewText();
        for (qint64 done = 0; done < count && !m_failure; ++done) {
            if (m_model.size() > 6 * piece || m_log.size() > 200)
                showNewText();
            else
                randomOperation();
            if (done % 32 == 0)
                QApplication::processEvents(); // paints, laying out what shows
        }
        if (!m_failure)
            undoEverything();
        if (m_failure)
            return *m_failure + QStringLiteral("\nOperations since the text was last shown:\n  ")
                   + m_log.join(QStringLiteral("\n  "));
        return std::nullopt;
    }

private:
    struct Operation
    {
        int weight;
        void (AreaTester::*act)();
    };
    static const Operation operations[];

    void randomOperation();

    int bounded(qsizetype end) { return static_cast<int>(m_random.bounded(qint64(end))); }
    bool chance(int percent) { return bounded(100) < percent; }

    void log(const QString &line) { m_log << line; }

    void fail(const QString &what)
    {
        if (!m_failure)
            m_failure = what;
    }

    // ----- texts

    // A piece of a line: letters mostly, with now and then a space, punctuation, a character
    // that takes no room, or a character of two surrogates.
    QString randomCharacter()
    {
        static const QString others[] = {
            QStringLiteral(" "),
            QStringLiteral("\t"),
            QStringLiteral("."),
            QStringLiteral("-"),
            QStringLiteral("_"),
            QStringLiteral("\u00A0"),
            QStringLiteral("\u2028"),
            QStringLiteral("\u200B"),
            QStringLiteral("\uFEFF"),
            QStringLiteral("#"),
            QStringLiteral("$"),
            QStringLiteral("@"),
            QString::fromUtf8("\xF0\x9F\x98\x80"),
            QString::fromUtf8("\xF0\x9D\x84\x9E"),
        };
        if (chance(92) || m_isPlain)
            return QString(QLatin1Char("lurdLURD"[bounded(8)]));
        return others[bounded(std::size(others))];
    }

    qsizetype randomLineLength(bool isLong)
    {
        const int kind = bounded(10);
        if (kind < 3 || (!isLong && kind < 8))
            return bounded(12);
        if (kind < 6)
            return piece - 3 + bounded(7);
        if (kind < 8)
            return 2 * piece - 3 + bounded(7);
        return bounded(3 * piece);
    }

    QString randomLineBreak()
    {
        static const QString breaks[]
            = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
        if (chance(4))
            return QString(QChar(chance(50) ? 0x2029 : 0xFDD0 + bounded(2)));
        return breaks[bounded(std::size(breaks))];
    }

    // Lines, long ones among them when asked, with line breaks of every kind between them.
    QString randomText(int maxLines, bool isLong)
    {
        QString text;
        const int lines = 1 + bounded(maxLines);
        for (int line = 0; line < lines; ++line) {
            if (line > 0)
                text += randomLineBreak();
            const qsizetype length = randomLineLength(isLong);
            const qsizetype start = text.size();
            while (text.size() - start < length)
                text += randomCharacter();
            // A pair of surrogates where a cut would fall, not inside another: no program
            // offers half of one.
            if (length > piece && chance(30) && !m_isPlain) {
                const qsizetype at = start + piece - 1;
                text.insert(text[at].isLowSurrogate() ? at + 1 : at,
                            QString::fromUtf8("\xF0\x9F\x98\x80"));
            }
        }
        if (chance(20))
            text += randomLineBreak();
        return text;
    }

    // ----- positions

    qsizetype inText(int position) const { return m_area.textPosition(position); }
    int documentEnd() const { return m_area.document()->characterCount() - 1; }

    // A place in the document for a place in the text: at a cut, the end of a piece or the
    // start of the next; inside a CR LF, the nearest place the document has.
    int documentPosition(qsizetype textPosition)
    {
        int low = 0;
        int high = documentEnd();
        while (low < high) {
            const int middle = (low + high) / 2;
            if (inText(middle) < textPosition)
                low = middle + 1;
            else
                high = middle;
        }
        if (chance(50)) {
            while (low < documentEnd() && inText(low + 1) == inText(low))
                ++low;
        }
        return low;
    }

    // A place in the text, most often where something happens: at a cut, next to or inside a
    // line break, inside a pair of surrogates, at either end.
    qsizetype randomTextPosition()
    {
        qsizetype at = 0;
        const int kind = bounded(10);
        if (kind < 3) {
            const QTextBlock block
                = m_area.document()->findBlockByNumber(bounded(m_area.document()->blockCount()));
            at = inText(block.position() + (chance(50) ? 0 : block.length() - 1));
        } else if (kind < 6) {
            at = m_model.size() ? bounded(m_model.size() + 1) : 0;
            const auto isSpecial = [&](qsizetype i) {
                return isLineBreak(m_model[i]) || m_model[i].isSurrogate();
            };
            while (at < m_model.size() && !isSpecial(at))
                ++at;
            at += bounded(2);
        } else if (kind < 7) {
            at = chance(50) ? 0 : m_model.size();
        } else {
            at = bounded(m_model.size() + 1);
        }
        return std::clamp<qsizetype>(at + bounded(5) - 2, 0, m_model.size());
    }

    // The cursor's selection in the text.
    std::pair<qsizetype, qsizetype> selectionInText() const
    {
        const QTextCursor cursor = m_area.textCursor();
        return {inText(cursor.selectionStart()), inText(cursor.selectionEnd())};
    }

    void select(int anchor, int position)
    {
        QTextCursor cursor = m_area.textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        m_area.setTextCursor(cursor);
    }

    // The line of the document around a place: its blocks joined by cuts, and where it is in
    // the text.
    struct Line
    {
        QTextBlock first;
        QTextBlock last;
        qsizetype from = 0; // in the text
        qsizetype to = 0;
    };

    bool isCutBefore(const QTextBlock &block) const
    {
        return block.isValid() && block.blockNumber() > 0
               && inText(block.position()) == inText(block.position() - 1);
    }

    Line lineAround(int position) const
    {
        Line line;
        line.first = line.last = m_area.document()->findBlock(position);
        while (isCutBefore(line.first))
            line.first = line.first.previous();
        while (isCutBefore(line.last.next()))
            line.last = line.last.next();
        line.from = inText(line.first.position());
        line.to = inText(line.last.position() + line.last.length() - 1);
        return line;
    }

    // Where the cursor of a plain editor holding only the line lands when the key is pressed
    // with the cursor at `at` in the text.
    qsizetype plainEditorMove(const Line &line, qsizetype at, Qt::Key key,
                              Qt::KeyboardModifiers modifiers)
    {
        m_plainEditor.setPlainText(m_model.sliced(line.from, line.to - line.from));
        QTextCursor plain = m_plainEditor.textCursor();
        plain.setPosition(static_cast<int>(at - line.from));
        m_plainEditor.setTextCursor(plain);
        QTest::keyClick(&m_plainEditor, key, modifiers);
        return line.from + m_plainEditor.textCursor().position();
    }

    // ----- the model

    void replaceInModel(qsizetype from, qsizetype to, const QString &with)
    {
        m_model.replace(from, to - from, with);
        for (const QChar c : with) {
            if (c.isSurrogate())
                m_mayHaveLoneHalves = true; // a pair put in may lose a half at its edge later
        }
        if (from > 0 && m_model[from - 1].isHighSurrogate())
            m_mayHaveLoneHalves = true;
        if (from + with.size() < m_model.size() && m_model[from + with.size()].isLowSurrogate())
            m_mayHaveLoneHalves = true;
    }

    // What the model becomes after replacing the selection, as typing and pasting do.
    void replaceSelectionInModel(const QString &with)
    {
        const auto [from, to] = selectionInText();
        replaceInModel(from, to, with);
    }

    // An edit done: the text as it was after it is a state that undo and redo come back to.
    void recordEdit()
    {
        if (!m_area.document()->isRedoAvailable() || m_model != m_history[m_state])
            m_history.resize(m_state + 1);
        if (m_model != m_history[m_state]) {
            m_history << m_model;
            ++m_state;
            m_isEdited = true;
        }
    }

    // ----- the checks

    std::unique_ptr<QMimeData> copyBetween(int from, int to)
    {
        const QTextCursor kept = m_area.textCursor();
        select(from, to);
        std::unique_ptr<QMimeData> copy(m_area.createMimeDataFromSelection());
        m_area.setTextCursor(kept);
        return copy;
    }

    void expectText(const QString &what, const QString &actual)
    {
        if (actual != m_model)
            fail(what + QStringLiteral(" is not the text: ") + difference(m_model, actual));
    }

    void verify()
    {
        expectText(QStringLiteral("text()"), m_area.text());
        const int end = documentEnd();
        const int split = end > 1 ? 1 + bounded(end - 1) : end;
        expectText(QStringLiteral("a fresh read of the document"),
                   copyBetween(0, split)->text() + copyBetween(split, end)->text());
        expectText(QStringLiteral("a copy of everything"), copyBetween(0, end)->text());
    }

    // After an edit of a wrapped line, it shows as one: every row of its pieces is full but its
    // last. Only a line of characters all as wide as each other, as the letters of moves are in
    // the font, fills its rows evenly.
    void verifyRows()
    {
        if (m_area.lineWrapMode() != QPlainTextEdit::WidgetWidth)
            return;
        const Line line = lineAround(m_area.textCursor().position());
        const QStringView text = QStringView(m_model).sliced(line.from, line.to - line.from);
        if (!std::all_of(text.begin(), text.end(),
                         [](QChar c) { return QStringView(u"lurdLURD").contains(c); })) {
            return;
        }
        QList<int> rows;
        for (QTextBlock block = line.first;; block = block.next()) {
            m_area.document()->documentLayout()->blockBoundingRect(block); // lays the block out
            const QTextLayout *layout = block.layout();
            for (int row = 0; row < layout->lineCount(); ++row)
                rows << layout->lineAt(row).textLength();
            if (block == line.last)
                break;
        }
        rows.removeLast();
        const int full = rows.isEmpty() ? 0 : *std::max_element(rows.begin(), rows.end());
        const auto isShort
            = std::find_if(rows.begin(), rows.end(), [&](int r) { return r != full; });
        if (isShort != rows.end())
            fail(QStringLiteral("row %1 of the line holds %2 characters, the others %3")
                     .arg(isShort - rows.begin())
                     .arg(*isShort)
                     .arg(full));
    }

    // After a paste or a drop, from the place where the text went in to the cursor after it.
    void verifyPasted(int from, qsizetype textFrom, const QString &pasted)
    {
        const QTextCursor cursor = m_area.textCursor();
        if (inText(cursor.position()) != textFrom + pasted.size() || cursor.hasSelection())
            fail(QStringLiteral("the cursor is not after the text put in"));
        const QTextBlock last = m_area.document()->findBlock(cursor.position());
        for (QTextBlock block = m_area.document()->findBlock(from); block.isValid();
             block = block.next()) {
            if (codePoints(block.text()) > piece)
                fail(QStringLiteral("block %1 holds %2 characters after a paste")
                         .arg(block.blockNumber())
                         .arg(codePoints(block.text())));
            if (block == last)
                break;
        }
    }

    // Undoing everything gives back the text last shown, exactly.
    void undoEverything()
    {
        for (int i = 0; m_area.document()->isUndoAvailable() && i < 100'000; ++i)
            m_area.undo();
        m_model = m_history.first();
        m_state = 0;
        expectText(QStringLiteral("text() after undoing everything"), m_area.text());
        verify();
    }

    // ----- the operations

    void showNewText()
    {
        if (!m_history.isEmpty())
            undoEverything();
        m_log.clear();
        m_isPlain = chance(40);
        m_model = randomText(4, true);
        const qsizetype inSight = chance(30) ? bounded(m_model.size() + 1) : -1;
        log(QStringLiteral("show %1%2, in sight %3")
                .arg(m_isPlain ? "plain " : "", described(m_model))
                .arg(inSight));
        m_area.showText(m_model, inSight);
        m_history = {m_model};
        m_state = 0;
        m_mayHaveLoneHalves = false;
        verify();
    }

    void selectSomewhere()
    {
        const int position = documentPosition(randomTextPosition());
        const int anchor = chance(50) ? position : documentPosition(randomTextPosition());
        log(QStringLiteral("select %1 to %2").arg(anchor).arg(position));
        select(anchor, position);
    }

    void sendKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&m_area, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(&m_area, &release);
    }

    void type()
    {
        // Typed with a key of its own, or as an input method or a compose key types it: a key
        // event with the text and no key.
        QString text = randomCharacter();
        if (chance(5))
            text = randomLineBreak();
        const QChar c = text[0];
        const int key = c.isLetter() && c.unicode() < 0x80
                            ? Qt::Key_A + (c.toLower().unicode() - u'a')
                        : c == u' ' ? Qt::Key_Space
                                    : 0;
        const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        log(QStringLiteral("type %1").arg(described(text)));
        replaceSelectionInModel(text);
        sendKey(key, modifiers, text);
        recordEdit();
    }

    void pressReturn()
    {
        static const QKeyCombination keys[] = {
            QKeyCombination(Qt::Key_Return),
            QKeyCombination(Qt::ShiftModifier, Qt::Key_Return),
            QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter),
        };
        const QKeyCombination key = keys[bounded(std::size(keys))];
        log(QStringLiteral("press %1").arg(QKeySequence(key).toString()));
        replaceSelectionInModel(QStringLiteral("\n"));
        QTest::keyClick(&m_area, key.key(), key.keyboardModifiers());
        recordEdit();
    }

    // Backspace takes the character before the cursor, a pair of surrogates whole, or the line
    // break before the line, as the document holds it (a CR LF that an edit left as a CR and
    // an LF of two lines is two); Delete takes the character after the cursor, a grapheme
    // whole, or the line break after the line.
    void pressBackspaceOrDelete()
    {
        const bool isDelete = chance(50);
        log(QStringLiteral("press %1").arg(isDelete ? "Delete" : "Backspace"));
        const QTextCursor cursor = m_area.textCursor();
        // A pair of surrogates that an edit split and joined again lies in two fragments of the
        // document, and the editor's Backspace then takes its second half alone.
        std::optional<QString> alsoRight;
        if (cursor.hasSelection()) {
            replaceSelectionInModel(QString());
        } else {
            const qsizetype at = inText(cursor.position());
            const Line line = lineAround(cursor.position());
            if (!isDelete && at > line.from) {
                const bool isPair = at >= 2 && m_model[at - 1].isLowSurrogate()
                                    && m_model[at - 2].isHighSurrogate();
                if (isPair && m_mayHaveLoneHalves)
                    alsoRight = QString(m_model).remove(at - 1, 1);
                replaceInModel(at - (isPair ? 2 : 1), at, QString());
            } else if (!isDelete && line.first.blockNumber() > 0) {
                replaceInModel(inText(line.first.position() - 1), at, QString());
            } else if (isDelete && at < line.to) {
                // The characters used here make graphemes of at most two code points.
                QTextBoundaryFinder graphemes(
                    QTextBoundaryFinder::Grapheme,
                    m_model.sliced(at, std::min<qsizetype>(8, line.to - at)));
                replaceInModel(at, at + graphemes.toNextBoundary(), QString());
            } else if (isDelete && line.last.next().isValid()) {
                replaceInModel(at, inText(line.last.next().position()), QString());
            }
        }
        QTest::keyClick(&m_area, isDelete ? Qt::Key_Delete : Qt::Key_Backspace);
        if (alsoRight && m_area.text() == *alsoRight)
            m_model = *alsoRight;
        recordEdit();
    }

    // What a plain editor holding the line, without cuts, removes; at the edge of the line the
    // line break, as Backspace and Delete.
    void deleteWord()
    {
        const bool isForward = chance(50);
        const QKeyCombination key(Qt::ControlModifier,
                                  isForward ? Qt::Key_Delete : Qt::Key_Backspace);
        log(QStringLiteral("press %1").arg(QKeySequence(key).toString()));
        const QTextCursor cursor = m_area.textCursor();
        if (cursor.hasSelection()) {
            replaceSelectionInModel(QString());
        } else {
            const qsizetype at = inText(cursor.position());
            const Line line = lineAround(cursor.position());
            if (!isForward && at == line.from) {
                if (line.first.blockNumber() > 0)
                    replaceInModel(inText(line.first.position() - 1), at, QString());
            } else if (isForward && at == line.to) {
                if (line.last.next().isValid())
                    replaceInModel(at, inText(line.last.next().position()), QString());
            } else {
                m_plainEditor.setPlainText(m_model.sliced(line.from, line.to - line.from));
                QTextCursor plain = m_plainEditor.textCursor();
                plain.setPosition(static_cast<int>(at - line.from));
                m_plainEditor.setTextCursor(plain);
                QTest::keyClick(&m_plainEditor, key.key(), key.keyboardModifiers());
                replaceInModel(line.from, line.to, m_plainEditor.document()->toRawText());
            }
        }
        QTest::keyClick(&m_area, key.key(), key.keyboardModifiers());
        recordEdit();
    }

    void copyOrCut()
    {
        const bool isCut = chance(50);
        log(QLatin1String(isCut ? "cut" : "copy"));
        const auto [from, to] = selectionInText();
        if (from < to) {
            m_clipboard = m_model.sliced(from, to - from);
            if (isCut)
                replaceInModel(from, to, QString());
        }
        QTest::keyClick(&m_area, isCut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        recordEdit();
    }

    // Text as another program offers it: UTF-8 bytes, a byte order mark at the start now and
    // then, bytes that are not UTF-8 among them, as UTF-8 text or plain text; or text from a
    // widget of the program itself.
    std::unique_ptr<QMimeData> otherProgramsText(QString &expected)
    {
        auto data = std::make_unique<QMimeData>();
        QString text = randomText(3, chance(20));
        if (chance(30) && !m_isPlain)
            text.prepend(QChar(0xFEFF));
        if (chance(20) || m_isPlain) {
            data->setText(text);
            expected = text;
            return data;
        }
        QByteArray bytes = text.toUtf8();
        static const QByteArray wrong[] = {"\xC0\x80", "\xE2\x82", "\xFF", "\xED\xA0\x80"};
        for (int i = chance(20) ? 1 + bounded(3) : 0; i > 0; --i)
            bytes.insert(bounded(bytes.size() + 1), wrong[bounded(std::size(wrong))]);
        data->setData(chance(60) ? QStringLiteral("text/plain;charset=utf-8")
                                 : QStringLiteral("text/plain"),
                      bytes);
        // The conversion the command-line checker makes of a file.
        expected = userText(validUtf8(std::string_view(bytes.constData(), bytes.size())));
        return data;
    }

    void offerOtherProgramsText()
    {
        QString expected;
        std::unique_ptr<QMimeData> data = otherProgramsText(expected);
        log(QStringLiteral("another program offers %1").arg(described(expected)));
        QGuiApplication::clipboard()->setMimeData(data.release());
        m_clipboard = expected;
    }

    void paste()
    {
        log(QStringLiteral("paste %1").arg(described(m_clipboard)));
        const int from = m_area.textCursor().selectionStart();
        const qsizetype textFrom = selectionInText().first;
        replaceSelectionInModel(m_clipboard);
        QTest::keyClick(&m_area, Qt::Key_V, Qt::ControlModifier);
        verifyPasted(from, textFrom, m_clipboard);
        recordEdit();
    }

    // A place that shows in the viewport, most often at a cut or a line break that shows, and
    // the point of the viewport to drop at it.
    QPoint visiblePoint()
    {
        const QRect shown = m_area.viewport()->rect();
        const int top = m_area.cursorForPosition(shown.topLeft()).position();
        const int bottom = m_area.cursorForPosition(shown.bottomRight()).position();
        int position = top + bounded(bottom - top + 1);
        if (chance(60)) {
            const QTextBlock block = m_area.document()->findBlock(position);
            position = chance(50) ? block.position() : block.position() + block.length() - 1;
            position = std::clamp(position + bounded(5) - 2, top, bottom);
        }
        QTextCursor there(m_area.document());
        there.setPosition(position);
        return m_area.cursorRect(there).center();
    }

    // A drop from another program, from another text area or from this one, as Qt delivers it:
    // the drag enters the viewport, moves and drops, and the text goes in where it falls. (A
    // drag that moves text within the area, which has Qt remove the selection first, needs a
    // drag run by the window system, which Qt's offscreen platform does not run.)
    void drop()
    {
        QString dropped;
        std::unique_ptr<QMimeData> data;
        const int source = bounded(3);
        if (source == 0) {
            data = otherProgramsText(dropped);
        } else {
            // What a drag out of an area carries: its selection.
            TestedArea other;
            other.showText(randomText(2, true));
            TestedArea &dragged = source == 1 ? other : m_area;
            const int end = dragged.document()->characterCount() - 1;
            QTextCursor selection = dragged.textCursor();
            selection.setPosition(source == 1 ? bounded(end + 1)
                                              : documentPosition(randomTextPosition()));
            selection.setPosition(std::clamp(selection.position() + bounded(81) - 40, 0, end),
                                  QTextCursor::KeepAnchor);
            dragged.setTextCursor(selection);
            data.reset(dragged.createMimeDataFromSelection());
            dropped = data->text();
        }
        const QPoint point = visiblePoint();
        const int at = m_area.cursorForPosition(point).position();
        log(QStringLiteral("drop %1 at %2").arg(described(dropped)).arg(at));
        const qsizetype textAt = inText(at);
        replaceInModel(textAt, textAt, dropped);
        QDragEnterEvent enter(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_area.viewport(), &enter);
        QDragMoveEvent move(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_area.viewport(), &move);
        QDropEvent drop(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_area.viewport(), &drop);
        if (!drop.isAccepted())
            fail(QStringLiteral("the drop is refused"));
        verifyPasted(at, textAt, dropped);
        recordEdit();
    }

    void undoOrRedo()
    {
        const bool isUndo = chance(65);
        log(QLatin1String(isUndo ? "undo" : "redo"));
        if (isUndo)
            m_area.undo();
        else
            m_area.redo();
        // Undo goes back over one or more edits (Qt joins letters typed one after another), to
        // a text the area had; redo forth.
        const QString text = m_area.text();
        qsizetype found = -1;
        if (isUndo) {
            for (qsizetype i = m_state; i >= 0 && found < 0; --i)
                found = m_history[i] == text ? i : -1;
        } else {
            for (qsizetype i = m_state; i < m_history.size() && found < 0; ++i)
                found = m_history[i] == text ? i : -1;
        }
        if (found < 0) {
            fail(QStringLiteral("%1 gives a text the area never had: %2")
                     .arg(isUndo ? "undo" : "redo", difference(m_history[m_state], text)));
            return;
        }
        m_state = static_cast<int>(found);
        m_model = m_history[m_state];
    }

    // An input method composes a text, shown at the cursor but not in the text, and commits
    // what it composed, line breaks among it now and then; the composition ends with the
    // operation. An event that changes what is composed, or commits, replaces the selection.
    void composeAndCommit()
    {
        QString composing;
        const int events = 1 + bounded(3);
        for (int i = 0; i < events; ++i) {
            QString commit;
            if (chance(60))
                commit = chance(40) ? randomText(2, false) : randomCharacter();
            const QString preedit
                = i + 1 < events ? randomText(1, false).left(4).remove(u'\t') : QString();
            log(QStringLiteral("input method commits %1, composes %2")
                    .arg(described(commit), described(preedit)));
            if (!commit.isEmpty() || preedit != composing)
                replaceSelectionInModel(commit);
            QInputMethodEvent event(preedit, {QInputMethodEvent::Attribute(
                                                 QInputMethodEvent::Cursor, preedit.size(), 1)});
            event.setCommitString(commit);
            QApplication::sendEvent(&m_area, &event);
            composing = preedit;
            recordEdit(); // each event is an edit of its own
        }
    }

    // Ctrl+Left or Ctrl+Right, with Shift now and then: the text stays, and within a line the
    // cursor stops where a plain editor holding the line stops it.
    void moveByWord()
    {
        const bool isForward = chance(50);
        const Qt::KeyboardModifiers modifiers
            = chance(30) ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
        const Qt::Key key = isForward ? Qt::Key_Right : Qt::Key_Left;
        log(QStringLiteral("press %1")
                .arg(QKeySequence(QKeyCombination(modifiers, key)).toString()));
        const QTextCursor cursor = m_area.textCursor();
        const qsizetype at = inText(cursor.position());
        const Line line = lineAround(cursor.position());
        const bool staysInLine = isForward ? at < line.to : at > line.from;
        std::optional<qsizetype> expected;
        if (!cursor.hasSelection() && staysInLine)
            expected = plainEditorMove(line, at, key, modifiers);
        QTest::keyClick(&m_area, key, modifiers);
        const qsizetype now = inText(m_area.textCursor().position());
        if (expected && now != *expected)
            fail(QStringLiteral("the word move stopped at %1, a plain editor at %2")
                     .arg(now)
                     .arg(*expected));
    }

    // Left or Right, with Shift now and then: within a line the cursor moves one character, as
    // in a plain editor holding the line, whether a cut lies there or not.
    void pressArrow()
    {
        const bool isForward = chance(50);
        const Qt::KeyboardModifiers modifiers = chance(40) ? Qt::ShiftModifier : Qt::NoModifier;
        const Qt::Key key = isForward ? Qt::Key_Right : Qt::Key_Left;
        log(QStringLiteral("press %1")
                .arg(QKeySequence(QKeyCombination(modifiers, key)).toString()));
        const QTextCursor cursor = m_area.textCursor();
        const qsizetype anchor = inText(cursor.anchor());
        const qsizetype at = inText(cursor.position());
        const Line line = lineAround(cursor.position());
        const bool staysInLine = isForward ? at < line.to : at > line.from;
        std::optional<qsizetype> expected;
        if ((!cursor.hasSelection() || modifiers) && staysInLine)
            expected = plainEditorMove(line, at, key, modifiers);
        QTest::keyClick(&m_area, key, modifiers);
        const QTextCursor moved = m_area.textCursor();
        if (expected && inText(moved.position()) != *expected)
            fail(QStringLiteral("the arrow moved to %1, a plain editor's to %2")
                     .arg(inText(moved.position()))
                     .arg(*expected));
        if (modifiers && inText(moved.anchor()) != anchor)
            fail(QStringLiteral("the selection's anchor moved from %1 to %2")
                     .arg(anchor)
                     .arg(inText(moved.anchor())));
    }

    void switchWrapping()
    {
        const bool wraps = m_area.lineWrapMode() == QPlainTextEdit::NoWrap;
        log(QLatin1String(wraps ? "wrap lines" : "stop wrapping lines"));
        m_area.setLineWrapMode(wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    }

    TestedArea m_area;
    QPlainTextEdit m_plainEditor; // a line as a plain editor holds it, for word moves and deletion
    QRandomGenerator m_random;
    QString m_model;
    QString m_clipboard;   // what a paste puts in
    QStringList m_history; // the texts that undo and redo come back to, from the text shown
    int m_state = 0;       // the current one of them
    bool m_mayHaveLoneHalves = false;
    bool m_isPlain = false;  // the texts of this session are of the letters of moves alone, as
                             // solutions are, which fill every row alike
    bool m_isEdited = false; // the operation changed the text
    QStringList m_log;       // the operations since the text was last shown
    std::optional<QString> m_failure;
};

const AreaTester::Operation AreaTester::operations[] = {
    {2, &AreaTester::showNewText},
    {14, &AreaTester::selectSomewhere},
    {14, &AreaTester::type},
    {4, &AreaTester::pressReturn},
    {10, &AreaTester::pressBackspaceOrDelete},
    {8, &AreaTester::deleteWord},
    {4, &AreaTester::moveByWord},
    {6, &AreaTester::pressArrow},
    {5, &AreaTester::copyOrCut},
    {3, &AreaTester::offerOtherProgramsText},
    {8, &AreaTester::paste},
    {8, &AreaTester::drop},
    {7, &AreaTester::undoOrRedo},
    {5, &AreaTester::composeAndCommit},
    {1, &AreaTester::switchWrapping},
};

void AreaTester::randomOperation()
{
    int total = 0;
    for (const Operation &operation : operations)
        total += operation.weight;
    int pick = bounded(total);
    for (const Operation &operation : operations) {
        pick -= operation.weight;
        if (pick < 0) {
            m_isEdited = false;
            (this->*operation.act)();
            verify();
            if (m_isEdited)
                verifyRows();
            return;
        }
    }
}

} // namespace

class LongTextAreaModelTest : public QObject
{
    Q_OBJECT

private slots:
    void randomOperationsKeepTheText();
};

void LongTextAreaModelTest::randomOperationsKeepTheText()
{
    const Run run = runFromEnvironment();
    qInfo("seed %llu, %lld operations", run.seed, run.operations);
    AreaTester tester(run.seed);
    const std::optional<QString> failure = tester.run(run.operations);
    if (failure) {
        const QString repeat = QStringLiteral("PUSHTALLY_AREA_SEED=%1 PUSHTALLY_AREA_OPERATIONS=%2")
                                   .arg(run.seed)
                                   .arg(run.operations);
        QFAIL(qPrintable(*failure + QStringLiteral("\nTo repeat: ") + repeat));
    }
}

QTEST_MAIN(LongTextAreaModelTest)
#include "long_text_area_model_test.moc"
