#include "window/area_text.h"

#include <QtTest>

// A text cut into the blocks of a text area's document and joined again, without a widget.

namespace {

// A block as the text "~" for a cut, or its line break, then its characters.
QStringList shown(QStringView text, const QList<TextPiece> &pieces)
{
    QStringList blocks;
    for (const TextPiece &piece : pieces) {
        const QString before = blocks.isEmpty() ? QString()
                               : piece.before == LineBreak::None
                                   ? QStringLiteral("~")
                                   : lineBreakText(piece.before).toString();
        blocks << before + text.sliced(piece.from, piece.length).toString();
    }
    return blocks;
}

} // namespace

class AreaTextTest : public QObject
{
    Q_OBJECT

private slots:
    void cutAndJoined_data();
    void cutAndJoined();
    void positionsInTheDocument();
    void firstLongLine();
    void bytesDecodedAsTheCheckerDecodesThem_data();
    void bytesDecodedAsTheCheckerDecodesThem();
};

void AreaTextTest::cutAndJoined_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blockStart");
    QTest::addColumn<QStringList>("blocks");

    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("empty") << QString() << 0 << QStringList{""};
    QTest::newRow("a line of one piece") << "abcd" << 0 << QStringList{"abcd"};
    QTest::newRow("a long line") << "abcdefghij" << 0 << QStringList{"abcd", "~efgh", "~ij"};
    QTest::newRow("every line break")
        << "ab\r\ncd\re\n\r" << 0 << QStringList{"ab", "\r\ncd", "\re", "\n", "\r"};
    QTest::newRow("CR LF after a long line")
        << "abcdef\r\nghijkl" << 0 << QStringList{"abcd", "~ef", "\r\nghij", "~kl"};
    QTest::newRow("separators the document takes for line breaks")
        << QStringLiteral("a\u2029b\uFDD0c\uFDD1d") << 0
        << QStringList{"a", "\u2029b", "\uFDD0c", "\uFDD1d"};
    QTest::newRow("line and page breaks stay in the line")
        << QStringLiteral("\u2028\v\f\u0085") << 0
        << QStringList{QStringLiteral("\u2028\v\f\u0085")};
    QTest::newRow("a pair across the cut")
        << "abc" + smile + "de" << 0 << QStringList{"abc" + smile, "~de"};
    // Inserted into a block that holds characters already: its cuts stay where they were.
    QTest::newRow("into a block") << "abcdefg" << 3 << QStringList{"a", "~bcde", "~fg"};
    QTest::newRow("into a full block") << "abc" << 4 << QStringList{"", "~abc"};
    QTest::newRow("into a block beyond a piece") << "abcdefg" << 5 << QStringList{"abc", "~defg"};
    QTest::newRow("filling a block") << "ab" << 2 << QStringList{"ab"};
    QTest::newRow("into a block, then a line")
        << "ab\ncdefgh" << 2 << QStringList{"ab", "\ncdef", "~gh"};
}

// Joined as the document holds the blocks, a block separator between each two, the blocks give
// back the text.
void AreaTextTest::cutAndJoined()
{
    QFETCH(QString, text);
    QFETCH(int, blockStart);
    QFETCH(QStringList, blocks);
    const QList<TextPiece> pieces = cutIntoBlocks(text, 4, blockStart);
    QCOMPARE(shown(text, pieces), blocks);

    QStringList raw;
    QList<LineBreak> breaks;
    for (const TextPiece &piece : pieces) {
        raw << text.sliced(piece.from, piece.length);
        if (raw.size() > 1)
            breaks << piece.before;
    }
    QCOMPARE(joinBlocks(raw.join(QChar::ParagraphSeparator), breaks), text);
}

void AreaTextTest::positionsInTheDocument()
{
    // The document: "ab", a separator, "cdef", a separator, "gh".
    const QList<TextPiece> pieces = cutIntoBlocks(u"ab\r\ncdefgh", 4);
    // A position inside the CR LF stands for the end of its line; one at the cut, for the end
    // of the first piece.
    QList<qsizetype> positions;
    for (const qsizetype text : {0, 2, 3, 4, 8, 9, 10})
        positions << documentPosition(pieces, text);
    QCOMPARE(positions, (QList<qsizetype>{0, 2, 2, 3, 7, 9, 10}));
}

void AreaTextTest::firstLongLine()
{
    QList<qsizetype> starts;
    for (const QStringView text : {u"abcd\nabcd", u"abcde", u"ab\r\nabcd\rabcde", u""})
        starts << longLineStart(text, 4);
    QCOMPARE(starts, (QList<qsizetype>{-1, 0, 9, -1}));
}

void AreaTextTest::bytesDecodedAsTheCheckerDecodesThem_data()
{
    const QString bom(QChar(0xFEFF));
    const QString replacement(QChar(QChar::ReplacementCharacter));
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("UTF-8") << QByteArray("#@\xC3\xA9\xF0\x9F\x98\x80")
                           << QStringLiteral("#@\u00E9\U0001F600");
    QTest::newRow("a byte order mark at the start") << QByteArray("\xEF\xBB\xBF#") << bom + "#";
    QTest::newRow("a byte order mark at the start of bytes that are not UTF-8")
        << QByteArray("\xEF\xBB\xBF#\xFF") << bom + "#" + replacement;
    // One U+FFFD for each maximal subpart of an ill-formed sequence.
    QTest::newRow("a character cut short") << QByteArray("\xE2\x82") << replacement;
    QTest::newRow("a character cut short, then a letter") << QByteArray("\xE2\x82"
                                                                        "a")
                                                          << replacement + "a";
    QTest::newRow("an overlong form") << QByteArray("\xC0\x80") << replacement + replacement;
    QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80") << QString(3, replacement[0]);
}

// Every text that comes into the window as bytes is read by the rule the command-line checker
// reads a file by, so that both judge the same text.
void AreaTextTest::bytesDecodedAsTheCheckerDecodesThem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(userText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))),
             text);
}

QTEST_GUILESS_MAIN(AreaTextTest)
#include "area_text_test.moc"
