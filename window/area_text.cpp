/*
 * Maps a text with mixed line breaks onto the blocks of a text area's document and back.
 * lineBreakAt recognises LF, CR, CRLF, U+2029 and the two frame marks U+FDD0 and U+FDD1, and
 * cutIntoBlocks splits each line into pieces on a fixed grid, recording the break before each
 * piece. documentPosition counts one separator character between pieces to turn a text position
 * into a document position. joinBlocks puts each recorded break back in place of a raw block
 * separator, and userText decodes UTF-8 bytes into a QString.
 */
#include "window/area_text.h"

#include "core/unicode_text.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace {

constexpr char16_t blockSeparator = u'\u2029'; // how the raw text of a document ends a block

// The line break that starts at `at`, and how many characters it takes; None where none does.
std::pair<LineBreak, qsizetype> lineBreakAt(QStringView text, qsizetype at)
{
    const char16_t c = text[at].unicode();
    // Every recognised break is at or below CR or at or above U+2029; VT, FF and other characters
    // above U+2029 still fall to the default case.
    if (c > u'\r' && c < blockSeparator)
        return {LineBreak::None, 0}; // nearly every character, at one test
    switch (c) {
    case u'\n':
        return {LineBreak::Lf, 1};
    case u'\r':
        // CR followed by LF is one break of two characters; a CR at the end of the text is a lone
        // Cr.
        if (at + 1 < text.size() && text[at + 1] == u'\n')
            return {LineBreak::CrLf, 2};
        return {LineBreak::Cr, 1};
    case blockSeparator:
        return {LineBreak::ParagraphSeparator, 1};
    case u'\uFDD0':
        return {LineBreak::FrameStart, 1};
    case u'\uFDD1':
        return {LineBreak::FrameEnd, 1};
    default:
        return {LineBreak::None, 0};
    }
}

qsizetype lineEnd(QStringView text, qsizetype from)
{
    // Returns the text's size when no break follows.
    while (from < text.size() && lineBreakAt(text, from).first == LineBreak::None)
        ++from;
    return from;
}

} // namespace

QStringView lineBreakText(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::Lf:
        return u"\n";
    case LineBreak::Cr:
        return u"\r";
    case LineBreak::CrLf:
        return u"\r\n";
    case LineBreak::ParagraphSeparator:
        return u"\u2029";
    case LineBreak::FrameStart:
        return u"\uFDD0";
    case LineBreak::FrameEnd:
        return u"\uFDD1";
    case LineBreak::None:
        break;
    }
    return {};
}

// The cuts of a line fall on a grid of `pieceLength` from the start of its block, so that in an
// area that wraps rows of a fixed number of characters, with a piece length a multiple of it,
// every row but the line's last is full.
QList<TextPiece> cutIntoBlocks(QStringView text, qsizetype pieceLength, qsizetype blockStart)
{
    QList<TextPiece> pieces;
    LineBreak before = LineBreak::None;
    qsizetype lineStart = 0;
    qsizetype prefix = blockStart;
    while (true) {
        const qsizetype end = lineEnd(text, lineStart);
        qsizetype at = lineStart;
        // The first cut lands on the next grid line of the block. With a piece length of 10 and a
        // block start of 23, this gives 0 - 23 + 30 = 7, so the first piece ends at block position
        // 30. With a block start of 0, the max makes the first cut a whole piece, at 10.
        qsizetype cut
            = lineStart - prefix
              + std::max<qsizetype>(1, (prefix + pieceLength - 1) / pieceLength) * pieceLength;
        while (cut < end) {
            qsizetype cutHere = cut;
            // A cut inside a surrogate pair moves one character later, so the pair stays in one
            // piece.
            if (cutHere > 0 && text[cutHere].isLowSurrogate()
                && text[cutHere - 1].isHighSurrogate())
                ++cutHere;
            if (cutHere >= end)
                break;
            pieces.append({at, cutHere - at, before});
            before = LineBreak::None;
            at = cutHere;
            // The grid is kept: after a cut moved from 10 to 11, the next cut is still at 20,
            // which makes that piece one shorter.
            while (cut <= at)
                cut += pieceLength;
        }
        // The line's rest; this piece is empty for an empty line.
        pieces.append({at, end - at, before});
        if (end == text.size())
            return pieces;
        const auto [lineBreak, length] = lineBreakAt(text, end);
        before = lineBreak;
        lineStart = end + length;
        // Only the first line continues a block already started; later lines start their grid at
        // 0.
        prefix = 0;
    }
}

// With a piece length of 5, "abc\nabcdefg" gives 4, the start of the first line longer than that;
// -1 when no line is longer.
qsizetype longLineStart(QStringView text, qsizetype pieceLength)
{
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        const qsizetype end = lineEnd(text, lineStart);
        if (end - lineStart > pieceLength)
            return lineStart;
        if (end == text.size())
            break;
        lineStart = end + lineBreakAt(text, end).second;
    }
    return -1;
}

QString joinBlocks(QStringView raw, const QList<LineBreak> &breaks)
{
    QString text;
    text.reserve(raw.size() + breaks.size());
    qsizetype from = 0;
    for (const LineBreak lineBreak : breaks) {
        const qsizetype end = raw.indexOf(QChar(blockSeparator), from);
        // With fewer separators than breaks, the extra breaks are dropped; extra separators stay
        // as U+2029 in the final slice.
        if (end < 0)
            break;
        text.append(raw.sliced(from, end - from));
        text.append(lineBreakText(lineBreak));
        from = end + 1;
    }
    text.append(raw.sliced(from));
    return text;
}

qsizetype documentPosition(const QList<TextPiece> &pieces, qsizetype textPosition)
{
    qsizetype pieceStart = 0; // in the document
    for (const TextPiece &piece : pieces) {
        // A position inside a line break maps to the end of the previous piece. For pieces {0,3}
        // and {5,2}, position 4 gives 3 and position 6 gives 5.
        if (textPosition < piece.from)
            return pieceStart - 1;
        if (textPosition <= piece.from + piece.length)
            return pieceStart + (textPosition - piece.from);
        pieceStart += piece.length + 1;
    }
    // Past the last piece this gives the document's end; with no pieces, -1.
    return pieceStart - 1;
}

QString userText(std::string_view bytes)
{
    // A byte order mark at the start is kept as U+FEFF instead of being removed.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const auto decoded = [&](std::string_view utf8) -> QString {
        return decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    };
    // Invalid bytes go through validUtf8 before they are decoded.
    return isValidUtf8(bytes) ? decoded(bytes) : decoded(validUtf8(bytes));
}
