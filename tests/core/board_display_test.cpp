/*
 * Checks the board text drawn into txtSolutionControl. After ReadGivenMap and CopyMapToSolution,
 * each level line appears with its own length and a CR LF, and calling ShowSolution again produces
 * the same text. ChangeLine redraws one square from its Board code.
 */
#include "tests/support/analysis_fixture.h"

// Lines ending in a bare LF come out ending in CR LF, a short last line such as "###" is not
// padded, and a leading break shows as an empty first line.
TEST(BoardDisplay, CopyShowsEveryLineWithItsOwnLengthAndCrLf)
{
    const struct
    {
        const char *name;
        std::string level;
        std::string board;
    } cases[] = {
        {"three lines", "#####\n#@$.#\n#####", "#####\r\n#@$.#\r\n#####\r\n"},
        {"lines keep their lengths", "#####\r\n#@$.#\r\n###", "#####\r\n#@$.#\r\n###\r\n"},
        {"a leading break shows an empty first line", "\n#####\n#@$.#\n#####",
         "\r\n#####\r\n#@$.#\r\n#####\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        app.view.SetText(Field::txtGivenMap, c.level);
        app.logic.ReadGivenMap();
        app.logic.CopyMapToSolution();
        EXPECT_EQ(app.text(Field::txtSolutionControl), c.board);
        app.logic.ShowSolution();
        EXPECT_EQ(app.text(Field::txtSolutionControl), c.board) << "shown twice, same text";
    }
}

TEST(BoardDisplay, ChangeLineDrawsTheSquaresCode)
{
    HeadlessAnalysis app;
    app.view.SetText(Field::txtGivenMap, "#######\n#@$. *#\n#######");
    app.logic.ReadGivenMap();
    app.logic.CopyMapToSolution();

    // The Board codes run 0 floor, 2 goal, 3 box, 4 sokoban, 5 box on goal and 6 sokoban on goal.
    // Board(2, 4) is drawn at SolutionLines(2)[3], because board columns count from 1.
    const struct
    {
        std::int16_t code;
        char32_t drawn;
    } codes[] = {{0, U' '}, {2, U'.'}, {3, U'$'}, {4, U'@'}, {5, U'*'}, {6, U'+'}};
    for (const auto &c : codes) {
        SCOPED_TRACE(c.code);
        app.logic.Board(2, 4) = c.code;
        app.logic.ChangeLine(2, 4);
        EXPECT_EQ(app.logic.SolutionLines(2)[3], c.drawn);
    }
    // Walls and unknown codes leave the line as it is, and so do squares outside it.
    const std::u32string before = app.logic.SolutionLines(2);
    for (std::int16_t code : {std::int16_t{1}, std::int16_t{7}, std::int16_t{-1}}) {
        app.logic.Board(2, 4) = code;
        app.logic.ChangeLine(2, 4);
    }
    app.logic.ChangeLine(0, 0);
    app.logic.ChangeLine(2, 8);
    app.logic.ChangeLine(4, 1);
    EXPECT_EQ(app.logic.SolutionLines(2), before);
}
