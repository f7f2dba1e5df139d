#include "long_text_area.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>
#include <utility>

namespace {

constexpr QChar pieceMark(0x200B); // ZERO WIDTH SPACE: takes no room on screen

// The separators the document reads as the end of a line.
bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

// A text as the document is to hold it.
struct Pieces
{
    QString text;
    bool isCut = false;      // marks were put in
    qsizetype position = -1; // the caller's position, moved along with the text
};

// Writes every line break as LF, as the document keeps it, and cuts every line after each
// `length` characters when more follow, with a mark and a line break. A pair of UTF-16
// surrogates is never cut apart.
Pieces inPieces(QStringView text, qsizetype length, qsizetype position)
{
    Pieces pieces;
    pieces.text.reserve(text.size() + text.size() / length * 2);
    // Copies text[from, to), moving the caller's position along when it falls inside.
    const auto copy = [&](qsizetype from, qsizetype to) {
        if (position >= from && position <= to && pieces.position < 0)
            pieces.position = pieces.text.size() + (position - from);
        pieces.text.append(text.sliced(from, to - from));
    };
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text[end]))
            ++end;
        qsizetype at = start;
        while (end - at > length) {
            qsizetype cut = at + length;
            if (text[cut].isLowSurrogate())
                ++cut;
            if (cut >= end)
                break;
            copy(at, cut);
            pieces.text.append(pieceMark);
            pieces.text.append(u'\n');
            pieces.isCut = true;
            at = cut;
        }
        copy(at, end);
        if (end == text.size())
            break;
        start = end + 1;
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n')
            ++start; // CR LF is one line break
        if (position > end && position < start && pieces.position < 0)
            pieces.position = pieces.text.size(); // between the CR and the LF
        pieces.text.append(u'\n');
    }
    return pieces;
}

} // namespace

LongTextArea::LongTextArea(QWidget *parent)
    : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &LongTextArea::stepOverMark);
}

QString LongTextArea::text() const
{
    // The raw text: the plain text would give a no-break space as a space, and a line
    // separator as a line break.
    return fromDocument(document()->toRawText());
}

QString LongTextArea::fromDocument(QString raw) const
{
    raw.replace(QChar::ParagraphSeparator, u'\n');
    if (m_holdsPieces) {
        // A mark whose line break the user deleted stands alone.
        const QChar markAndBreak[] = {pieceMark, u'\n'};
        raw.remove(QString(markAndBreak, 2));
        raw.remove(pieceMark);
    }
    return raw;
}

void LongTextArea::showText(const QString &text, qsizetype inSight)
{
    const bool mayCut = !text.contains(pieceMark);
    const Pieces pieces
        = inPieces(text, mayCut ? pieceLength : std::numeric_limits<qsizetype>::max(), inSight);
    // Set first: whoever hears of the change reads the text at once.
    m_holdsPieces = pieces.isCut;
    setPlainText(pieces.text);
    if (pieces.position < 0)
        return;
    QTextCursor cursor = textCursor();
    cursor.setPosition(static_cast<int>(pieces.position));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void LongTextArea::pasteText(const QString &text)
{
    const bool mayCut = prepareInsertion(text);
    const Pieces pieces
        = inPieces(text, mayCut ? pieceLength : std::numeric_limits<qsizetype>::max(), -1);
    m_holdsPieces = m_holdsPieces || pieces.isCut;
    textCursor().insertText(pieces.text);
}

bool LongTextArea::prepareInsertion(const QString &text)
{
    if (!text.contains(pieceMark))
        return m_holdsPieces || !document()->toRawText().contains(pieceMark);
    if (m_holdsPieces)
        dropPieces();
    return false;
}

// The text whole again, the cursor where it was: slow for a long line, but only a zero-width
// space of the user's own leads here.
void LongTextArea::dropPieces()
{
    const QString raw = document()->toRawText();
    const qsizetype position = textCursor().position();
    qsizetype exactPosition = position;
    for (qsizetype i = 0; i < position; ++i) {
        if (raw[i] != pieceMark)
            continue;
        --exactPosition;
        if (i + 1 < position && raw[i + 1] == QChar::ParagraphSeparator)
            --exactPosition;
    }
    // The text is the same: nobody is told of a change.
    const QSignalBlocker blocker(this);
    setPlainText(fromDocument(raw));
    m_holdsPieces = false;
    QTextCursor cursor = textCursor();
    cursor.setPosition(static_cast<int>(exactPosition));
    setTextCursor(cursor);
}

QMimeData *LongTextArea::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(fromDocument(textCursor().selectedText()));
    return data;
}

void LongTextArea::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    pasteText(source->text());
    ensureCursorVisible();
}

// Backspace and Delete next to a cut act on the letter beyond it, as if it were not there.
void LongTextArea::keyPressEvent(QKeyEvent *event)
{
    if (m_holdsPieces && event->text().contains(pieceMark))
        dropPieces();
    QTextCursor cursor = textCursor();
    if (m_holdsPieces && !cursor.hasSelection()) {
        const int position = cursor.position();
        const QTextDocument *text = document();
        if (event->key() == Qt::Key_Backspace) {
            if (text->characterAt(position - 1) == QChar::ParagraphSeparator
                && text->characterAt(position - 2) == pieceMark)
                cursor.setPosition(position - 2);
        } else if (event->matches(QKeySequence::Delete)) {
            if (text->characterAt(position) == pieceMark)
                cursor.setPosition(position + 2);
        }
        setTextCursor(cursor);
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Between a mark and its line break is no place in the text: the cursor goes on in the
// direction it came from.
void LongTextArea::stepOverMark()
{
    QTextCursor cursor = textCursor();
    const int position = cursor.position();
    const int previous = std::exchange(m_cursorPosition, position);
    if (!m_holdsPieces || document()->characterAt(position - 1) != pieceMark)
        return;
    const int beyond = position >= previous ? position + 1 : position - 1;
    cursor.setPosition(beyond,
                       cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
}

void LongTextArea::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_holdsPieces && event->commitString().contains(pieceMark))
        dropPieces();
    QPlainTextEdit::inputMethodEvent(event);
}
