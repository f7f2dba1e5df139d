// Inputs far beyond the level model and the 16-bit positions: the run ends normally, squares stay
// inside the grids, counts stop at 32,767, and the user's texts are kept.
#include "fuzz/analysis_invariants.h"
#include "tests/support/analysis_fixture.h"

#include <gmock/gmock.h>

namespace {

constexpr std::size_t tenMegabytes = 10 * 1024 * 1024;
const std::string breaks = "\r\n\r\n";

// A corridor in which "r" and "l" walk back and forth for ever without touching the box.
const std::vector<std::string> corridor = {"######", "#@ $.#", "######"};

std::string repeated(std::string_view piece, std::size_t count)
{
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

struct LevelCase
{
    const char *name;
    std::string level;
    Figures figures;
};

} // namespace

TEST(OversizedLevel, CountsWhatTheTextHoldsAndStoresOnlyTheModel)
{
    using F = Field;
    // Sixty lines of sixty characters, walled, with the box, the goal and the sokoban inside the
    // first fifty: the 1,100 characters beyond row or column 50 are symbol errors.
    std::vector<std::string> sixtyBySixty(60, "#" + std::string(58, ' ') + "#");
    sixtyBySixty.front() = sixtyBySixty.back() = std::string(60, '#');
    sixtyBySixty[1].replace(1, 3, "@$.");
    // The same with a second box and goal at column 55: outside the model, they are not counted.
    std::vector<std::string> boxBeyond = sixtyBySixty;
    boxBeyond[2].replace(54, 2, "$.");

    const std::vector<LevelCase> cases = {
        {"60 by 60",
         crlfLines(sixtyBySixty),
         {{F::lblHeight, "60"},
          {F::lblWidth, "60"},
          {F::lblBoxes, "1"},
          {F::lblGoals, "1"},
          {F::lblMann, "1"},
          {F::lblErrors, "1100"},
          {F::lblValidMap, "NO"}}},
        {"60 by 60, a box beyond column 50",
         crlfLines(boxBeyond),
         {{F::lblBoxes, "1"}, {F::lblGoals, "1"}, {F::lblErrors, "1100"}}},
        {"a line of 10,000 characters",
         crlfLines({"#####", "#@$.#" + std::string(9995, ' '), "#####"}),
         {{F::lblHeight, "3"},
          {F::lblWidth, "10000"},
          {F::lblBoxes, "1"},
          {F::lblErrors, "9950"},
          {F::lblValidMap, "NO"}}},
        {"10 MB on one line",
         std::string(tenMegabytes, '#'),
         {{F::lblHeight, "1"},
          {F::lblWidth, "32767"},
          {F::lblErrors, "32767"},
          {F::lblValidMap, "NO"}}},
        {"10 MB of level lines",
         repeated(crlfLines(levelE), tenMegabytes / crlfLines(levelE).size()),
         {{F::lblHeight, "32767"},
          {F::lblWidth, "7"},
          {F::lblBoxes, "20"},
          {F::lblGoals, "20"},
          {F::lblMann, "10"},
          {F::lblErrors, "32767"},
          {F::lblValidMap, "NO"}}},
    };
    for (const LevelCase &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        app.analyse(c.level, "R");
        expectFigures(app, c.figures);
        EXPECT_TRUE(app.logic.AnalysisIdle);
        EXPECT_EQ(app.text(F::txtGivenMap), c.level);
        EXPECT_EQ(app.text(F::txtSolution), "R");
        EXPECT_EQ(app.text(F::txtSolutionControl), "");
        EXPECT_EQ(app.text(F::lblMoves), "");
        for (int row = 1; row < Pushtally::gridSize; ++row)
            EXPECT_LE(app.logic.MapLines(row).size(), 50u) << "row " << row;

        // The reader's own check, on a second read by the same checker.
        const int mannRow = app.logic.MannRow;
        const int mannCol = app.logic.MannCol;
        app.logic.ReadGivenMap();
        EXPECT_THAT(levelReadViolations(app.logic, c.level, mannRow, mannCol), testing::IsEmpty());
    }
}

TEST(OversizedSolution, TenMegabytesReplayUpToTheirFirstErrorOrTheSolvingStep)
{
    using F = Field;
    const std::string junk(tenMegabytes, 'x');
    HeadlessAnalysis atOnce;
    atOnce.analyse(crlfLines(levelE), junk);
    expectFigures(atOnce, {{F::lblMoves, "0"},
                           {F::lblSolErrors, "1"},
                           {F::lblUnusedMoves, std::to_string(tenMegabytes)},
                           {F::lblSolved, "NO"},
                           {F::lblValidSolution, "NO"}});
    EXPECT_EQ(atOnce.text(F::txtSolution), junk) << "an error at the first letter keeps the text";
    EXPECT_TRUE(atOnce.logic.AnalysisIdle);

    // Solved at the eighth letter: the rest is never read, and the whole text is written back.
    const std::string solvedFirst = "RRdlldRR" + std::string(tenMegabytes - 8, 'u');
    HeadlessAnalysis solved;
    solved.analyse(crlfLines(levelE), solvedFirst);
    expectFigures(solved, {{F::lblMoves, "8"},
                           {F::lblSolErrors, "0"},
                           {F::lblUnusedMoves, std::to_string(tenMegabytes - 8)},
                           {F::lblSolved, "YES"},
                           {F::lblValidSolution, "YES"},
                           {F::lblUsedHeight, "5"}});
    EXPECT_EQ(solved.text(F::txtSolution), solvedFirst);
}

// Positions are 16-bit: the letter at 32,767 is an error step without a question, so a longer
// solution replays up to there and ends "Valid" NO; the counts reach 32,767 and do not wrap.
TEST(OversizedSolution, FortyThousandLettersStopAtPosition32767)
{
    using F = Field;
    const std::string moves = repeated("rl", 20000);
    const std::string upperCase = repeated("RL", 20000);
    struct Case
    {
        const char *name;
        std::string solution;
        std::deque<bool> answers;
        std::size_t questions;
        Figures figures;
    };
    const std::vector<Case> cases = {
        {"moves in lower case",
         moves,
         {},
         0,
         {{F::lblMoves, "32766"},
          {F::lblSolErrors, "1"},
          {F::lblCorrections, "0"},
          {F::lblUnusedMoves, "7234"},
          {F::lblSolved, "NO"},
          {F::lblValidSolution, "NO"}}},
        {"every move corrected",
         upperCase,
         std::deque<bool>(40000, true),
         32766,
         {{F::lblMoves, "32766"},
          {F::lblSolErrors, "32767"},
          {F::lblCorrections, "32766"},
          {F::lblUnusedMoves, "7234"},
          {F::lblValidSolution, "NO"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        app.view.scriptAnswers(c.answers);
        app.analyse(crlfLines(corridor), c.solution);
        expectFigures(app, c.figures);
        EXPECT_EQ(app.view.questions().size(), c.questions);
        EXPECT_EQ(app.text(F::txtSolution),
                  moves.substr(0, 32766) + breaks + c.solution.substr(32766));
        EXPECT_TRUE(app.logic.AnalysisIdle);
    }

    AnalysisCase checked;
    checked.level = crlfLines(corridor);
    checked.solution = moves;
    EXPECT_THAT(analysisViolations(checked), testing::IsEmpty());
}
