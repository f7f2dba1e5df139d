/*
 * Checks how a run of HeadlessAnalysis and later edits affect each other. After a finished run,
 * the first edit of the level or the solution blanks every field in resultFields and leaves the
 * inputs alone. Edits made from the pump-events hook during a run blank nothing, and a second
 * press of analyse reads back the text the first run wrote. A press made during a run is ignored,
 * and requestStop ends the run after its current step. Each test builds a fresh app, drives it
 * through view.SetText, analyse or logic.btnAnalyse_Click, and reads every area back through
 * app.text.
 */
#include "tests/support/analysis_fixture.h"
#include "tests/support/result_fields.h"

namespace {

// Counts the result fields whose text is empty. The tests expect 0 right after a run and
// resultCount after the first edit, so a partial blanking fails either way.
int blankResults(const HeadlessAnalysis &app)
{
    int blank = 0;
    for (Field f : resultFields)
        blank += app.text(f).empty() ? 1 : 0;
    return blank;
}

// Holds the number of entries in resultFields as an int, so it compares directly with
// blankResults.
constexpr int resultCount = static_cast<int>(std::size(resultFields));

} // namespace

TEST(AnalysisRun, FirstEditAfterARunBlanksEveryResultAndKeepsTheInputs)
{
    // Each input area is edited on its own fresh app, so one area's blanking cannot hide whether
    // the other edit blanks.
    for (Field edited : {Field::txtGivenMap, Field::txtSolution}) {
        SCOPED_TRACE(std::string(fieldName(edited)));
        HeadlessAnalysis app;
        app.analyse(crlfLines(oneBoxLevel), "R", false, "0");
        ASSERT_EQ(blankResults(app), 0);

        const std::string level = app.text(Field::txtGivenMap);
        const std::string solution = app.text(Field::txtSolution);
        // Appending a space changes the text, which makes this the first input edit after the run.
        app.view.SetText(edited, app.text(edited) + " ");
        EXPECT_EQ(blankResults(app), resultCount);
        EXPECT_TRUE(app.logic.AnalysisCleared);
        EXPECT_EQ(app.text(Field::txtSlowDown), "0");
        // The input area that was not edited must still hold exactly what it held before the edit.
        EXPECT_EQ(app.text(edited == Field::txtGivenMap ? Field::txtSolution : Field::txtGivenMap),
                  edited == Field::txtGivenMap ? solution : level);
    }
}

TEST(AnalysisRun, EditsDuringARunBlankNothing)
{
    HeadlessAnalysis app;
    // The hook runs each time the run pumps events, so both input areas are overwritten while the
    // replay is still going.
    app.view.onPumpEvents([&] {
        app.view.SetText(Field::txtGivenMap, "edited during the run");
        app.view.SetText(Field::txtSolution, "edited too");
    });
    // "RRd" is three valid moves that do not finish levelE, so the map is valid and the level is
    // not solved.
    app.analyse(crlfLines(levelE), "RRd");
    EXPECT_EQ(app.text(Field::lblMoves), "3");
    EXPECT_EQ(app.text(Field::lblValidMap), "YES");
    EXPECT_EQ(app.text(Field::lblSolved), "NO");
    // The replay works on its own copy: the solution is written back over the edit.
    EXPECT_EQ(app.text(Field::txtSolution), "RRd");
    // The level is not written back, so the edit made during the run stays.
    EXPECT_EQ(app.text(Field::txtGivenMap), "edited during the run");
    EXPECT_FALSE(app.logic.AnalysisCleared);

    // Edits of the other areas after a run blank nothing; the first input edit does.
    for (Field other : {Field::txtSlowDown, Field::txtSolutionControl, Field::txtUsedMap})
        app.view.SetText(other, "x");
    // Edits of the slow-down, board and used-map areas leave the move count standing.
    EXPECT_EQ(app.text(Field::lblMoves), "3");
    // Emptying the level still counts as the first input edit, so it blanks the move count.
    app.view.SetText(Field::txtGivenMap, "");
    EXPECT_EQ(app.text(Field::lblMoves), "");
}

TEST(AnalysisRun, AnalyseTwiceWithoutAnEdit)
{
    // In each case, answers scripts the replies to the view's questions, and the second-run fields
    // hold what the second press must show. secondQuestions counts only the questions raised by
    // that second press.
    const struct
    {
        const char *name;
        std::string solution;
        std::deque<bool> answers;
        const char *secondMoves;
        const char *secondValid;
        int secondQuestions;
    } cases[] = {
        // The corrected text was written back, so no question comes up again.
        {"corrected and valid", "RRDlldRR", {true}, "8", "YES", 0},
        // The split text of the first run is read back: it ends at its line break.
        {"ended by an error after a step", "RRdl ldRR", {}, "4", "NO", 0},
        {"ended by an error at the first letter", "L", {}, "0", "NO", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        app.view.scriptAnswers(c.answers);
        app.analyse(crlfLines(levelE), c.solution);
        // The questions asked by the first run are noted here, so the check below counts only the
        // second press's questions.
        const auto firstQuestions = app.view.questions().size();
        app.logic.btnAnalyse_Click();
        EXPECT_EQ(app.text(Field::lblMoves), c.secondMoves);
        EXPECT_EQ(app.text(Field::lblValidSolution), c.secondValid);
        // The solution error count is expected to be "0" for a valid replay and "1" for one ended
        // by an error.
        EXPECT_EQ(app.text(Field::lblSolErrors), std::string(c.secondValid) == "YES" ? "0" : "1");
        EXPECT_EQ(static_cast<int>(app.view.questions().size() - firstQuestions),
                  c.secondQuestions);
    }
}

TEST(AnalysisRun, AnalysePressedDuringARunDoesNothing)
{
    HeadlessAnalysis app;
    // The hook presses analyse at every pump. With the eight letters of RRdlldRR the test expects
    // eight pumps, and the results must match an undisturbed run.
    int nestedPresses = 0;
    app.view.onPumpEvents([&] {
        ++nestedPresses;
        app.logic.btnAnalyse_Click();
    });
    app.analyse(crlfLines(levelE), "RRdlldRR");
    EXPECT_EQ(nestedPresses, 8);
    EXPECT_EQ(app.text(Field::lblMoves), "8");
    EXPECT_EQ(app.text(Field::lblValidSolution), "YES");
    // AnalysisIdle must be true again once the run ends, even though presses came in during it.
    EXPECT_TRUE(app.logic.AnalysisIdle);
}

TEST(AnalysisRun, StopEndsTheRunAfterTheCurrentStep)
{
    HeadlessAnalysis app;
    // At the third pump a stop is requested. The run must finish that step and go no further,
    // leaving 3 moves and an unsolved level.
    app.view.onPumpEvents([&] {
        if (app.view.pumpCount() == 3)
            app.logic.requestStop();
    });
    app.analyse(crlfLines(levelE), "RRdlldRR");
    EXPECT_EQ(app.view.pumpCount(), 3);
    EXPECT_EQ(app.text(Field::lblMoves), "3");
    EXPECT_EQ(app.text(Field::lblSolved), "NO");
    EXPECT_TRUE(app.logic.AnalysisIdle);

    // The next run is not affected.
    app.view.onPumpEvents({});
    app.logic.btnAnalyse_Click();
    EXPECT_EQ(app.text(Field::lblValidSolution), "YES");
}

TEST(AnalysisRun, MapSolvedBesideAnInvalidSolution)
{
    // Every box starts on a goal, and the first letter is not a move.
    HeadlessAnalysis app;
    // The level's only box is the '*', which sits on a goal from the start, and "x" is not a move
    // letter.
    app.analyse(crlfLines({"#####", "#@ *#", "#####"}), "x");
    EXPECT_EQ(app.text(Field::lblSolved), "YES");
    EXPECT_EQ(app.text(Field::lblValidSolution), "NO");
    // The used map stays empty and the solution text is left as typed.
    EXPECT_EQ(app.text(Field::txtUsedMap), "");
    EXPECT_EQ(app.text(Field::txtSolution), "x");
}

TEST(AnalysisRun, EmptySolutionIsValidOnlyWhenEveryBoxStartsOnAGoal)
{
    HeadlessAnalysis app;
    // A solution made only of a line break counts as empty. It is valid here, it is written back
    // as "", and the used map becomes a 3x3 frame of walls around the sokoban.
    app.analyse(crlfLines({"#####", "#@ *#", "#####"}), "\r\n");
    EXPECT_EQ(app.text(Field::lblValidSolution), "YES");
    EXPECT_EQ(app.text(Field::txtSolution), "");
    EXPECT_EQ(app.text(Field::txtUsedMap), crlfLines({"###", "#@#", "###"}));

    // The box in oneBoxLevel does not start on a goal, so the empty solution is invalid and no
    // used map is drawn.
    app.analyse(crlfLines(oneBoxLevel), "");
    EXPECT_EQ(app.text(Field::lblSolved), "NO");
    EXPECT_EQ(app.text(Field::lblValidSolution), "NO");
    EXPECT_EQ(app.text(Field::txtUsedMap), "");
}
