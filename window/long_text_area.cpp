#include "window/long_text_area.h"

#include "window/x11_selection.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// The property of a separator's character format that holds what it stands for; a separator
// without it is an LF, as one that a typed Return makes.
constexpr int lineBreakProperty = QTextFormat::UserProperty + 0x1B;

QTextCharFormat separatorFormat(LineBreak lineBreak)
{
    QTextCharFormat format;
    if (lineBreak != LineBreak::Lf)
        format.setProperty(lineBreakProperty, static_cast<int>(lineBreak));
    return format;
}

// What stands before a block: the separator that ends the block before it carries it, and a
// block's character format is that of the separator before it.
LineBreak breakBefore(const QTextBlock &block)
{
    const QVariant value = block.charFormat().property(lineBreakProperty);
    return value.isValid() ? static_cast<LineBreak>(value.toInt()) : LineBreak::Lf;
}

bool isCut(const QTextBlock &block)
{
    return block.isValid() && block.blockNumber() > 0 && breakBefore(block) == LineBreak::None;
}

// The end of the whole line that a block is part of: a cut is not a line's end.
int endOfLine(QTextBlock block)
{
    while (isCut(block.next()))
        block = block.next();
    return block.position() + block.length() - 1;
}

bool holdsLineBreak(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == u'\uFDD0'
               || c == u'\uFDD1';
    });
}

// A copy or a drag out of a text area: its text is the area's text exactly, even where the
// selection ended between the two halves of a surrogate pair, which no UTF-8 can carry.
class AreaCopy : public QMimeData
{
};

const QString utf8Text = QStringLiteral("text/plain;charset=utf-8");
const QString utf8String = QStringLiteral("UTF8_STRING");
const QString plainText = QStringLiteral("text/plain");

// The bytes of another program's text, for every target it may be offered as. Qt lists a text
// offered on X11 only as UTF8_STRING as plain text, which it decodes before handing it over, so
// those bytes are asked of the owner of the clipboard, the selection or the drag that the text
// comes from.
std::optional<QByteArray> offeredBytes(const QMimeData *source, bool isOtherProgramsDrop)
{
    for (const QString &format : {utf8Text, utf8String}) {
        if (source->hasFormat(format))
            return source->data(format);
    }
    if (!source->hasFormat(plainText))
        return std::nullopt;
    std::optional<QByteArray> bytes;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (isOtherProgramsDrop)
        bytes = otherProgramsUtf8String(XSelection::DragAndDrop);
    else if (source == clipboard->mimeData(QClipboard::Clipboard))
        bytes = otherProgramsUtf8String(XSelection::Clipboard);
    else if (source == clipboard->mimeData(QClipboard::Selection))
        bytes = otherProgramsUtf8String(XSelection::Primary);
    return bytes ? bytes : source->data(plainText);
}

// What a paste or a drop puts in: another program's bytes, decoded as the command-line checker
// decodes a file, so that both judge one text.
QString pastedText(const QMimeData *source, bool isOtherProgramsDrop)
{
    if (dynamic_cast<const AreaCopy *>(source))
        return source->text();
    if (const std::optional<QByteArray> bytes = offeredBytes(source, isOtherProgramsDrop))
        return userText(
            std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
    return source->text();
}

// How the editor classes the characters of a line when it moves or deletes by words.
enum class WordClass { Space, Punctuation, Letter };

// The class of each ASCII character, looked up: a word move may go over millions of them.
constexpr std::array<WordClass, 128> asciiWordClasses = [] {
    std::array<WordClass, 128> classes{};
    for (char16_t u = 0; u < classes.size(); ++u) {
        const bool isSpace = u == u' ' || (u >= u'\t' && u <= u'\r');
        const bool isPunctuation = (u >= u'!' && u <= u'/') || (u >= u':' && u <= u'@')
                                   || (u >= u'[' && u <= u'`' && u != u'_')
                                   || (u >= u'{' && u <= u'~');
        classes[u] = isSpace         ? WordClass::Space
                     : isPunctuation ? WordClass::Punctuation
                                     : WordClass::Letter;
    }
    return classes;
}();

inline WordClass wordClass(QChar c)
{
    const char16_t u = c.unicode();
    if (u < asciiWordClasses.size())
        return asciiWordClasses[u];
    return c.isSpace() ? WordClass::Space : WordClass::Letter;
}

// Walks the characters of one line of the document from a position, forwards or backwards,
// going on across cuts as if they were not there. It reads the text of each block it comes to,
// and counts the characters that it read into `read`.
class LineWalk
{
public:
    LineWalk(const QTextDocument *document, int position, bool isForward, qsizetype &read)
        : m_block(document->findBlock(position))
        , m_text(m_block.text())
        , m_at(position - m_block.position())
        , m_isForward(isForward)
        , m_read(read)
    {
        m_read += m_text.size();
    }

    // The character the walk comes to next; none at the edge of the line.
    std::optional<QChar> next()
    {
        while (m_isForward ? m_at == m_text.size() : m_at == 0) {
            const QTextBlock beyond = m_isForward ? m_block.next() : m_block.previous();
            if (!isCut(m_isForward ? beyond : m_block))
                return std::nullopt;
            m_block = beyond;
            m_text = m_block.text();
            m_read += m_text.size();
            m_at = m_isForward ? 0 : m_text.size();
        }
        return m_text[m_isForward ? m_at : m_at - 1];
    }
    // Goes over the characters of one class that come next, a block at a time: a word may be
    // the whole of a line of megabytes.
    void skip(WordClass kind)
    {
        while (next()) {
            const QChar *characters = m_text.constData();
            if (m_isForward) {
                while (m_at < m_text.size() && wordClass(characters[m_at]) == kind)
                    ++m_at;
                if (m_at < m_text.size())
                    return;
            } else {
                while (m_at > 0 && wordClass(characters[m_at - 1]) == kind)
                    --m_at;
                if (m_at > 0)
                    return;
            }
        }
    }
    int position() const { return m_block.position() + static_cast<int>(m_at); }

private:
    QTextBlock m_block;
    QString m_text;
    qsizetype m_at; // in m_text
    bool m_isForward;
    qsizetype &m_read;
};

// Whether two places of the document are the two edges of one cut, one place in the text.
bool areEdgesOfACut(const QTextDocument *document, int one, int other)
{
    const int later = std::max(one, other);
    const QTextBlock block = document->findBlock(later);
    return std::abs(one - other) == 1 && block.position() == later && isCut(block);
}

} // namespace

LongTextArea::LongTextArea(QWidget *parent)
    : QPlainTextEdit(parent)
{
    watchDrops();
    // An edit of the area's own knows the text it makes; the change heard of here may be more
    // than that edit, though, when it was made inside a larger one, such as a drag that moves
    // text within the area: then the change is heard of as the larger edit ends.
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        m_isTextKnown = m_textAfterEdit != nullptr;
        m_text = m_isTextKnown ? *m_textAfterEdit : QString();
    });
}

QString LongTextArea::text() const
{
    if (!m_isTextKnown) {
        m_text = textBetween(0, document()->characterCount() - 1);
        m_isTextKnown = true;
    }
    return m_text;
}

QString LongTextArea::textBetween(int from, int to) const
{
    const QTextDocument *text = document();
    QString raw;
    if (from == 0 && to == text->characterCount() - 1) {
        raw = text->toRawText();
    } else {
        QTextCursor cursor(const_cast<QTextDocument *>(text));
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        raw = cursor.selectedText();
    }
    // Finding a block's position is a search of its own, so the walk ends at the last block
    // rather than at a position.
    QTextBlock block = text->findBlock(from);
    const QTextBlock last = text->findBlock(to);
    QList<LineBreak> breaks;
    breaks.reserve(last.blockNumber() - block.blockNumber());
    while (block != last && block.isValid()) {
        block = block.next();
        breaks.append(breakBefore(block));
    }
    return joinBlocks(raw, breaks);
}

qsizetype LongTextArea::textPosition(int position) const
{
    const QTextBlock last = document()->findBlock(position);
    qsizetype inText = position;
    for (QTextBlock block = document()->firstBlock(); block != last && block.isValid();) {
        block = block.next();
        inText += lineBreakText(breakBefore(block)).size() - 1;
    }
    return inText;
}

void LongTextArea::showText(const QString &text, qsizetype inSight)
{
    QTextDocument *document = this->document();
    // As the editor sets its plain text: nothing to undo, and one change that whoever hears of
    // it reads whole.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    document->clear(); // as the editor does, rather than deleting, so that its memory is freed
    const QList<TextPiece> pieces = insertText(cursor, text, cutLength(text));
    {
        const QScopedValueRollback<const QString *> made(m_textAfterEdit, &text);
        cursor.endEditBlock();
    }
    document->setUndoRedoEnabled(true);

    cursor.setPosition(inSight < 0 ? 0 : static_cast<int>(documentPosition(pieces, inSight)));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void LongTextArea::pasteText(const QString &text)
{
    QTextCursor cursor = textCursor();
    replaceSelection(cursor, text);
    setTextCursor(cursor);
}

void LongTextArea::replaceSelection(QTextCursor &cursor, const QString &text)
{
    // A paste over the whole text, the usual one, or at its end finds its place in the text at
    // no cost. Inside a drop, the text known is the one before Qt's edit began.
    std::optional<QString> after;
    if (m_isTextKnown && !m_isDropping) {
        const int end = document()->characterCount() - 1;
        const auto inText = [&](int position) {
            return position == end ? m_text.size() : textPosition(position);
        };
        const qsizetype from = inText(cursor.selectionStart());
        const qsizetype to = inText(cursor.selectionEnd());
        after = from == 0 && to == m_text.size() ? text
                                                 : m_text.first(from) + text + m_text.sliced(to);
    }
    cursor.beginEditBlock();
    const int start = cursor.selectionStart();
    insertText(cursor, text, cutLength(text));
    keepRowsWhole(document()->findBlock(start));
    keepRowsWhole(cursor.block());
    {
        // Whoever hears of the change, as the edit ends, may read the text.
        const QScopedValueRollback<const QString *> made(m_textAfterEdit,
                                                         after ? &*after : nullptr);
        cursor.endEditBlock();
    }
}

// The editor ends a block at the very characters that are line breaks here, so a run of lines
// with the same line break between them goes in as the text has it, in one call, the
// separators taking the format the call gives: a call for each line would cost a good part of a
// second more for a level of many short lines. The characters of the text take that format too,
// which nothing reads. A cut, which has no character in the text, is a separator of the area's
// own, put in once the lines are in: the document's memory then grows once for a text that is
// one run, rather than a step at each piece, and a text that is one run goes in without a copy.
QList<TextPiece> LongTextArea::insertText(QTextCursor &cursor, const QString &text,
                                          qsizetype cutLength) const
{
    cursor.removeSelectedText();
    const int start = cursor.position();
    const QList<TextPiece> pieces = cutIntoBlocks(text, cutLength, cursor.positionInBlock());
    qsizetype runStart = 0;
    LineBreak runBreak = LineBreak::None; // the line break within the run; None before the first
    const auto insertRun = [&](qsizetype end) {
        const QTextCharFormat format
            = separatorFormat(runBreak == LineBreak::None ? LineBreak::Lf : runBreak);
        if (runStart == 0 && end == text.size())
            cursor.insertText(text, format);
        else if (end > runStart)
            cursor.insertText(text.sliced(runStart, end - runStart), format);
        runStart = end;
    };
    bool isCut = false;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const LineBreak before = pieces[i].before;
        if (before == LineBreak::None) {
            isCut = true;
            continue;
        }
        if (runBreak != LineBreak::None && runBreak != before)
            insertRun(pieces[i].from - lineBreakText(before).size());
        runBreak = before;
    }
    insertRun(text.size());

    int position = start; // where the piece starts in the document
    for (qsizetype i = 0; isCut && i < pieces.size(); ++i) {
        if (i > 0) {
            if (pieces[i].before == LineBreak::None) {
                cursor.setPosition(position);
                cursor.insertBlock(cursor.blockFormat(), separatorFormat(LineBreak::None));
            }
            ++position;
        }
        position += static_cast<int>(pieces[i].length);
    }
    if (isCut)
        cursor.setPosition(position);

    // The first and the last block also hold what stood before and after the text, which the
    // pieces of the text did not count: the first may have been longer than a piece already,
    // and the last holds the rest of the block the text went into.
    const QTextCursor end = cursor; // moves along with the cuts before it
    cutLongBlock(cursor, document()->findBlock(end.position()));
    cutLongBlock(cursor, document()->findBlock(start));
    cursor.setPosition(end.position());
    return pieces;
}

// A block longer than a piece is cut as a long line of a paste is, from its start.
void LongTextArea::cutLongBlock(QTextCursor &cursor, const QTextBlock &block) const
{
    if (block.length() - 1 <= pieceLength)
        return;
    const QString text = block.text();
    const int blockStart = block.position();
    const QList<TextPiece> pieces = cutIntoBlocks(text, cutLength(text));
    // From the last cut to the first, so that the places of those still to make stay as they are.
    for (qsizetype i = pieces.size() - 1; i > 0; --i) {
        cursor.setPosition(blockStart + static_cast<int>(pieces[i].from));
        cursor.insertBlock(cursor.blockFormat(), separatorFormat(LineBreak::None));
    }
}

// In an area that wraps lines at its width, a piece as long as a whole number of rows ends at
// the end of a row, so that the pieces of a line show as one wrapped line, without a short row
// at each cut. The rows are measured on the text's own characters, which in a fixed-pitch font
// are all as wide.
qsizetype LongTextArea::cutLength(QStringView text) const
{
    const qsizetype longLine = longLineStart(text, pieceLength);
    return longLine < 0 ? pieceLength : rowsCutLength(text.sliced(longLine, pieceLength));
}

// The length of a piece of whole rows, measured on a line's first characters.
qsizetype LongTextArea::rowsCutLength(QStringView line) const
{
    // The editor lays a wrapping document out to the width of its viewport, which is known
    // once the area is on screen.
    const qreal width = viewport()->width() - 2 * document()->documentMargin();
    if (!isWrappingOnScreen() || width <= 0)
        return pieceLength;
    QTextLayout rows(line.toString(), document()->defaultFont());
    rows.setTextOption(document()->defaultTextOption());
    rows.beginLayout();
    QTextLine row = rows.createLine();
    row.setLineWidth(width);
    rows.endLayout();
    const qsizetype columns = row.textLength();
    return columns > 0 && columns <= pieceLength ? pieceLength / columns * columns : pieceLength;
}

bool LongTextArea::isWrappingOnScreen() const
{
    return lineWrapMode() == WidgetWidth && isVisible();
}

// After an edit, the pieces of the line that holds `block` are each a whole number of rows again
// but the last: an edit of a piece moves every cut after it. The line is cut again from the first
// piece whose end is off the cuts that a paste of the whole line makes, a cut every cut length
// from the line's start, moved past a pair of surrogates that it would part.
void LongTextArea::keepRowsWhole(QTextBlock block)
{
    if (!isWrappingOnScreen())
        return;
    while (isCut(block))
        block = block.previous();
    if (!isCut(block.next()))
        return;
    QString sample = block.text();
    for (QTextBlock next = block.next(); isCut(next) && sample.size() < pieceLength;
         next = next.next()) {
        sample += next.text();
    }
    const qsizetype length
        = rowsCutLength(QStringView(sample).first(std::min<qsizetype>(sample.size(), pieceLength)));

    qsizetype offset = 0; // the line's characters before the block
    for (; isCut(block.next()); block = block.next()) {
        const qsizetype end = offset + block.length() - 1;
        const qsizetype cut = (offset / length + 1) * length;
        const bool isPastAPair
            = end == cut + 1
              && document()->characterAt(block.position() + block.length() - 2).isLowSurrogate();
        if (end != cut && !isPastAPair)
            break;
        offset = end;
    }
    if (!isCut(block.next()))
        return;

    QTextCursor cursor(document());
    const int from = block.position();
    QList<int> separators;
    for (QTextBlock next = block.next(); isCut(next); next = next.next())
        separators.append(next.position() - 1);
    // From the last to the first, so that the places of those still to remove stay as they are.
    for (auto separator = separators.crbegin(); separator != separators.crend(); ++separator) {
        cursor.setPosition(*separator);
        cursor.deleteChar();
    }
    const QString text = document()->findBlock(from).text();
    const QList<TextPiece> pieces = cutIntoBlocks(text, length, offset % length);
    for (qsizetype i = pieces.size() - 1; i > 0; --i) {
        cursor.setPosition(from + static_cast<int>(pieces[i].from));
        cursor.insertBlock(cursor.blockFormat(), separatorFormat(LineBreak::None));
    }
}

// The same after an edit that Qt made, as one step to undo with it.
void LongTextArea::keepRowsWholeAfterEdit()
{
    QTextCursor cursor = textCursor();
    cursor.joinPreviousEditBlock();
    keepRowsWhole(cursor.block());
    cursor.endEditBlock();
}

QMimeData *LongTextArea::createMimeDataFromSelection() const
{
    auto *data = new AreaCopy;
    const QTextCursor cursor = textCursor();
    const bool isWhole
        = cursor.selectionStart() == 0 && cursor.selectionEnd() == document()->characterCount() - 1;
    data->setText(isWhole ? text() : textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

bool LongTextArea::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText() || source->hasFormat(utf8Text) || source->hasFormat(utf8String);
}

// Qt pastes at the editor's own cursor, which moves along with the text put in at its place, and
// drops with that cursor at the drop's place, inside an edit of its own. So the cursor is left
// where the text took it: moving it, or asking where it shows, before Qt's edit has ended would
// have the layout look at blocks that it does not know of yet.
void LongTextArea::insertFromMimeData(const QMimeData *source)
{
    if (!canInsertFromMimeData(source))
        return;
    QTextCursor cursor = textCursor();
    replaceSelection(cursor, pastedText(source, m_isOtherProgramsDrop));
    if (!m_isDropping)
        ensureCursorVisible();
}

void LongTextArea::dropEvent(QDropEvent *event)
{
    const int revision = document()->revision();
    {
        const QScopedValueRollback<bool> dropping(m_isDropping, true);
        // A drag of this program's has no other program to ask for its bytes.
        const QScopedValueRollback<bool> fromOtherProgram(m_isOtherProgramsDrop,
                                                          event->source() == nullptr);
        QPlainTextEdit::dropEvent(event);
    }
    // A drag within the area also took the text away where it was, in Qt's edit.
    if (document()->revision() != revision)
        keepRowsWholeAfterEdit();
}

void LongTextArea::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Undo and redo bring back the cuts as they were, with the text.
    const bool isEdit = !event->matches(QKeySequence::Undo) && !event->matches(QKeySequence::Redo);
    const int revision = document()->revision();
    editByKey(event);
    if (isEdit && document()->revision() != revision)
        keepRowsWholeAfterEdit();
}

void LongTextArea::editByKey(QKeyEvent *event)
{
    // The editor's own Return would give the new separator the format at the cursor, which
    // may stand for another line break or for a cut; its Shift+Return would type a CR.
    if (event->matches(QKeySequence::InsertParagraphSeparator)
        || event->matches(QKeySequence::InsertLineSeparator)) {
        QTextCursor cursor = textCursor();
        cursor.insertBlock(QTextBlockFormat(), separatorFormat(LineBreak::Lf));
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    const bool isCommand = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!isCommand && holdsLineBreak(event->text())) {
        pasteText(event->text());
        ensureCursorVisible();
        return;
    }
    if (moveToLineEdge(event) || moveByWord(event) || deleteWord(event) || deleteToLineEnd(event))
        return;
    stepOverCut(event);
    QPlainTextEdit::keyPressEvent(event);
}

// Backspace and Delete next to a cut act on the character beyond it, as if it were not there,
// and Left and Right, with Shift or without, move over it: the cursor goes beyond the cut, and
// the editor acts on the key. (Left or Right without Shift ends a selection at its edge.)
void LongTextArea::stepOverCut(const QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    const bool isPlain = !(event->modifiers() & ~Qt::ShiftModifier);
    const bool selects = event->matches(QKeySequence::SelectPreviousChar)
                         || event->matches(QKeySequence::SelectNextChar);
    const bool isBackward = event->matches(QKeySequence::SelectPreviousChar)
                            || (!cursor.hasSelection()
                                && ((event->key() == Qt::Key_Backspace && isPlain)
                                    || event->matches(QKeySequence::MoveToPreviousChar)));
    const bool isForward = event->matches(QKeySequence::SelectNextChar)
                           || (!cursor.hasSelection()
                               && (event->matches(QKeySequence::Delete)
                                   || event->matches(QKeySequence::MoveToNextChar)));
    const QTextCursor::MoveMode mode = selects ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    if (isBackward) {
        while (cursor.atBlockStart() && isCut(cursor.block()))
            cursor.movePosition(QTextCursor::PreviousCharacter, mode);
    } else if (isForward) {
        while (cursor.atBlockEnd() && isCut(cursor.block().next()))
            cursor.movePosition(QTextCursor::NextCharacter, mode);
    }
    setTextCursor(cursor);
}

// Home and End in an area that shows each piece of a long line on a row of its own go to the
// start and the end of the whole line.
bool LongTextArea::moveToLineEdge(const QKeyEvent *event)
{
    if (lineWrapMode() != NoWrap)
        return false;
    const bool toEnd = event->matches(QKeySequence::MoveToEndOfLine)
                       || event->matches(QKeySequence::SelectEndOfLine);
    const bool toStart = event->matches(QKeySequence::MoveToStartOfLine)
                         || event->matches(QKeySequence::SelectStartOfLine);
    if (!toEnd && !toStart)
        return false;
    const bool selects = event->matches(QKeySequence::SelectEndOfLine)
                         || event->matches(QKeySequence::SelectStartOfLine);
    QTextCursor cursor = textCursor();
    QTextBlock block = cursor.block();
    int position = 0;
    if (toEnd) {
        position = endOfLine(block);
    } else {
        while (isCut(block))
            block = block.previous();
        position = block.position();
    }
    cursor.setPosition(position, selects ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

// Ctrl+K removes from the cursor's anchor to the end of the whole line, as a plain editor holding
// the line does: at the end of a piece it would stop at the cut, one character before it it would
// take that character alone. At the end of the line it removes nothing, as the editor's own.
bool LongTextArea::deleteToLineEnd(const QKeyEvent *event)
{
    if (!event->matches(QKeySequence::DeleteEndOfLine))
        return false;
    QTextCursor cursor = textCursor();
    cursor.setPosition(endOfLine(cursor.block()), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

// Ctrl+Left and Ctrl+Right, with Shift selecting, go from word to word of the whole line, as a
// plain editor holding the line goes: the editor's own move stops at a cut as at the end of a
// line. The place is found by a walk over the characters between, and the cursor set there once:
// the editor's move lays out the piece that it starts from, so going on from cut to cut laid out
// every piece of a long word, seconds for a line of 10 MB.
bool LongTextArea::moveByWord(const QKeyEvent *event)
{
    const bool selects = event->matches(QKeySequence::SelectNextWord)
                         || event->matches(QKeySequence::SelectPreviousWord);
    const bool toNext = event->matches(QKeySequence::MoveToNextWord)
                        || event->matches(QKeySequence::SelectNextWord);
    if (!selects && !toNext && !event->matches(QKeySequence::MoveToPreviousWord))
        return false;
    QTextCursor cursor = textCursor();
    // As in the editor, Right goes back in a piece that reads from right to left.
    const bool isForward = toNext != (cursor.block().textDirection() == Qt::RightToLeft);
    int position = wordEdge(cursor.position(), isForward);
    // At a cut, the cursor shows where the editor shows it at the end of a wrapped row: at the
    // start of the next.
    if (areEdgesOfACut(document(), position, position + 1))
        ++position;
    cursor.setPosition(position, selects ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

// Word deletion acts on the whole line, as in a plain editor holding it: what it removes goes on
// across a cut. As the editor does, Ctrl+Backspace removes the spaces before the cursor and then
// the run of letters, or of punctuation, before them, and Ctrl+Delete the run after the cursor
// and then the spaces after it; at the edge of a line they remove its line break, as Backspace
// and Delete do. A selection is removed as it is.
bool LongTextArea::deleteWord(const QKeyEvent *event)
{
    const bool isForward = event->matches(QKeySequence::DeleteEndOfWord);
    if (!isForward && !event->matches(QKeySequence::DeleteStartOfWord))
        return false;
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        cursor.setPosition(wordEdge(cursor.position(), isForward), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

// Where a word move or a word deletion from a position ends: a run of letters or of punctuation
// and the spaces on one side of it, as the editor classes them, or the line break at the edge of a
// line.
int LongTextArea::wordEdge(int position, bool isForward) const
{
    LineWalk walk(document(), position, isForward, m_charactersWalked);
    const std::optional<QChar> first = walk.next();
    if (!first) {
        const int beyond = walk.position() + (isForward ? 1 : -1);
        return std::clamp(beyond, 0, document()->characterCount() - 1);
    }
    if (isForward) {
        if (wordClass(*first) != WordClass::Space)
            walk.skip(wordClass(*first));
        walk.skip(WordClass::Space);
    } else {
        walk.skip(WordClass::Space);
        if (const std::optional<QChar> last = walk.next())
            walk.skip(wordClass(*last));
    }
    return walk.position();
}

// An input method's text that holds a line break goes in as a paste does, in place of what the
// editor would replace with it; the editor would make a separator of its own of each line break
// (two of a CR LF). The composition in progress ends where it was and goes on at the cursor,
// shown by the editor as it shows any.
void LongTextArea::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly() || !holdsLineBreak(event->commitString())) {
        const int revision = document()->revision();
        QPlainTextEdit::inputMethodEvent(event);
        // While a composition shows, the rows are left as they are, the composition among them.
        if (event->preeditString().isEmpty() && document()->revision() != revision)
            keepRowsWholeAfterEdit();
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.block().layout()->setPreeditArea(-1, QString());
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // As the editor does, the text goes in place of the range that the event gives around the
    // cursor, which stays where it is but where the text goes in at it.
    QTextCursor replaced = cursor;
    const int end = document()->characterCount() - 1;
    replaced.setPosition(std::clamp(cursor.position() + event->replacementStart(), 0, end));
    replaced.setPosition(std::clamp(replaced.position() + event->replacementLength(), 0, end),
                         QTextCursor::KeepAnchor);
    const int start = replaced.selectionStart();
    insertText(replaced, event->commitString(), cutLength(event->commitString()));
    keepRowsWhole(document()->findBlock(start));
    keepRowsWhole(replaced.block());
    cursor.endEditBlock();
    setTextCursor(cursor);
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&composing);
    ensureCursorVisible();
    event->accept();
}
