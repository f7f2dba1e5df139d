#include "files/plain_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(PlainText, DecidesFromEveryCharacter)
{
    const struct
    {
        std::string text;
        PlainText kind;
    } cases[] = {
        {"#####\r\n#@$.#\r\n#####\r\n", PlainText::Level},
        // Empty lines, a leading one included, are the reader's business, not a collection's.
        {"\r\n#####\r\n\r\n#+*.#\r\n\r\n#####", PlainText::Level},
        {"\n\r\r\n#  #", PlainText::Level},
        {"RRdl\r\nldRR\n", PlainText::Solution},
        {"\rudlrUDLR\r", PlainText::Solution},
        {"", PlainText::None},
        {"\r\n\r\n", PlainText::None},
        {"   \n  ", PlainText::None},
        // A title, a note, counts and the spellings of other programs belong to collections.
        {"Level 1\n#####\n#@$.#\n#####\n", PlainText::None},
        {"; 1\n#####\n#@$.#\n#####\n", PlainText::None},
        {"5#\n#@$.#\n5#\n", PlainText::None},
        {"#####\n#p$.#\n#####\n", PlainText::None},
        {"#-@$.#\n", PlainText::None},
        {"#\t@$.#\n", PlainText::None},
        {"#@$.#\xC3\xA4\n", PlainText::None},
        {"3l\n", PlainText::None},
        {"RR dl\n", PlainText::None},
        {"RR\tdl\n", PlainText::None},
        {"[RRdl]\n", PlainText::None},
        // Moves under a board: a collection, however plain each part is.
        {"#####\n#@$.#\n#####\nR\n", PlainText::None},
        {"R\n#####\n", PlainText::None},
        {std::string("#@$.#\0", 6), PlainText::None},
        // A byte that is not UTF-8 is a stray character, whatever stands around it: the level or
        // the solution counts it, where a collection would hide it in a note.
        {"#####\r\n#@$.#\xE9\r\n#####\r\n", PlainText::Level},
        {"\xE9\r\n#####\r\n#@$.#\r\n#####\r\n", PlainText::Level},
        {"#####\n#@\xC3$.#\n#\xE2\x82\xED\xA0\x80##\n", PlainText::Level},
        {"RRdl\xFF\r\nldRR\r\n", PlainText::Solution},
        {"\xE9\r\n", PlainText::None},
        {"#@$.#\xE9\n3l\n", PlainText::None},
        // U+FFFD written as such stands for a byte that was not UTF-8 alike.
        {"#@$.#\xEF\xBF\xBD\n", PlainText::Level},
        // A byte order mark at the start is the level's first character, as the checker reads
        // it; anywhere else it is a character of a collection's text.
        {"\xEF\xBB\xBF#@$.#\n", PlainText::Level},
        {"\xEF\xBB\xBFRRdl\r\n", PlainText::Solution},
        {"#@$.#\n\xEF\xBB\xBF#@$.#\n", PlainText::None},
        // A title in Latin-1 holds letters: a collection's title.
        {"Niveau \xE9t\xE9\n#####\n#@$.#\n#####\n", PlainText::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(plainText(c.text), c.kind);
    }
}
