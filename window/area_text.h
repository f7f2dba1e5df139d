#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <string_view>

// A text area's text as the blocks of its document, and back.
//
// The editor lays out a whole block to show any part of it, at a cost in proportion to its
// length, so a line of millions of letters is held as several blocks, the pieces of the line.
// The document holds nothing but the user's characters: the line break before a block, as the
// user's text has it, or the fact that the block goes on with the line before it, is kept
// beside the block, not in its text. Every character that the document takes for the end of a
// block is a line break here, so that a text cut into blocks and joined again is the same text.

// What stands in the text before a block of the document.
enum class LineBreak : unsigned char {
    Lf, // the line break a typed Return gives
    Cr,
    CrLf,
    ParagraphSeparator, // U+2029
    FrameStart,         // U+FDD0, which the document also takes for the end of a block
    FrameEnd,           // U+FDD1, likewise
    None,               // nothing: the block is a further piece of a long line
};

// Where a block of the document comes from in a text.
struct TextPiece
{
    qsizetype from = 0;                 // its first character in the text
    qsizetype length = 0;               // its characters, no line break among them
    LineBreak before = LineBreak::None; // what comes before it; unused for the first block
};

// The characters that the break stands for: empty for None.
QStringView lineBreakText(LineBreak lineBreak);

// Cuts a text into the blocks that the document is to hold: one at each line break (CR LF is
// one line break), and a line that runs on past `pieceLength` characters is cut after every
// `pieceLength` characters that more follow, counted from the start of its block. The first line
// goes on a block that holds `blockStart` characters before it already. A pair of UTF-16
// surrogates is never cut apart: the cut moves past it.
QList<TextPiece> cutIntoBlocks(QStringView text, qsizetype pieceLength, qsizetype blockStart = 0);

// Where the first line longer than `pieceLength` characters starts, or -1.
qsizetype longLineStart(QStringView text, qsizetype pieceLength);

// The text that a document's raw text stands for: `raw` has a U+2029 where one block ends and
// the next begins, and `breaks` holds for each of those blocks in turn what comes before it.
QString joinBlocks(QStringView raw, const QList<LineBreak> &breaks);

// The position in the document of a position in the text that was cut into `pieces`, counted
// from the start of the first piece; a position inside a CR LF stands for the end of its line.
qsizetype documentPosition(const QList<TextPiece> &pieces, qsizetype textPosition);

// A user's text from its bytes, by the one rule by which the analysis and the command-line
// checker read bytes: UTF-8, each maximal subpart of an ill-formed sequence one U+FFFD, and a
// byte order mark at the start the text's first character, as the level counts it
// (QString::fromUtf8 drops the mark and replaces ill-formed bytes its own way).
QString userText(std::string_view bytes);
