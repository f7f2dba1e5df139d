/*
 * Checks how ReadGivenMap turns the level text into Pushtally's counts, its Board, UsedBoard and
 * Visited arrays, its MapLines and its first symbol error. It also checks the level verdict that
 * analyse shows. The helper read runs the reader and gathers seven counts, and expectRead compares
 * them one by one, so a failure names the count that differs. The cases cover every kind of line
 * break, line shapes, texts beyond 50 lines or columns, the sokoban's position, where the first
 * error is placed and how it is named, and how shownCharacter names a character.
 */
#include "core/map_error.h"
#include "tests/support/analysis_fixture.h"

namespace {

// The counts are given in this order: rows, width, boxes, goals, sokobans, boxes on goals and
// errors. Every braced expectation below follows it.
struct ReadResult
{
    int rows, width, boxes, goals, sokobans, boxesOnGoal, errors;
};

// The seven counts are taken from Pushtally's members after ReadGivenMap has run on the level
// area's text.
ReadResult read(Pushtally &logic)
{
    logic.ReadGivenMap();
    return {logic.Rows,     logic.Width,       logic.Boxes,    logic.Goals,
            logic.Sokobans, logic.BoxesOnGoal, logic.MapErrors};
}

void expectRead(const ReadResult &actual, const ReadResult &expected)
{
    EXPECT_EQ(actual.rows, expected.rows);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.boxes, expected.boxes);
    EXPECT_EQ(actual.goals, expected.goals);
    EXPECT_EQ(actual.sokobans, expected.sokobans);
    EXPECT_EQ(actual.boxesOnGoal, expected.boxesOnGoal);
    EXPECT_EQ(actual.errors, expected.errors);
}

} // namespace

TEST(LevelReader, LineBreaksOfEveryKindSeparateLinesOnce)
{
    // Every separator is tried with every ending. Even "\r\n\r\n" and "\n\r" must give three rows,
    // because a run of breaks ends a line only once, and the ending "\n\n\r" must add no row.
    const char *const separators[] = {"\r\n", "\r", "\n", "\n\r", "\r\n\r\n"};
    const char *const endings[] = {"", "\r\n", "\n\n\r"};
    for (const char *separator : separators) {
        for (const char *ending : endings) {
            SCOPED_TRACE(testing::Message() << "separator " << testing::PrintToString(separator)
                                            << " ending " << testing::PrintToString(ending));
            HeadlessAnalysis app;
            app.view.SetText(Field::txtGivenMap, std::string("#####") + separator + "#@$.#"
                                                     + separator + "#####" + ending);
            // The expected counts are 3 rows, width 5, one box, one goal, one sokoban, none on a
            // goal and no errors.
            expectRead(read(app.logic), {3, 5, 1, 1, 1, 0, 0});
            // Rows and columns count from 1, so the '@', the second character of the second line,
            // sits at (2, 2). Its start square is marked as visited.
            EXPECT_EQ(app.logic.MannRow, 2);
            EXPECT_EQ(app.logic.MannCol, 2);
            EXPECT_EQ(app.logic.Board(2, 2), Square::sokoban);
            EXPECT_EQ(app.logic.Board(2, 3), Square::box);
            EXPECT_EQ(app.logic.Board(2, 4), Square::goal);
            EXPECT_EQ(app.logic.UsedBoard(2, 3), Square::box);
            EXPECT_EQ(app.logic.Visited(2, 2), 1);
            EXPECT_EQ(app.logic.MapLines(2), U"#@$.#");
        }
    }
}

TEST(LevelReader, CountsAndShapes)
{
    const struct
    {
        const char *name;
        std::string text;
        ReadResult expected;
    } cases[] = {
        {"empty", "", {0, 0, 0, 0, 0, 0, 0}},
        {"only line breaks", "\r\n\r\n", {0, 0, 0, 0, 0, 0, 0}},
        {"a break first leaves row 1 empty", "\n#####\n#@$.#\n#####", {4, 5, 1, 1, 1, 0, 0}},
        {"the last line is the longest", "###\n#@$.#  ", {2, 7, 1, 1, 1, 0, 0}},
        {"on goals", "#+*#", {1, 4, 1, 2, 1, 1, 0}},
        {"foreign symbols take a column each", "#-_\t9a#", {1, 7, 0, 0, 0, 0, 5}},
        {"a non-ASCII character counts once", "#\u00e9\u4e2d@#", {1, 5, 0, 0, 1, 0, 2}},
        {"a line of spaces is a line", "#\n   \n#", {3, 3, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        app.view.SetText(Field::txtGivenMap, c.text);
        expectRead(read(app.logic), c.expected);
    }
}

TEST(LevelReader, SokobanPositionIsTheLastOneRead)
{
    HeadlessAnalysis app;
    app.view.SetText(Field::txtGivenMap, "#@ #\n# +#");
    read(app.logic);
    EXPECT_EQ(app.logic.Sokobans, 2);
    EXPECT_EQ(app.logic.MannRow, 2);
    EXPECT_EQ(app.logic.MannCol, 3);
    EXPECT_EQ(app.logic.Visited(1, 2), 1);
    EXPECT_EQ(app.logic.Visited(2, 3), 1);

    // A level without a sokoban leaves the position of the one before.
    app.view.SetText(Field::txtGivenMap, "#$.#");
    read(app.logic);
    EXPECT_EQ(app.logic.MannRow, 2);
    EXPECT_EQ(app.logic.MannCol, 3);
    EXPECT_EQ(app.logic.Visited(2, 3), 0);
    EXPECT_EQ(app.logic.MapLines(2), U"");
}

// Beyond 50 rows or 50 columns nothing is stored; every character there is a symbol error,
// while the height and width still say what the text holds.
TEST(LevelReader, TextsBeyondTheModel)
{
    const std::string wideLine = "#@" + std::string(58, '$');
    std::string tallLevel;
    for (int r = 0; r < 60; ++r)
        tallLevel += "#.\n";
    const struct
    {
        const char *name;
        std::string text;
        ReadResult expected;
    } cases[] = {
        {"a line of 60", wideLine, {1, 60, 48, 0, 1, 0, 10}},
        {"60 lines", tallLevel, {60, 2, 0, 50, 0, 0, 20}},
        {"a line of 40,000", std::string(40000, ' '), {1, 32767, 0, 0, 0, 0, 32767}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        // analyse is used rather than read so the test also sees the NO verdict and confirms that
        // the run returns to idle.
        app.analyse(c.text, "");
        expectRead({app.logic.Rows, app.logic.Width, app.logic.Boxes, app.logic.Goals,
                    app.logic.Sokobans, app.logic.BoxesOnGoal, app.logic.MapErrors},
                   c.expected);
        EXPECT_EQ(app.text(Field::lblValidMap), "NO");
        EXPECT_TRUE(app.logic.AnalysisIdle);
    }
}

TEST(LevelVerdict, ValidOnlyWithBoxesEqualGoalsOneSokobanAndNoForeignSymbol)
{
    const struct
    {
        const char *name;
        std::vector<std::string> level;
        const char *verdict;
    } cases[] = {
        {"valid", oneBoxLevel, "YES"},
        {"no box", {"####", "#@ #", "####"}, "NO"},
        {"two sokobans", {"######", "#@$.@#", "######"}, "NO"},
        {"more boxes than goals", {"######", "#@$$.#", "######"}, "NO"},
        {"one foreign symbol", {"######", "#@$.-#", "######"}, "NO"},
        {"empty", {}, "NO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        app.analyse(crlfLines(c.level), "R");
        EXPECT_EQ(app.text(Field::lblValidMap), c.verdict);
        // An invalid level is never replayed, so the move count and the board area stay blank and
        // the solution text is left untouched.
        if (std::string(c.verdict) == "NO") {
            // No replay: the solution's figures stay blank.
            EXPECT_EQ(app.text(Field::lblMoves), "");
            EXPECT_EQ(app.text(Field::txtSolutionControl), "");
            EXPECT_EQ(app.text(Field::txtSolution), "R");
        }
    }
}

// An empty level shows every count as "0" rather than blank.
TEST(LevelVerdict, EmptyLevelShowsZeroCounts)
{
    HeadlessAnalysis app;
    app.analyse("", "");
    for (Field f : {Field::lblHeight, Field::lblWidth, Field::lblBoxes, Field::lblGoals,
                    Field::lblMann, Field::lblErrors})
        EXPECT_EQ(app.text(f), "0") << fieldName(f);
    EXPECT_EQ(app.text(Field::lblValidMap), "NO");
}

// The first symbol error is placed as a person finds it: lines as the reader splits them (a run
// of line breaks ends one line, breaks before the first character leave line 1 empty), columns in
// characters from 1, and the character by its code, named where it cannot be seen.
TEST(LevelReader, FirstErrorIsPlacedAndNamed)
{
    const std::string wall50(50, '#');
    std::string tallLevel;
    for (int r = 0; r < 51; ++r)
        tallLevel += "#\n";
    const struct
    {
        const char *name;
        std::string text;
        int line, column;
        char32_t character;
        MapError::Kind kind;
        const char *place;
    } cases[] = {
        {"a byte order mark first", "\xEF\xBB\xBF#####\r\n#@$.#", 1, 1, 0xFEFF,
         MapError::Kind::NotASymbol, "line 1, column 1, U+FEFF byte order mark"},
        {"a tab in a line", "#####\r\n#@\t$.#", 2, 3, 0x09, MapError::Kind::NotASymbol,
         "line 2, column 3, U+0009 tab"},
        {"a no-break space", "#\xC2\xA0@#", 1, 2, 0xA0, MapError::Kind::NotASymbol,
         "line 1, column 2, U+00A0 no-break space"},
        {"a letter", "#@$.x#", 1, 5, U'x', MapError::Kind::NotASymbol,
         "line 1, column 5, U+0078 \"x\""},
        {"a character beyond the 16-bit codes", "##\xF0\x9F\x98\x80#", 1, 3, 0x1F600,
         MapError::Kind::NotASymbol, "line 1, column 3, U+1F600 \"\xF0\x9F\x98\x80\""},
        {"a byte that is not UTF-8", "#\xFF#", 1, 2, 0xFFFD, MapError::Kind::NotASymbol,
         "line 1, column 2, U+FFFD replacement character"},
        {"empty lines between lines are not counted", "###\r\n\r\n\n#@#\n\n\r#-#", 3, 2, U'-',
         MapError::Kind::NotASymbol, "line 3, column 2, U+002D \"-\""},
        {"breaks before the first line leave line 1 empty", "\n\n#\u200B#", 2, 2, 0x200B,
         MapError::Kind::NotASymbol, "line 2, column 2, U+200B zero-width space"},
        {"of several errors the first is named", "#@#\n#x\t\xEF\xBB\xBF\n-", 2, 2, U'x',
         MapError::Kind::NotASymbol, "line 2, column 2, U+0078 \"x\""},
        {"a wall in column 51", wall50 + "#", 1, 51, U'#', MapError::Kind::BeyondColumns,
         "line 1, column 51, U+0023 \"#\", beyond 50 columns"},
        {"a space in column 51", "\n" + wall50 + "  ", 2, 51, U' ', MapError::Kind::BeyondColumns,
         "line 2, column 51, U+0020 space, beyond 50 columns"},
        {"a wall in line 51", tallLevel, 51, 1, U'#', MapError::Kind::BeyondLines,
         "line 51, column 1, U+0023 \"#\", beyond 50 lines"},
        {"an error within the limits before one beyond", "#\x7F" + std::string(60, '#'), 1, 2, 0x7F,
         MapError::Kind::NotASymbol, "line 1, column 2, U+007F delete"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        app.view.SetText(Field::txtGivenMap, c.text);
        app.logic.ReadGivenMap();
        const std::optional<MapError> &error = app.logic.FirstMapError;
        // ASSERT stops the case before the error is dereferenced when none was recorded.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->column, c.column);
        EXPECT_EQ(error->character, c.character);
        EXPECT_EQ(error->kind, c.kind);
        // mapErrorPlace writes the line, the column and the shown character, then a "beyond 50"
        // clause for the two beyond kinds.
        EXPECT_EQ(mapErrorPlace(*error), c.place);
    }
}

// The first error goes with the counts it belongs to: none for a level without errors, none once
// an edit of the level blanks the counts, and each run places its own.
TEST(LevelReader, FirstErrorLastsAsLongAsTheCountsShown)
{
    HeadlessAnalysis app;
    // The '-' in column 5 is the first error. mapErrorNote puts "First error: " before its place
    // and adds a line listing the symbols a level may hold.
    app.analyse("#@$.-#", "");
    ASSERT_TRUE(app.logic.FirstMapError.has_value());
    EXPECT_EQ(app.logic.FirstMapError->column, 5);
    EXPECT_EQ(mapErrorNote(app.logic.FirstMapError),
              "First error: line 1, column 5, U+002D \"-\"\n"
              "A level is made of # @ + $ * . and the space.");

    // Pasting into the level area blanks the error count and drops the first error with it, so the
    // note becomes empty.
    app.view.paste(Field::txtGivenMap, "#@$.#x");
    EXPECT_EQ(app.text(Field::lblErrors), "");
    EXPECT_FALSE(app.logic.FirstMapError.has_value());
    EXPECT_EQ(mapErrorNote(app.logic.FirstMapError), "");

    // A new run places its own first error, here the 'x' in column 6.
    app.analyse("#@$.#x", "");
    ASSERT_TRUE(app.logic.FirstMapError.has_value());
    EXPECT_EQ(app.logic.FirstMapError->column, 6);

    // A replay reuses the error count for the solution's letters; the level's first error stays
    // none.
    app.analyse(crlfLines(oneBoxLevel), "Rx");
    EXPECT_EQ(app.text(Field::lblErrors), "0");
    EXPECT_FALSE(app.logic.FirstMapError.has_value());
}

// Control and invisible characters are shown by their code and a name, and visible ones by their
// code and the character itself in quotes, written as UTF-8.
TEST(LevelReader, CharactersAreShownByCodeAndNameOrLook)
{
    const struct
    {
        char32_t character;
        const char *shown;
    } cases[] = {
        {0x00, "U+0000 null"},
        {0x1F, "U+001F control character"},
        {0x85, "U+0085 next line"},
        {0xAD, "U+00AD soft hyphen"},
        {0x2009, "U+2009 space of another width"},
        {0x202E, "U+202E direction control"},
        {0x3000, "U+3000 ideographic space"},
        {0xE0001, "U+E0001 tag character"},
        {U'~', "U+007E \"~\""},
        {0xE9, "U+00E9 \"\xC3\xA9\""},
        {0xFF03, "U+FF03 \"\xEF\xBC\x83\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(shownCharacter(c.character), c.shown);
    }
}
