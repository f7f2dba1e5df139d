#include "tests/support/analysis_fixture.h"

namespace {

struct ReadResult
{
    int rows, width, boxes, goals, sokobans, boxesOnGoal, errors;
};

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
    const char *const separators[] = {"\r\n", "\r", "\n", "\n\r", "\r\n\r\n"};
    const char *const endings[] = {"", "\r\n", "\n\n\r"};
    for (const char *separator : separators) {
        for (const char *ending : endings) {
            SCOPED_TRACE(testing::Message() << "separator " << testing::PrintToString(separator)
                                            << " ending " << testing::PrintToString(ending));
            HeadlessAnalysis app;
            app.view.SetText(Field::txtGivenMap, std::string("#####") + separator + "#@$.#"
                                                     + separator + "#####" + ending);
            expectRead(read(app.logic), {3, 5, 1, 1, 1, 0, 0});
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
        if (std::string(c.verdict) == "NO") {
            // No replay: the solution's figures stay blank.
            EXPECT_EQ(app.text(Field::lblMoves), "");
            EXPECT_EQ(app.text(Field::txtSolutionControl), "");
            EXPECT_EQ(app.text(Field::txtSolution), "R");
        }
    }
}

TEST(LevelVerdict, EmptyLevelShowsZeroCounts)
{
    HeadlessAnalysis app;
    app.analyse("", "");
    for (Field f : {Field::lblHeight, Field::lblWidth, Field::lblBoxes, Field::lblGoals,
                    Field::lblMann, Field::lblErrors})
        EXPECT_EQ(app.text(f), "0") << fieldName(f);
    EXPECT_EQ(app.text(Field::lblValidMap), "NO");
}
