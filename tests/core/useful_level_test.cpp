/*
 * Checks the used map that an analysis derives from a level and a valid solution, and the figures
 * shown beside it. Squares the solution never reaches become wall, a box that starts on its goal
 * and never moves is dropped, and the map is cut down around what is used. Each case runs on its
 * own HeadlessAnalysis. The last two tests show a later analysis replacing earlier bounds, and an
 * invalid solution leaving the map blank.
 */
#include "tests/support/analysis_fixture.h"

TEST(UsefulLevel, CutsTheLevelDownToTheUsedSquares)
{
    using F = Field;
    // Each case lists only the figures it pins. In the third case R never moves the box on its
    // goal, so both go and the six-wide rows shrink to width 5 with one box and one goal.
    const struct
    {
        const char *name;
        std::vector<std::string> level;
        std::string solution;
        std::vector<std::string> useful;
        Figures figures;
    } cases[] = {
        {"nothing to cut",
         oneBoxLevel,
         "R",
         oneBoxLevel,
         {{F::lblUsedHeight, "3"},
          {F::lblUsedWidth, "5"},
          {F::lblUsedBoxes, "1"},
          {F::lblUsedGoals, "1"},
          {F::lblUsedMann, "1"},
          {F::lblUsedFields, "3"}}},
        {"unused floor becomes wall and the border shrinks",
         {"#######", "#     #", "# @$. #", "#     #", "#######"},
         "R",
         oneBoxLevel,
         {{F::lblUsedHeight, "3"}, {F::lblUsedWidth, "5"}, {F::lblUsedFields, "3"}}},
        {"a box that starts on a goal and never moves is dropped",
         {"######", "#@$.*#", "######"},
         "R",
         oneBoxLevel,
         {{F::lblUsedWidth, "5"}, {F::lblUsedBoxes, "1"}, {F::lblUsedGoals, "1"}}},
        {"floor beyond a short line shows as wall",
         {"#####", "#@$.#", "#  #", "#####"},
         "R",
         oneBoxLevel,
         {{F::lblUsedHeight, "3"}}},
        {"the start position is shown, not the end",
         levelE,
         "RRdlldRR",
         {"######", "#@$ .#", "#   ##", "# $ .#", "######"},
         {{F::lblUsedWidth, "6"},
          {F::lblUsedBoxes, "2"},
          {F::lblUsedGoals, "2"},
          {F::lblUsedFields, "11"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        app.analyse(crlfLines(c.level), c.solution);
        // The used map appears only for a valid solution, so a case that fails here stops before
        // its map and figures are compared.
        ASSERT_EQ(app.text(Field::lblValidSolution), "YES");
        EXPECT_EQ(app.text(Field::txtUsedMap), crlfLines(c.useful));
        expectFigures(app, c.figures);
    }
}

// A level whose used squares reach its edge (no wall around them) is cut to the rectangle
// around them, widened by one square where the level has room.
TEST(UsefulLevel, OpenLevelsKeepTheRectangleAroundTheUsedSquares)
{
    const struct
    {
        const char *name;
        std::vector<std::string> level;
        std::string solution;
        std::vector<std::string> useful;
    } cases[] = {
        {"one line", {"@$. "}, "R", {"@$.#"}},
        {"open on the left", {"###", "@$.", "   ", "###"}, "R", {"###", "@$.", "###"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        app.analyse(crlfLines(c.level), c.solution);
        ASSERT_EQ(app.text(Field::lblValidSolution), "YES");
        EXPECT_EQ(app.text(Field::txtUsedMap), crlfLines(c.useful));
    }
}

TEST(UsefulLevel, BoundsAndTextStartAfreshEveryAnalysis)
{
    HeadlessAnalysis app;
    // levelE's map is five rows by six, so height 1 and width 3 after the one-line level show that
    // no earlier bound survives.
    app.analyse(crlfLines(levelE), "RRdlldRR");
    app.analyse(crlfLines({"@$."}), "R");
    EXPECT_EQ(app.text(Field::txtUsedMap), crlfLines({"@$."}));
    EXPECT_EQ(app.text(Field::lblUsedHeight), "1");
    EXPECT_EQ(app.text(Field::lblUsedWidth), "3");
}

TEST(UsefulLevel, NotShownForAnInvalidSolution)
{
    HeadlessAnalysis app;
    // RRd is only the start of the solution used with levelE above, so the analysis rejects it and
    // both the map and the height stay empty.
    app.analyse(crlfLines(levelE), "RRd");
    EXPECT_EQ(app.text(Field::txtUsedMap), "");
    EXPECT_EQ(app.text(Field::lblUsedHeight), "");
}
