/*
 * Tests readCollection on texts held in memory and on the shared collection files. The cases cover
 * how lines become puzzles, each with a board, a title, a game and sections of moves, and how a
 * whole file is classed as empty, a level, a solution or a collection. They pin run-length
 * expansion of boards and moves, the title and note rules, line breaks and invalid UTF-8. They
 * also pin the "line N: ..." problems reported for text that cannot be read. Boards are compared
 * in the CRLF-joined form that crlf builds.
 */
#include "files/collection_reader.h"

#include "tests/support/shared_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Joins rows with CRLF and no break after the last one, the form readCollection gives a board, so
// {"#", "#"} becomes "#\r\n#".
std::string crlf(const std::vector<std::string> &rows)
{
    std::string text;
    for (const std::string &row : rows)
        text += (text.empty() ? "" : "\r\n") + row;
    return text;
}

// A SOK file with one of each thing a collection holds.
const char *const sokFile = ":: Written by hand, for the reader's tests ::\n"
                            "Collection: Test set\n"
                            "Author: Someone\n"
                            "\n"
                            "Notes about the set, over\n"
                            "two lines.\n"
                            "\n"
                            "First puzzle\n"
                            "\n"
                            "5#\n"
                            "#p2b.#|#-_-.#\n"
                            "5#\n"
                            "Comment:\n"
                            "#####\n"
                            "this board-like line is a note\n"
                            "Comment-End:\n"
                            "Author: Puzzle author\n"
                            "\n"
                            "Solution 4/2\n"
                            "3(R)\n"
                            "  d Lu\n"
                            "\n"
                            "Solver: nobody\n"
                            "\n"
                            "[]ulll\n"
                            "\n"
                            "Saved Game\n"
                            "{1}rR\n"
                            "\n"
                            "Second puzzle\n"
                            "\n"
                            "#####\n"
                            "#@*.#\n"
                            "#####\n"
                            "Title: Second by key\n"
                            "Game: Hexoban\n"
                            "\n"
                            "rr\n";

} // namespace

TEST(CollectionReader, SokFile)
{
    const Collection collection = readCollection(sokFile);
    EXPECT_EQ(collection.kind, FileKind::Collection);
    EXPECT_EQ(collection.title, "Test set");
    ASSERT_EQ(collection.puzzles.size(), 2u);

    const Puzzle &first = collection.puzzles[0];
    EXPECT_EQ(first.title, "First puzzle");
    EXPECT_EQ(first.line, 10);
    EXPECT_EQ(first.board, crlf({"#####", "#@$$.#", "#   .#", "#####"}));
    // The "#####" inside the Comment: block is no board row, so the board keeps four rows, and its
    // width is that of the six-character second row.
    EXPECT_EQ(first.rows, 4);
    EXPECT_EQ(first.width, 6);
    EXPECT_TRUE(first.isSokoban());
    EXPECT_EQ(first.problem, "");
    // There are three sections: the solution, the "[]" line read as a reverse game and the "{1}"
    // line read as a game with several sokobans; the last two carry a problem naming their line.
    ASSERT_EQ(first.sections.size(), 3u);

    EXPECT_EQ(first.sections[0].title, "Solution 4/2");
    EXPECT_EQ(first.sections[0].line, 20);
    EXPECT_EQ(first.sections[0].kind, MovesKind::Forward);
    // "3(R)" expands to RRR, and the spaces in "  d Lu" are dropped, so both lines join into one
    // string of moves.
    EXPECT_EQ(first.sections[0].moves, "RRRdLu");

    // "Solver: nobody" is the only text line between two sections, but a property is a note.
    EXPECT_EQ(first.sections[1].title, "");
    EXPECT_EQ(first.sections[1].kind, MovesKind::Reverse);
    EXPECT_EQ(first.sections[1].problem, "line 25: a reverse-mode game");
    // The reverse game's moves are left empty even though its line holds letters.
    EXPECT_EQ(first.sections[1].moves, "");

    EXPECT_EQ(first.sections[2].title, "Saved Game");
    EXPECT_EQ(first.sections[2].kind, MovesKind::MultiPusher);
    EXPECT_EQ(first.sections[2].problem, "line 28: a game with several sokobans");

    // A title line wins over the puzzle's "Title:" key.
    const Puzzle &second = collection.puzzles[1];
    EXPECT_EQ(second.title, "Second puzzle");
    EXPECT_EQ(second.game, "Hexoban");
    // The "Game: Hexoban" line after this board sets the puzzle's game, so it is not a Sokoban
    // puzzle.
    EXPECT_FALSE(second.isSokoban());
    ASSERT_EQ(second.sections.size(), 1u);
    // "rr" follows no title line, so its section is untitled.
    EXPECT_EQ(second.sections[0].title, "");
    EXPECT_EQ(second.sections[0].moves, "rr");
}

TEST(CollectionReader, TitleRules)
{
    // A case that omits collection expects the file to have no title.
    const struct
    {
        const char *name;
        const char *text;
        std::vector<std::string> titles;
        const char *collection = ""; // the file's own name
    } cases[] = {
        {"a note line right before a board is no title",
         "Set notes\nmore notes\n#\n\nLevel 2\n#\n",
         {"", "Level 2"}},
        {"the only text line since the last board is its title, even without a blank",
         "#\nAfter one\n#\n",
         {"", "After one"}},
        {"puzzle notes before the next title stay notes",
         "#\nTime: 1\nAuthor: x\n\nNext\n\n#\n",
         {"", "Next"}},
        {"a Title key names a puzzle without a title line", "#\nTitle: Keyed\n", {"Keyed"}},
        {"a Title key as the title line gives its value", "x\n\nTitle: Line\n#\n", {"Line"}},
        {"other keys are never titles", "x\n\nAuthor: Someone\n#\n", {""}},
        {"Title keys of the file name no puzzle", "Title: Set\nx\n#\n", {""}, "Set"},
        {"XSB names before boards", "; 1\n#\n\n; 2\n\n#\n", {"1", "2"}},
        {"XSB names after boards", "#\n; 1\n\n#\n;2\n", {"1", "2"}},
        {"a title line wins over an XSB name", "; 1\n\nNamed\n#\n", {"Named"}},
        {"lines of a comment block are never titles", "Comment:\nx\nComment-End:\n\n#\n", {""}},
        {"XSB names after boards, with a file header before the first board",
         "; Microban\n; regular sets.\n\n####\n#@$.#\n####\n; 1\n\n####\n#.$@#\n####\n; 2\n",
         {"1", "2"},
         "Microban"},
        {"XSB comments repeated after every board: the first names it",
         "#\n; 1\n; Copyright: Someone\n\n#\n; 2\n; Copyright: Someone\n",
         {"1", "2"}},
        {"a title key among several XSB comments before a board",
         ";title: Short L\n;optimal: 12\n#\n",
         {"Short L"}},
        {"a credit line between an XSB name and its board is a note",
         ";17 Parallel World\nCopyright A. Someone & B. Other\n#\n",
         {"17 Parallel World"}},
        {"a header of key|value pairs names the collection, not the first board",
         "TITLE|Microban|AUTHOR|Someone|\n;1\n#\n\n;2\n#\n",
         {"1", "2"},
         "Microban"},
        {"a lone Title key after a board is its note, not the next board's title",
         ";1\n#####\n#@$.#\n#####\nTitle: small2\n\n;2\n#####\n#.$@#\n#####\n",
         {"small2", "2"}},
        {"a Title key right under a board names it", "#\nTitle: A\n\n#\n", {"A", ""}},
        {"a Title key with blank lines around it names the board below",
         "#\n\nTitle: B\n\n#\n",
         {"", "B"}},
        {"ID lines name the boards below them", "ID: 1\n#\n\nID: 2\n\n#\n", {"1", "2"}},
    };
    // Collecting one title per puzzle also checks how many puzzles were read, since the two
    // vectors must match in length.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // In "Title: Set\nx\n#\n" the key comes before any board, so it names the collection and
        // the one puzzle stays untitled.
        const Collection collection = readCollection(c.text);
        std::vector<std::string> titles;
        for (const Puzzle &puzzle : collection.puzzles)
            titles.push_back(puzzle.title);
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(collection.title, c.collection);
    }
}

// Only a bare "Comment:" opens a block that runs to "Comment-End:"; with its text on the same
// line it is a note of that one line, and the board and moves after it are read as ever.
TEST(CollectionReader, OneLineCommentIsANoteOfItsOwnLine)
{
    // Each case puts the one-line comment at a different point; all of them must read to the same
    // board and the same single section.
    const struct
    {
        const char *name;
        const char *text;
    } cases[] = {
        {"above the board", "Comment: an easy one\n#####\n#@$.#\n#####\n\nR\n"},
        {"between the board and its moves", "#####\n#@$.#\n#####\nComment: one push\n\nR\n"},
        {"right above the moves", "#####\n#@$.#\n#####\n\nComment = one push\nR\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each board, then the moves of each of its sections.
        std::vector<std::string> read;
        for (const Puzzle &puzzle : readCollection(c.text).puzzles) {
            read.push_back(puzzle.board);
            for (const MovesSection &section : puzzle.sections)
                read.push_back(section.moves);
        }
        // Only one board and one section "R" may come out, so the note line opened no block,
        // started no puzzle and added no section.
        EXPECT_EQ(read, (std::vector<std::string>{crlf({"#####", "#@$.#", "#####"}), "R"}));
    }
}

// The kind sums up what the file holds: no board and no moves is Empty, one board is Level, one
// moves section is Solution, and more than one of these is Collection.
TEST(CollectionReader, FileKinds)
{
    const struct
    {
        const char *name;
        const char *text;
        FileKind kind;
    } cases[] = {
        {"empty", "", FileKind::Empty},
        {"notes only", "Just some words\n", FileKind::Empty},
        {"a level", "#####\n#@$.#\n#####\n", FileKind::Level},
        {"a level with a title and notes", "Level 1\n\n#####\n#@$.#\n#####\nAuthor: x\n",
         FileKind::Level},
        {"a solution over lines with counts", "3r\nR U\n2(lr)\n", FileKind::Solution},
        {"a solution with a title", "Solution\nrR\n", FileKind::Solution},
        {"two solutions", "rR\n\nlL\n", FileKind::Collection},
        {"two levels", "#\n\n#\n", FileKind::Collection},
        {"a level with its solution", "#####\n#@$.#\n#####\n\nR\n", FileKind::Collection},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readCollection(c.text).kind, c.kind);
    }
    // The counts expand per line and the lines join: 3r gives rrr, "R U" gives RU with its space
    // dropped, and 2(lr) gives lrlr, for rrrRUlrlr.
    EXPECT_EQ(readCollection("3r\nR U\n2(lr)\n").puzzles.front().sections.front().moves,
              "rrrRUlrlr");
}

TEST(CollectionReader, LineBreaksByteOrderMarkAndInvalidUtf8)
{
    const Collection collection
        = readCollection("\xEF\xBB\xBFTitle \xFF\r\n\r\n#####\r#@$.#\n#####\r\n\nr\r\rR\n");
    ASSERT_EQ(collection.puzzles.size(), 1u);
    const Puzzle &puzzle = collection.puzzles.front();
    // The byte order mark is gone, and the invalid \xFF byte becomes the UTF-8 of U+FFFD.
    EXPECT_EQ(puzzle.title, "Title \xEF\xBF\xBD");
    EXPECT_EQ(puzzle.line, 3);
    EXPECT_EQ(puzzle.board, crlf({"#####", "#@$.#", "#####"}));
    ASSERT_EQ(puzzle.sections.size(), 2u);
    EXPECT_EQ(puzzle.sections[0].moves, "r");
    EXPECT_EQ(puzzle.sections[1].line, 9);
}

// Some games keep their collections in one file, parted by a line holding a NUL: such a line, as
// any line of nothing but control characters and blanks, parts boards as an empty line does.
TEST(CollectionReader, LinesOfControlCharactersPartBoardsAsEmptyLines)
{
    using namespace std::string_literals;
    const struct
    {
        const char *name;
        std::string separator;
    } cases[] = {
        {"empty", ""},
        {"NUL", "\0"s},
        {"NULs and blanks", " \0\t\0 "s},
        {"other controls", "\x01\x1F\x7F"},
        {"DOS end of file", "\x1A"},
        {"form feed", "\f"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each separator is tried with both LF and CRLF line endings.
        for (const char *lineBreak : {"\n", "\r\n"}) {
            const std::string lines[]
                = {"Test", "#####", "#@$.#", "#####", c.separator, "#######", "#@ $ .#", "#######"};
            std::string text;
            for (const std::string &line : lines)
                text += line + lineBreak;
            const Collection collection = readCollection(text);
            EXPECT_EQ(collection.kind, FileKind::Collection);
            ASSERT_EQ(collection.puzzles.size(), 2u);
            EXPECT_EQ(collection.puzzles[0].title, "Test");
            EXPECT_EQ(collection.puzzles[0].board, crlf({"#####", "#@$.#", "#####"}));
            EXPECT_EQ(collection.puzzles[1].title, "");
            EXPECT_EQ(collection.puzzles[1].line, 6);
            EXPECT_EQ(collection.puzzles[1].board, crlf({"#######", "#@ $ .#", "#######"}));
        }
    }
}

TEST(CollectionReader, WhatCannotBeReadSaysWhere)
{
    const Collection brokenBoard = readCollection("#####\n#@2(.#\n#####\n");
    ASSERT_EQ(brokenBoard.puzzles.size(), 1u);
    EXPECT_EQ(brokenBoard.puzzles[0].problem, "line 2: a '(' without its ')'");
    // The row stays as written, for the analysis to count its errors.
    EXPECT_EQ(brokenBoard.puzzles[0].board, crlf({"#####", "#@2(.#", "#####"}));

    const Collection brokenMoves = readCollection("#####\n#@$.#\n#####\n\nrr\nR3\n");
    ASSERT_EQ(brokenMoves.puzzles.size(), 1u);
    const MovesSection &section = brokenMoves.puzzles[0].sections.at(0);
    EXPECT_EQ(section.kind, MovesKind::Unreadable);
    EXPECT_EQ(section.problem, "line 6: a count with nothing to repeat");

    // Each count is within bounds, but a file may not expand without end.
    std::string manyCounts;
    for (int i = 0; i < 3; ++i)
        manyCounts += "12000000#\n";
    EXPECT_EQ(readCollection(manyCounts).puzzles.at(0).problem,
              "line 3: the file's counts expand to more than 33554432 characters");

    // Letters without counts are bounded too: the line where they pass the bound is named.
    std::string manyLetters = "Solution\n";
    for (int i = 0; i < 3; ++i)
        manyLetters += std::string(std::size_t{1} << 23, 'r') + "\n";
    EXPECT_EQ(readCollection(manyLetters).puzzles.at(0).sections.at(0).problem,
              "line 4: an expansion longer than 16777216 characters");

    // Moves before any board form a puzzle of their own with no board, so two puzzles result and
    // the board belongs to the second.
    const Collection movesFirst = readCollection("rr\n\n#####\n#@$.#\n#####\n");
    ASSERT_EQ(movesFirst.puzzles.size(), 2u);
    EXPECT_FALSE(movesFirst.puzzles[0].hasBoard());
    EXPECT_EQ(movesFirst.puzzles[0].problem, "line 1: moves before any board");
    EXPECT_EQ(movesFirst.puzzles[0].sections.size(), 1u);
}

// Tools wrap run-length text at a fixed width, whatever the counts: a count or a group left open
// at the end of a line goes on at the start of the next.
TEST(CollectionReader, CountsWrappedOverLineEnds)
{
    const struct
    {
        const char *name;
        const char *moves;
        const char *expanded;
    } sections[] = {
        {"a count at a line end", "2R3\nd2\nl\n", "RRdddll"},
        {"a count before a space at a line end", "R3 \n r\n", "Rrrr"},
        {"a group over a line end", "2(R\nl)\n", "RlRl"},
    };
    for (const auto &c : sections) {
        SCOPED_TRACE(c.name);
        // Each section follows a board and a blank line. "2R3\nd2\nl" expands to RR, ddd and ll,
        // because the 3 waits for the d and the 2 waits for the l.
        const Collection collection
            = readCollection(std::string("#####\n#@$.#\n#####\n\n") + c.moves);
        ASSERT_EQ(collection.puzzles.size(), 1u);
        const MovesSection &section = collection.puzzles[0].sections.at(0);
        EXPECT_EQ(section.problem, "");
        EXPECT_EQ(section.moves, c.expanded);
    }

    // "5#|#pb.#|5\n#" carries the last 5 onto the "#" of the next line, and "2(2\n#)#" gives two
    // times ## plus #; each gives a row of five walls.
    const struct
    {
        const char *name;
        const char *text;
    } boards[] = {
        {"a count at a line end", "5#|#pb.#|5\n#\n"},
        {"a bar at a line end ends one row", "5#|#pb.#|\n5#\n"},
        {"a group over a line end", "5#|#pb.#|2(2\n#)#\n"},
    };
    for (const auto &c : boards) {
        SCOPED_TRACE(c.name);
        const Collection collection = readCollection(c.text);
        ASSERT_EQ(collection.puzzles.size(), 1u);
        const Puzzle &puzzle = collection.puzzles[0];
        EXPECT_EQ(puzzle.problem, "");
        EXPECT_EQ(puzzle.board, crlf({"#####", "#@$.#", "#####"}));
        // Each variant must give three rows, with no empty row made by a bar or a count left at a
        // line end.
        EXPECT_EQ(puzzle.rows, 3);
        EXPECT_EQ(puzzle.line, 1);
    }

    // A fault in a section that runs over lines names the line it is on.
    const Collection broken = readCollection("#####\n#@$.#\n#####\n\nrr\n2(R\nl\n");
    EXPECT_EQ(broken.puzzles.at(0).sections.at(0).problem, "line 6: a '(' without its ')'");
}

// The chooser shows a board's size: its rows and its width in characters.
TEST(CollectionReader, BoardWidth)
{
    // In the collection case trailing spaces are dropped, while the lone level keeps the three
    // spaces of its last row and so has width 8.
    const struct
    {
        const char *name;
        const char *text;
        int width;
        std::string board;
    } cases[] = {
        {"spaces after a row of a collection are not part of its board",
         "#####\n#@$.#   \n#####      \n\n#\n", 5, crlf({"#####", "#@$.#", "#####"})},
        {"a level file keeps its rows as written", "#####\n#@$.#\n#####   \n", 8,
         crlf({"#####", "#@$.#", "#####   "})},
        {"an invalid byte is one character", "#####\n#@$.\xFF#\n######\n", 6,
         crlf({"#####", "#@$.\xEF\xBF\xBD#", "######"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Collection collection = readCollection(c.text);
        const Puzzle &puzzle = collection.puzzles.at(0);
        // Width counts characters: the row holding the replaced byte is eight bytes long but six
        // characters wide.
        EXPECT_EQ(puzzle.width, c.width);
        EXPECT_EQ(puzzle.board, c.board);
    }
}

TEST(CollectionReader, GameOfTheFileOrOfAPuzzle)
{
    // The Game key above the first title applies to the file, so A is a Trioban puzzle, while B's
    // own Game key after its board makes B Sokoban.
    const Collection collection
        = readCollection("Game = Trioban\n\nA\n\n#\n\nB\n\n#\nGame: Sokoban\n");
    ASSERT_EQ(collection.puzzles.size(), 2u);
    EXPECT_FALSE(collection.puzzles[0].isSokoban());
    EXPECT_TRUE(collection.puzzles[1].isSokoban());
}

// The collection that the shared pairs of Original and Extra were taken from: every pair's level
// is one of its boards and the pair's solution one of that board's sections.
TEST(CollectionReader, OriginalAndExtraHoldsItsPairs)
{
    // The test runs only where the shared data folder exists and is skipped otherwise.
    const auto path = sharedDataFolder() / "collections" / "Original_and_Extra.sok";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no shared data at " << sharedDataFolder();
    const Collection collection = readCollection(readWholeFile(path));
    EXPECT_EQ(collection.kind, FileKind::Collection);
    EXPECT_EQ(collection.title, "Original & Extra");
    ASSERT_FALSE(collection.puzzles.empty());
    EXPECT_EQ(collection.puzzles.front().title, "Level 1");
    EXPECT_EQ(collection.puzzles.front().sections.front().title,
              "Best Solution 230/97 (YASS 2.86 Optimizer)");

    // Every puzzle of this file has a board, is Sokoban, reads without a problem and holds only
    // forward sections, 196 in all.
    std::size_t sections = 0;
    for (const Puzzle &puzzle : collection.puzzles) {
        SCOPED_TRACE(puzzle.title);
        EXPECT_TRUE(puzzle.hasBoard());
        EXPECT_TRUE(puzzle.isSokoban());
        EXPECT_EQ(puzzle.problem, "");
        for (const MovesSection &section : puzzle.sections)
            EXPECT_EQ(section.kind, MovesKind::Forward) << section.title;
        sections += puzzle.sections.size();
    }
    EXPECT_EQ(sections, 196u);

    // Pairs whose name lacks the folder prefix are skipped, and exactly 104 pairs must remain.
    int pairs = 0;
    for (const SharedPair &pair : sharedPairs()) {
        if (!pair.name.starts_with("sokoenginepy_original_extra/"))
            continue;
        SCOPED_TRACE(pair.name);
        ++pairs;
        std::string level = readWholeFile(pair.level);
        std::string solution = readWholeFile(pair.solution);
        // Trailing line breaks are stripped from both files, because the reader returns boards and
        // moves without them.
        while (!level.empty() && level.back() == '\n')
            level.pop_back();
        while (!solution.empty() && solution.back() == '\n')
            solution.pop_back();
        // The level's LF breaks become CRLF, the form of the reader's boards, so the level can be
        // compared with board directly.
        std::string rows;
        for (char c : level)
            rows += c == '\n' ? std::string("\r\n") : std::string(1, c);
        // A puzzle holds the pair when its board equals the level and at least one of its sections
        // has exactly the solution's moves.
        const auto holdsPair = [&](const Puzzle &puzzle) {
            return puzzle.board == rows
                   && std::any_of(puzzle.sections.begin(), puzzle.sections.end(),
                                  [&](const MovesSection &s) { return s.moves == solution; });
        };
        EXPECT_TRUE(std::any_of(collection.puzzles.begin(), collection.puzzles.end(), holdsPair));
    }
    EXPECT_EQ(pairs, 104);
}
