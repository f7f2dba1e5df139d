#pragma once

#include "window/area_text.h"

#include <QPlainTextEdit>

// A text area that gives back exactly the text that went in, every CR and LF as given, and
// stays quick with megabytes of text on one line, as solvers write solutions.
//
// The document holds the user's characters and nothing else. What stands between two blocks,
// a line break as the text had it or nothing where a long line was cut into pieces, is kept in
// the character format of the separator that ends the first of them: the separator carries it
// when text around it is deleted, and undo and redo bring it back with the separator. Copying,
// dragging and reading the text join the blocks with what their separators carry.
//
// The editor's own plain text would give every line break as LF and a no-break space as a
// space, and setting it would lose the line breaks: `text` and `showText` stand in their place.
//
// A paste, a drop and an input method's text that holds a line break go in as the text has
// them, each line break a separator that carries it, and a long line cut into pieces; where the
// text joins a block that it makes longer than a piece, that block is cut too, so no paste leaves
// a block longer than a piece. Typing, Return and deletions act on the blocks as the editor does,
// so a block a user types into may grow beyond a piece until something is pasted into it.
//
// Reading the text from the document takes a pass over every block, over a tenth of a second
// for a 10 MB level of short lines, and the window reads it at every change. So the area keeps the
// text it last read or put in: its own edits, which know what the text becomes, keep it up to
// date, and any other change to the document, undo and redo among them, has it read again.
class LongTextArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit LongTextArea(QWidget *parent = nullptr);

    // The text exactly as given, typed or pasted.
    QString text() const;
    // Replaces the text, showing it from its top, or with the cursor at `inSight` (a position
    // in `text`) and that position scrolled into view. Nothing to undo before it.
    void showText(const QString &text, qsizetype inSight = -1);
    // Inserts a text at the cursor, over the selection, as a paste does: one step to undo.
    void pasteText(const QString &text);
    // The position in `text` of a position in the document: a position at either side of a cut
    // is the same place in the text.
    qsizetype textPosition(int position) const;

    // The most characters of a line that one block holds, but when the user types into it.
    static constexpr qsizetype pieceLength = 4096;

protected:
    // The characters that word moves and word deletions have read of the document so far: a
    // count of their work, which grows with the distance they go, not with the text's length.
    qsizetype charactersWalked() const { return m_charactersWalked; }

    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    using QPlainTextEdit::appendPlainText;
    using QPlainTextEdit::insertPlainText;
    using QPlainTextEdit::setDocument;
    using QPlainTextEdit::setPlainText;
    using QPlainTextEdit::toPlainText;

    QString textBetween(int from, int to) const;
    // Puts a text in place of the cursor's selection as one step to undo, the cursor after it.
    void replaceSelection(QTextCursor &cursor, const QString &text);
    // Puts a text in place of the cursor's selection, in blocks: the blocks it made.
    QList<TextPiece> insertText(QTextCursor &cursor, const QString &text,
                                qsizetype cutLength) const;
    void cutLongBlock(QTextCursor &cursor, const QTextBlock &block) const;
    qsizetype cutLength(QStringView text) const;
    qsizetype rowsCutLength(QStringView line) const;
    bool isWrappingOnScreen() const;
    void keepRowsWhole(QTextBlock block);
    void keepRowsWholeAfterEdit();
    void editByKey(QKeyEvent *event);
    void stepOverCut(const QKeyEvent *event);
    bool moveToLineEdge(const QKeyEvent *event);
    bool moveByWord(const QKeyEvent *event);
    bool deleteWord(const QKeyEvent *event);
    bool deleteToLineEnd(const QKeyEvent *event);
    int wordEdge(int position, bool isForward) const;

    mutable QString m_text; // what `text` gives, while it is known
    mutable qsizetype m_charactersWalked = 0;
    mutable bool m_isTextKnown = true;
    // The text that an edit of the area's own makes, while the edit ends.
    const QString *m_textAfterEdit = nullptr;
    // While Qt drops text into the area, inside an edit of its own that the layout learns of
    // only as it ends.
    bool m_isDropping = false;
    // While the text dropped comes from another program's drag.
    bool m_isOtherProgramsDrop = false;
};
