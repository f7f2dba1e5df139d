#pragma once

#include <QPlainTextEdit>

// A text area that stays quick with megabytes of text on one line, as solvers write solutions.
//
// The editor lays out a whole line to show any part of it, and laying out a line costs in
// proportion to its length: a line of ten million letters freezes the window for seconds at
// every change. So a line longer than `pieceLength` characters is held in pieces: each piece but
// the last ends in a zero-width space and a line break, which are not part of the text. Reading,
// copying and dragging drop them, so the text that goes in is the text that comes out.
//
// A text of the user's own that holds a zero-width space is never cut into pieces, so that the
// marks can be told from it.
class LongTextArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit LongTextArea(QWidget *parent = nullptr);

    // The text exactly as given or typed, but that line breaks read as LF.
    QString text() const;
    // Replaces the text, showing it from its top, or with the cursor at `inSight` (a position
    // in `text`) and that position scrolled into view.
    void showText(const QString &text, qsizetype inSight = -1);
    // Inserts a text at the cursor, over the selection, as a paste does: one step to undo.
    void pasteText(const QString &text);

    static constexpr qsizetype pieceLength = 4096;

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // Prepares for inserting a text: a text with a zero-width space of its own makes the area
    // give up its pieces. Whether the text may be cut into pieces.
    bool prepareInsertion(const QString &text);
    void dropPieces();
    // Text taken from the document as the user's: line breaks as LF, the marks dropped.
    QString fromDocument(QString raw) const;
    void stepOverMark();

    bool m_holdsPieces = false; // the document may hold marks, and holds no zero-width space else
    int m_cursorPosition = 0;   // where the cursor was, to tell which way it moves
};
