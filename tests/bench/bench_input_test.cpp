/*
 * Checks the long benchmark input from both sides. The level is read as text: fifty rows of fifty
 * characters, each starting and ending with a wall, with full-wall first and last rows. The
 * solution is run through a full analysis under the default rule: all 32766 letters must replay
 * and solve the level with no errors, corrections or questions. The pushes must be a mix of
 * several boxes' moves and pushes.
 */
#include "bench/bench_input.h"
#include "headless/headless_analysis.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// getline drops each '\n', so a final newline adds no empty last row and fifty rows count as
// fifty.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// std::stoi throws on a label that is not a number, and the test then fails instead of comparing a
// wrong count.
int count(const std::string &text)
{
    return std::stoi(text);
}

} // namespace

TEST(LongBenchInput, LevelIsFiftyLinesOfFiftyClosedByWalls)
{
    const BenchInput input = longBenchInput();
    ASSERT_FALSE(input.level.empty());
    // A last '\n' and no '\r' keep the rows from carrying a stray carriage return that would make
    // each one 51 characters long.
    EXPECT_EQ(input.level.back(), '\n');
    EXPECT_EQ(input.level.find('\r'), std::string::npos);

    const std::vector<std::string> lines = linesOf(input.level);
    ASSERT_EQ(lines.size(), 50u);
    for (std::size_t r = 0; r < lines.size(); ++r) {
        SCOPED_TRACE("line " + std::to_string(r + 1));
        ASSERT_EQ(lines[r].size(), 50u);
        EXPECT_EQ(lines[r].front(), '#');
        EXPECT_EQ(lines[r].back(), '#');
    }
    EXPECT_EQ(lines.front(), std::string(50, '#'));
    EXPECT_EQ(lines.back(), std::string(50, '#'));
}

// The whole replay: every letter passes under the strict rule and the last one solves the level.
TEST(LongBenchInput, SolutionReplaysToItsLastLetterAndSolvesThere)
{
    const BenchInput input = longBenchInput();
    ASSERT_EQ(input.solution.size(), 32766u);

    HeadlessAnalysis app;
    app.analyse(input.level, input.solution);
    using F = Field;
    EXPECT_EQ(app.text(F::lblValidMap), "YES");
    EXPECT_EQ(app.text(F::lblHeight), "50");
    EXPECT_EQ(app.text(F::lblWidth), "50");
    EXPECT_EQ(app.text(F::lblMann), "1");
    // More than one box, so the later counts of changes and steps can exceed one.
    EXPECT_GT(count(app.text(F::lblBoxes)), 1);

    EXPECT_EQ(app.text(F::lblSolved), "YES");
    EXPECT_EQ(app.text(F::lblValidSolution), "YES");
    EXPECT_EQ(app.text(F::lblMoves), "32766");
    EXPECT_EQ(app.text(F::lblUnusedMoves), "0");
    EXPECT_EQ(app.text(F::lblSolErrors), "0");
    EXPECT_EQ(app.text(F::lblCorrections), "0");
    // Solved means every box stands on a goal, so the two counts must be equal.
    EXPECT_EQ(app.text(F::lblBoxesOnGoal), app.text(F::lblBoxes));
    EXPECT_TRUE(app.view.questions().empty());

    // Moves and pushes of several boxes, mixed.
    const int pushes = count(app.text(F::lblPushes));
    EXPECT_GT(pushes, 0);
    // Fewer pushes than letters means some letters are plain moves.
    EXPECT_LT(pushes, 32766);
    EXPECT_GT(count(app.text(F::lblChanges)), 1);
    EXPECT_GT(count(app.text(F::lblSteps)), 1);
}
