#include "files/file_text.h"

#include "files/collection_reader.h"
#include "files/file_opening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A file of UTF-16 units, with the byte order mark of its byte order first.
std::string utf16File(std::u16string_view units, bool isBigEndian)
{
    std::string bytes = isBigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += isBigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

std::string viewedFileText(const std::string &bytes)
{
    std::string decoded;
    return std::string(fileText(bytes, decoded));
}

} // namespace

TEST(FileText, Utf16IsDecodedInEitherByteOrder)
{
    const struct
    {
        const char *name;
        std::u16string units;
        std::string text;
    } cases[] = {
        {"a level with CR LF", u"#####\r\n#@$.#\r\n#####\r\n", "#####\r\n#@$.#\r\n#####\r\n"},
        {"only the mark", u"", ""},
        {"beyond ASCII: two and three bytes of UTF-8", u"\u00e9\u20ac", "\xC3\xA9\xE2\x82\xAC"},
        {"a surrogate pair: four bytes", u"R\U0001F600R", "R\xF0\x9F\x98\x80R"},
        // A second mark is a character of the text, as a UTF-8 mark at the start is.
        {"a second mark", u"\ufeff#@$.#", "\xEF\xBB\xBF#@$.#"},
        // Surrogates without their partner become U+FFFD, as ill-formed UTF-8 does, and the
        // character after one is kept.
        {"a high surrogate before a letter", u"R\xD83DR", "R\xEF\xBF\xBDR"},
        {"a high surrogate at the end", u"RR\xD83D", "RR\xEF\xBF\xBD"},
        {"a low surrogate alone", u"R\xDE00R", "R\xEF\xBF\xBDR"},
        {"two high surrogates, then a pair", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const auto &c : cases) {
        for (const bool isBigEndian : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (isBigEndian ? ", big-endian" : ", little-endian"));
            const std::string bytes = utf16File(c.units, isBigEndian);
            EXPECT_TRUE(isUtf16File(bytes));
            EXPECT_EQ(viewedFileText(bytes), c.text);
            EXPECT_EQ(fileText(std::string(bytes)), c.text);
        }
    }
}

// A file cut after the first byte of a unit ends in one U+FFFD, as a cut UTF-8 sequence does, also
// where the unit cut short is the second of a pair.
TEST(FileText, AByteWithoutTheOtherOfItsUnitIsAReplacementCharacter)
{
    const struct
    {
        const char *name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"little-endian", utf16File(u"RR", false) + "R", "RR\xEF\xBF\xBD"},
        {"big-endian", utf16File(u"RR", true) + '\0', "RR\xEF\xBF\xBD"},
        {"the mark and one byte", std::string("\xFF\xFE#", 3), "\xEF\xBF\xBD"},
        {"a pair cut in its second unit", utf16File(u"R\xD83D", false) + '\0', "R\xEF\xBF\xBD"},
        {"a pair cut in its second unit, then nothing more", utf16File(u"\xD83D", true) + '\xDE',
         "\xEF\xBF\xBD"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viewedFileText(c.bytes), c.text);
        EXPECT_EQ(fileText(std::string(c.bytes)), c.text);
    }
}

// Without a UTF-16 mark at the very start, a file is its bytes, for the readers to take as
// UTF-8 with their own rules for the rest.
TEST(FileText, AnyOtherFileIsItsBytes)
{
    const std::string cases[] = {
        "#####\r\n#@$.#\r\n#####\r\n",
        "\xEF\xBB\xBF#@$.#\r\n",
        "#@$.#\xFF\xFE\r\n",
        std::string("R\xFF\xFER\0", 5),
        "\xFE",
        "\xFF",
        "\xFE\xFE#",
        "\xE9t\xE9\r\n",
        "",
    };
    for (const std::string &bytes : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_FALSE(isUtf16File(bytes));
        std::string decoded;
        EXPECT_EQ(fileText(bytes, decoded).data(), bytes.data());
        EXPECT_EQ(fileText(std::string(bytes)), bytes);
    }
}

// Decoded, a UTF-16 file is read as its UTF-8 twin: a plain level or solution goes into its area
// as the same text, and a collection holds the same puzzles, its titles beyond ASCII included.
TEST(FileText, AUtf16FileOpensAsItsUtf8Twin)
{
    const struct
    {
        const char *name;
        std::u16string units;
        std::string twin;
    } cases[] = {
        {"a level", u"#####\r\n#@$.#\r\n#####\r\n", "#####\r\n#@$.#\r\n#####\r\n"},
        {"a solution", u"RRdl\r\nldRR\r\n", "RRdl\r\nldRR\r\n"},
        {"a collection",
         u"Collection: \u00c9t\u00e9\r\n\r\nPremier\r\n#####\r\n#@$.#\r\n#####\r\nR\r\n\r\n"
         u"Second\r\n#####\r\n#.$@#\r\n#####\r\n",
         "Collection: \xC3\x89t\xC3\xA9\r\n\r\nPremier\r\n#####\r\n#@$.#\r\n#####\r\nR\r\n\r\n"
         "Second\r\n#####\r\n#.$@#\r\n#####\r\n"},
    };
    for (const auto &c : cases) {
        for (const bool isBigEndian : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (isBigEndian ? ", big-endian" : ", little-endian"));
            const std::string text = fileText(utf16File(c.units, isBigEndian));
            const auto opened = plainFileTexts(text);
            const auto twinOpened = plainFileTexts(c.twin);
            ASSERT_EQ(opened.has_value(), twinOpened.has_value());
            if (opened) {
                EXPECT_EQ(opened->level, twinOpened->level);
                EXPECT_EQ(opened->solution, twinOpened->solution);
                continue;
            }
            const Collection collection = readCollection(text);
            const Collection twin = readCollection(c.twin);
            EXPECT_EQ(collection.kind, FileKind::Collection);
            EXPECT_EQ(collection.title, twin.title);
            ASSERT_EQ(collection.puzzles.size(), twin.puzzles.size());
            for (std::size_t i = 0; i < twin.puzzles.size(); ++i) {
                EXPECT_EQ(collection.puzzles[i].title, twin.puzzles[i].title);
                EXPECT_EQ(collection.puzzles[i].board, twin.puzzles[i].board);
                EXPECT_EQ(collection.puzzles[i].sections.size(), twin.puzzles[i].sections.size());
            }
        }
    }
}
