#include "window/long_text_area.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <optional>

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

bool holdsLineBreak(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == u'\uFDD0'
               || c == u'\uFDD1';
    });
}

} // namespace

LongTextArea::LongTextArea(QWidget *parent)
    : QPlainTextEdit(parent)
{}

QString LongTextArea::text() const
{
    return textBetween(0, document()->characterCount() - 1);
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
    QList<LineBreak> breaks;
    for (QTextBlock block = text->findBlock(from).next(); block.isValid() && block.position() <= to;
         block = block.next()) {
        breaks.append(breakBefore(block));
    }
    return joinBlocks(raw, breaks);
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
    cursor.endEditBlock();
    document->setUndoRedoEnabled(true);

    cursor.setPosition(inSight < 0 ? 0 : static_cast<int>(documentPosition(pieces, inSight)));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void LongTextArea::pasteText(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    insertText(cursor, text, cutLength(text));
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// Runs of blocks with the same line break before them go in with one call, the separators
// taking the format the call gives: ten thousand calls of a line each cost a good part of a
// second more. The characters of the text take that format too, which nothing reads.
QList<TextPiece> LongTextArea::insertText(QTextCursor &cursor, QStringView text,
                                          qsizetype cutLength) const
{
    cursor.removeSelectedText();
    const QList<TextPiece> pieces = cutIntoBlocks(text, cutLength, cursor.positionInBlock());
    QString run;
    run.reserve(text.size() + pieces.size());
    std::optional<LineBreak> runBreak;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const TextPiece &piece = pieces[i];
        if (i > 0) {
            if (runBreak && *runBreak != piece.before) {
                cursor.insertText(run, separatorFormat(*runBreak));
                run.clear();
            }
            runBreak = piece.before;
            run.append(u'\n');
        }
        run.append(text.sliced(piece.from, piece.length));
    }
    cursor.insertText(run, separatorFormat(runBreak.value_or(LineBreak::Lf)));
    return pieces;
}

// In an area that wraps lines at its width, a piece as long as a whole number of rows ends at
// the end of a row, so that the pieces of a line show as one wrapped line, without a short row
// at each cut. The rows are measured on the text's own characters, which in a fixed-pitch font
// are all as wide.
qsizetype LongTextArea::cutLength(QStringView text) const
{
    if (lineWrapMode() != WidgetWidth)
        return pieceLength;
    // The editor lays a wrapping document out to the width of its viewport, which is known
    // once the area is on screen.
    const qreal width = viewport()->width() - 2 * document()->documentMargin();
    if (!isVisible() || width <= 0)
        return pieceLength;
    const qsizetype longLine = longLineStart(text, pieceLength);
    if (longLine < 0)
        return pieceLength;
    QTextLayout rows(text.sliced(longLine, pieceLength).toString(), document()->defaultFont());
    rows.setTextOption(document()->defaultTextOption());
    rows.beginLayout();
    QTextLine row = rows.createLine();
    row.setLineWidth(width);
    rows.endLayout();
    const qsizetype columns = row.textLength();
    return columns > 0 ? std::max(columns, pieceLength / columns * columns) : pieceLength;
}

QMimeData *LongTextArea::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    const QTextCursor cursor = textCursor();
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void LongTextArea::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    pasteText(source->text());
    ensureCursorVisible();
}

void LongTextArea::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The editor's own Return would give the new separator the format at the cursor, which
    // may stand for another line break or for a cut.
    if (event->matches(QKeySequence::InsertParagraphSeparator)) {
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
    if (moveToLineEdge(event))
        return;
    stepOverCut(event);
    QPlainTextEdit::keyPressEvent(event);
}

// Backspace and Delete next to a cut act on the character beyond it, as if it were not there:
// the cursor goes beyond it, and the editor acts on the key.
void LongTextArea::stepOverCut(const QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return;
    const bool plain = !(event->modifiers() & ~Qt::ShiftModifier);
    if (event->key() == Qt::Key_Backspace && plain) {
        while (cursor.atBlockStart() && isCut(cursor.block()))
            cursor.movePosition(QTextCursor::PreviousCharacter);
    } else if (event->matches(QKeySequence::Delete)) {
        while (cursor.atBlockEnd() && isCut(cursor.block().next()))
            cursor.movePosition(QTextCursor::NextCharacter);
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
    int position = block.position();
    if (toEnd) {
        while (isCut(block.next()))
            block = block.next();
        position = block.position() + block.length() - 1;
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

// An input method that commits a line break would have the editor make the separator.
void LongTextArea::inputMethodEvent(QInputMethodEvent *event)
{
    if (!isReadOnly() && event->preeditString().isEmpty() && event->replacementLength() == 0
        && holdsLineBreak(event->commitString())) {
        pasteText(event->commitString());
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}
