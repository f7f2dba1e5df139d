#include "files/binary_file.h"
#include "files/collection_reader.h"
#include "tests/support/shared_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace std::string_literals;

TEST(BinaryFile, ControlCharactersAmongTheCharactersOfALineDecide)
{
    const struct
    {
        std::string bytes;
        bool isBinary;
    } cases[] = {
        {"\x7F"
         "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0"s,
         true},
        // A picture's signature and the start of its first chunk, as every PNG file begins.
        {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1F\xF3\xFF"
         "a"s,
         true},
        {"Level 1\x01\n", true},
        {"Level 1\x0E\n", true},
        {"Level 1\x1F\n", true},
        {"#####\n#@\0$.#\n#####\n"s, true},
        {"#####\n#@$.#\n#####\n \0 x\n"s, true},
        // UTF-16 is no text this reader can read.
        {"\xFF\xFE#\0#\0\r\0\n\0"s, true},
        {"", false},
        {"Level 1\r\n\t#####\f\v\b\a\n", false},
        {"\xEF\xBB\xBFLevel 1\n", false},
        // Latin-1 and Windows-1252 titles are not UTF-8, and are still text.
        {"Niveau \xE9t\xE9 \x93"
         "facile\x94\n",
         false},
        {"\x1B[1mLevel 1\x1B[0m\n", false},
        {"#####\r\n#@$.#\r\n#####\r\n\x1A", false},
        // Control bytes on lines of their own part a text; they are no program's bytes.
        {"#####\n#@$.#\n#####\n\0"s, false},
        {"Test\n#####\n#@$.#\n#####\n\0\n#######\n#@ $ .#\n#######\n"s, false},
        {"#####\r\n\0\x01\x02 \t\x1F\x7F\r\n#####\r\n\0"s, false},
        {"\0\0\0\n\0"s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(isBinary(c.bytes), c.isBinary);
    }
}

// A program holds, among its bytes, lines of symbols and of letters that read as board rows
// and moves; the reader must not offer them as puzzles.
TEST(BinaryFile, HoldsNoLevelSolutionOrCollection)
{
    const std::string text = "\n#####\n#@$.#\n#####\n\nSolution\nRRll\n";
    const struct
    {
        std::string bytes;
        FileKind kind;
    } cases[] = {
        {"\x7F"
         "ELF\x02\x01\x01\0\0\0\0"s
             + text + "\0\0\0"s,
         FileKind::Empty},
        {"\x01\x02\x03\x04"
         "data"s
             + text,
         FileKind::Empty},
        {text
             + "\x01\x02\x03\x04"
               "data"s,
         FileKind::Empty},
        // The same lines read as a collection once the bytes around them are text.
        {"Program" + text, FileKind::Collection},
        {"Niveau \xE9t\xE9\n" + text, FileKind::Collection},
        {"\x01\x02\x03\x04"s + text + "\0"s, FileKind::Collection},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const Collection collection = readCollection(c.bytes);
        EXPECT_EQ(collection.kind, c.kind);
        EXPECT_EQ(collection.puzzles.empty(), c.kind == FileKind::Empty);
    }
}

TEST(BinaryFile, RealCollectionsAreText)
{
    const auto folder = sharedDataFolder() / "collections";
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "no shared data at " << sharedDataFolder();
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        EXPECT_FALSE(isBinary(readWholeFile(entry.path())));
    }
}
