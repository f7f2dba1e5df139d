/*
 * Each test builds a fresh HeadlessAnalysis, sets up how it will answer correction questions or
 * what it does after each replayed step, runs analyse on a level and a solution, and then checks
 * the shown fields, the logic's own state and the questions that were asked. scriptAnswers and
 * onPumpEvents are called before analyse because they act while the replay runs. The pump callback
 * fires once after each replayed step, so the tests use it to watch the split text, the board, or
 * the pump count at which to click something. Table-driven tests name each row with SCOPED_TRACE
 * so that a failure shows which case broke.
 */
#include "tests/support/analysis_fixture.h"

#include <deque>

namespace {

// One row of the main replay table: a level, the solution typed for it and the rule to judge its
// letters by, what to answer, and what the run must leave behind.
struct ReplayCase
{
    const char *name;
    std::vector<std::string> level;
    std::string solution;
    bool freeRule;
    // One answer for each question the case expects, in the order the questions come; an empty
    // deque fits a case that asks nothing.
    std::deque<bool> answers;
    Figures figures;
    std::string solutionAfter; // what txtSolution holds when the run ends
    // The number of correction questions that must have been asked, compared with the size of the
    // view's question list.
    int questions;
};

// Two CRLF line breaks, which the split text puts right after the last letter replayed; "RR" +
// breaks + "DlldRR" shows a replay that stopped after two letters, before the D.
const std::string breaks = "\r\n\r\n";

// The five-line level with a second box below the first: two boxes, two goals.
const std::vector<std::string> twoRowsOfBoxes = {
    "#######", "#  .  #", "#  $  #", "#@$  .#", "#######",
};

} // namespace

// Runs each case to the end and checks the counters, the text left in txtSolution, the verdicts
// and the number of questions.
TEST(Replay, CountersSplitTextAndVerdicts)
{
    using F = Field;
    // Each case lists only the figures it is about. A worked case: "RRDlldRR" answered No replays
    // two pushes, stops at the D, counts the six letters left as unused, and leaves the text split
    // after "RR". Answered Yes, the same text becomes "RRdlldRR" and solves the level.
    const std::vector<ReplayCase> cases = {
        {"solved at the last letter",
         levelE,
         "RRdlldRR",
         false,
         {},
         {{F::lblMoves, "8"},
          {F::lblPushes, "4"},
          {F::lblInLine, "2"},
          {F::lblChanges, "2"},
          {F::lblSteps, "2"},
          {F::lblBoxesOnGoal, "2"},
          {F::lblUnusedMoves, "0"},
          {F::lblSolErrors, "0"},
          {F::lblCorrections, "0"},
          {F::lblSolved, "YES"},
          {F::lblValidSolution, "YES"}},
         "RRdlldRR",
         0},
        {"solved before the end",
         levelE,
         "RRdlldRRuu",
         false,
         {},
         {{F::lblMoves, "8"},
          {F::lblPushes, "4"},
          {F::lblInLine, "2"},
          {F::lblChanges, "2"},
          {F::lblUnusedMoves, "2"},
          {F::lblSolved, "YES"},
          {F::lblValidSolution, "YES"}},
         "RRdlldRRuu",
         0},
        {"free rule takes either case",
         levelE,
         "rrDLLDrr",
         true,
         {},
         {{F::lblMoves, "8"},
          {F::lblPushes, "4"},
          {F::lblInLine, "2"},
          {F::lblChanges, "2"},
          {F::lblSteps, "2"},
          {F::lblSolErrors, "0"},
          {F::lblValidSolution, "YES"}},
         "rrDLLDrr",
         0},
        {"strict rule corrects every letter",
         levelE,
         "rrDLLDrr",
         false,
         {true, true, true, true, true, true, true, true},
         // Each error step ends the open run of pushes, so the runs split at the corrections.
         {{F::lblSolErrors, "8"},
          {F::lblCorrections, "8"},
          {F::lblMoves, "8"},
          {F::lblInLine, "4"},
          {F::lblValidSolution, "YES"}},
         "RRdlldRR",
         8},
        {"correction accepted",
         levelE,
         "RRDlldRR",
         false,
         {true},
         {{F::lblSolErrors, "1"},
          {F::lblCorrections, "1"},
          {F::lblInLine, "2"},
          {F::lblValidSolution, "YES"},
          {F::lblSolved, "YES"}},
         "RRdlldRR",
         1},
        {"correction refused",
         levelE,
         "RRDlldRR",
         false,
         {false},
         {{F::lblMoves, "2"},
          {F::lblPushes, "2"},
          {F::lblInLine, "1"},
          {F::lblChanges, "1"},
          {F::lblSteps, "1"},
          {F::lblBoxesOnGoal, "1"},
          {F::lblUnusedMoves, "6"},
          {F::lblSolErrors, "1"},
          {F::lblCorrections, "0"},
          {F::lblValidSolution, "NO"},
          {F::lblSolved, "NO"}},
         "RR" + breaks + "DlldRR",
         1},
        {"an error ends a run of pushes, the corrected push opens another",
         levelE,
         "RRdlldRr",
         false,
         {true},
         {{F::lblInLine, "3"},
          {F::lblChanges, "2"},
          {F::lblSolErrors, "1"},
          {F::lblCorrections, "1"},
          {F::lblValidSolution, "YES"}},
         "RRdlldRR",
         1},
        {"a space is an error without a question",
         levelE,
         "RRdl ldRR",
         false,
         {},
         {{F::lblMoves, "4"}, {F::lblSolErrors, "1"}, {F::lblValidSolution, "NO"}},
         "RRdl" + breaks + " ldRR",
         0},
        {"a wall ahead, upper case",
         levelE,
         "L",
         false,
         {},
         {{F::lblMoves, "0"}, {F::lblSolErrors, "1"}, {F::lblValidSolution, "NO"}},
         "L",
         0},
        {"a wall ahead, free rule",
         levelE,
         "l",
         true,
         {},
         {{F::lblMoves, "0"}, {F::lblSolErrors, "1"}},
         "l",
         0},
        {"a box behind the box",
         {"######", "#@$*.#", "######"},
         "R",
         false,
         {},
         {{F::lblSolErrors, "1"}, {F::lblMoves, "0"}},
         "R",
         0},
        {"a box behind the box, wrong case too",
         {"######", "#@$*.#", "######"},
         "r",
         false,
         {},
         {{F::lblSolErrors, "1"}, {F::lblMoves, "0"}},
         "r",
         0},
        {"one session pushes two boxes",
         twoRowsOfBoxes,
         "RRUdR",
         false,
         {},
         {{F::lblMoves, "5"},
          {F::lblPushes, "4"},
          {F::lblInLine, "3"},
          {F::lblChanges, "3"},
          {F::lblSteps, "2"},
          {F::lblBoxesOnGoal, "2"},
          {F::lblSolved, "YES"}},
         "RRUdR",
         0},
        {"the same box again after moves: a new run, no box change",
         levelE,
         "RduRdlldRR",
         false,
         {},
         {{F::lblMoves, "10"},
          {F::lblPushes, "4"},
          {F::lblInLine, "3"},
          {F::lblChanges, "2"},
          {F::lblSteps, "3"},
          {F::lblSolved, "YES"}},
         "RduRdlldRR",
         0},
        {"the same box again after moves, up to the last letter",
         levelE,
         "RduR",
         false,
         {},
         {{F::lblMoves, "4"},
          {F::lblPushes, "2"},
          {F::lblInLine, "2"},
          {F::lblChanges, "1"},
          {F::lblSteps, "2"},
          {F::lblUnusedMoves, "0"},
          {F::lblSolErrors, "0"},
          {F::lblSolved, "NO"}},
         "RduR",
         0},
        {"the same box again after moves, up to the solving step",
         levelE,
         "ddRRulluRduR",
         false,
         {},
         {{F::lblMoves, "12"},
          {F::lblPushes, "4"},
          {F::lblInLine, "3"},
          {F::lblChanges, "2"},
          {F::lblSteps, "3"},
          {F::lblSolved, "YES"}},
         "ddRRulluRduR",
         0},
        {"one push solves it",
         oneBoxLevel,
         "R",
         false,
         {},
         {{F::lblPushes, "1"},
          {F::lblInLine, "1"},
          {F::lblChanges, "1"},
          {F::lblSteps, "1"},
          {F::lblBoxesOnGoal, "1"},
          {F::lblUnusedMoves, "0"},
          {F::lblValidSolution, "YES"}},
         "R",
         0},
        {"a push in lower case corrected",
         oneBoxLevel,
         "r",
         false,
         {true},
         {{F::lblPushes, "1"},
          {F::lblInLine, "1"},
          {F::lblSolErrors, "1"},
          {F::lblCorrections, "1"},
          {F::lblValidSolution, "YES"}},
         "R",
         1},
        {"empty solution",
         levelE,
         "",
         false,
         {},
         {{F::lblMoves, "0"},
          {F::lblUnusedMoves, "0"},
          {F::lblBoxesOnGoal, "0"},
          {F::lblSolErrors, "0"},
          {F::lblSolved, "NO"},
          {F::lblValidSolution, "NO"}},
         "",
         0},
        {"not a letter at the start",
         levelE,
         "x",
         false,
         {},
         {{F::lblSolErrors, "1"}, {F::lblMoves, "0"}, {F::lblValidSolution, "NO"}},
         "x",
         0},
        {"boxes on goals from the start: the first move still replays",
         {"#####", "#@ *#", "#####"},
         "rr",
         false,
         {},
         {{F::lblMoves, "1"},
          {F::lblUnusedMoves, "1"},
          {F::lblSolved, "YES"},
          {F::lblValidSolution, "YES"}},
         "rr",
         0},
        {"after a Yes, a later error without a question ends the replay",
         levelE,
         "RRDl#",
         false,
         {true},
         {{F::lblSolErrors, "2"},
          {F::lblCorrections, "1"},
          {F::lblMoves, "4"},
          {F::lblValidSolution, "NO"}},
         "RRdl" + breaks + "#",
         1},
        {"trailing line breaks are not replayed",
         oneBoxLevel,
         "R\r\n\n\r",
         false,
         {},
         {{F::lblValidSolution, "YES"}, {F::lblUnusedMoves, "0"}},
         "R",
         0},
        {"a line break inside ends the replay",
         levelE,
         "RR\r\ndlldRR",
         false,
         {},
         {{F::lblMoves, "2"}, {F::lblSolErrors, "1"}, {F::lblValidSolution, "NO"}},
         "RR" + breaks + "\r\ndlldRR",
         0},
        {"used up without solving",
         levelE,
         "RRd",
         false,
         {},
         {{F::lblMoves, "3"},
          {F::lblUnusedMoves, "0"},
          {F::lblSolErrors, "0"},
          {F::lblSolved, "NO"},
          {F::lblValidSolution, "NO"}},
         "RRd",
         0},
    };

    for (const ReplayCase &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        // Answers are set before analyse because the questions come while the replay runs.
        app.view.scriptAnswers(c.answers);
        // The level lines are joined with CRLF, as a pasted level would be; the third argument
        // chooses the free rule.
        app.analyse(crlfLines(c.level), c.solution, c.freeRule);
        // Every level here is valid, so any difference comes from the replay and not from reading
        // the map.
        EXPECT_EQ(app.text(Field::lblValidMap), "YES");
        expectFigures(app, c.figures);
        // A replay that ends without an error step shows the whole text, corrected where a
        // question was answered Yes; one that stops on an error shows the text split before the
        // failing letter.
        EXPECT_EQ(app.text(Field::txtSolution), c.solutionAfter);
        EXPECT_EQ(static_cast<int>(app.view.questions().size()), c.questions);
        // However the replay ended, the logic must be idle again once analyse returns.
        EXPECT_TRUE(app.logic.AnalysisIdle);
    }
}

// Checks the wording and the title of the one question a wrong-case letter raises, and what the
// solution holds afterwards.
TEST(Replay, CorrectionQuestionTexts)
{
    const struct
    {
        std::vector<std::string> level;
        std::string solution;
        const char *message;
        const char *correctedSolution;
        std::string shownSolution; // the split text of the last step, or the text as pasted
    } cases[] = {
        {levelE, "RRD", "Replace D by d and continue with corrected move?", "RRd",
         "RR" + breaks + "D"},
        {levelE, "dU", "Replace U by u and continue with corrected move?", "du",
         "d" + breaks + "U"},
        {oneBoxLevel, "r", "Replace r by R and continue with corrected move?", "R", "r"},
    };
    // No answers are scripted, so the single question is answered No and the replay stops at the
    // letter it asked about.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.solution);
        HeadlessAnalysis app;
        app.analyse(crlfLines(c.level), c.solution);
        // ASSERT rather than EXPECT, so the [0] below never indexes an empty list.
        ASSERT_EQ(app.view.questions().size(), 1u);
        EXPECT_EQ(app.view.questions()[0].message, c.message);
        EXPECT_EQ(app.view.questions()[0].title, "Error: wrong move...");
        // After No the letter is corrected all the same, but the run never shows it.
        EXPECT_EQ(app.logic.Solution, c.correctedSolution);
        // On oneBoxLevel the wrong letter is the first one: no step has been replayed, so the text
        // stays as pasted, with no breaks.
        EXPECT_EQ(app.text(Field::txtSolution), c.shownSolution);
    }
}

// Records txtSolution at every pump, which comes after each step, and checks that the breaks move
// forward one letter at a time.
TEST(Replay, SplitTextAfterEveryStep)
{
    HeadlessAnalysis app;
    std::vector<std::string> seen;
    app.view.onPumpEvents([&] { seen.push_back(app.text(Field::txtSolution)); });
    app.analyse(crlfLines(levelE), "RRd");
    // After the last step the breaks still follow "RRd"; the used-up case in the table shows that
    // once the run ends the text reads "RRd" again, without them.
    const std::vector<std::string> expected
        = {"R" + breaks + "Rd", "RR" + breaks + "d", "RRd" + breaks};
    EXPECT_EQ(seen, expected);
}

// Switches the rule from free to strict by clicking its label in the middle of a run, and checks
// that only the letters after the click are judged by the new rule.
TEST(Replay, RuleSwitchedDuringTheReplayJudgesTheFollowingLetters)
{
    HeadlessAnalysis app;
    // Free for the first two letters, strict from the third on: "D" is then a case error.
    app.view.onPumpEvents([&] {
        // The second pump comes after the second letter, so the click lands before the third
        // letter, "D", is judged.
        if (app.view.pumpCount() == 2)
            app.logic.lblLuRdOption_Click();
    });
    app.analyse(crlfLines(levelE), "rrDlldRR", true);
    // With no answers scripted, the question is answered No, so the replay stops after the two
    // letters already made, as lblMoves shows.
    ASSERT_EQ(app.view.questions().size(), 1u);
    EXPECT_EQ(app.view.questions()[0].message, "Replace D by d and continue with corrected move?");
    EXPECT_EQ(app.text(Field::lblMoves), "2");
    // After the click LuRdOption is 1, the same value the label shows with the strict rule
    // caption.
    EXPECT_EQ(app.logic.LuRdOption, 1);
    EXPECT_EQ(app.text(Field::lblLuRdOption), Pushtally::strictRuleCaption);
}

// Checks the board text after each step and the squares left in the board afterwards.
TEST(Replay, BoardTracksEveryStep)
{
    HeadlessAnalysis app;
    std::vector<std::string> boards;
    app.view.onPumpEvents([&] { boards.push_back(app.text(Field::txtSolutionControl)); });
    // Rows and columns count from 1: the sokoban starts at (2, 3), steps onto the goal at (2, 4),
    // then pushes the box from (2, 5) onto the goal at (2, 6).
    app.analyse(crlfLines({"#######", "#$@.$.#", "#######"}), "rR");
    ASSERT_EQ(boards.size(), 2u);
    // Onto a goal the sokoban shows "+", leaving it "."; a box pushed onto a goal shows "*".
    EXPECT_EQ(boards[0], crlfLines({"#######", "#$ +$.#", "#######"}));
    EXPECT_EQ(boards[1], crlfLines({"#######", "#$ .@*#", "#######"}));
    // Board reads the same final state that the last board text shows: the sokoban at (2, 5) and
    // the box on its goal at (2, 6).
    EXPECT_EQ(app.logic.Board(2, 5), Square::sokoban);
    EXPECT_EQ(app.logic.Board(2, 6), Square::boxOnGoal);
    EXPECT_EQ(app.logic.Visited(2, 6), 1);
}

// A level need not be closed by walls, and its lines may differ in length. A square beyond the
// end of its line, or above, below or left of the lines, holds no character of the level, so a
// step onto it is an error step without a question, as at a wall: neither the sokoban nor a box
// ever stands where the board cannot show it.
TEST(Replay, SquaresOffTheLinesAreWalls)
{
    // Open on every side; line 2 ends after the box, line 4 one square short of line 3.
    const std::vector<std::string> level = {".    ", "@ $", "   $  ", "    ."};
    const struct
    {
        const char *name;
        std::string solution;
        const char *moves; // letters replayed before the error
        int beyondRow, beyondCol;
        // The square the failing step aims at, and where the sokoban must still stand after the
        // error.
        int mannRow, mannCol;
    } cases[] = {
        {"walks past the end of its line", "ddrrrrr", "6", 4, 6, 4, 5},
        {"walks off the start of its line", "l", "0", 2, 0, 2, 1},
        {"walks above the first line", "uu", "1", 0, 1, 1, 1},
        {"walks below the last line", "ddd", "2", 5, 1, 4, 1},
        {"walks onto a shorter line", "urrrd", "4", 2, 4, 1, 4},
        {"a wrong case there asks nothing", "urrrD", "4", 2, 4, 1, 4},
        {"pushes a box past the end of its line", "rR", "1", 2, 4, 2, 2},
        {"pushes a box onto a shorter line", "ddrrrU", "5", 2, 4, 4, 4},
    };
    // Worked case: in "walks past the end of its line", dd takes the sokoban from (2, 1) to (4,
    // 1), and rrrr takes it to (4, 5), the last square of "    .". The fifth r aims at (4, 6), so
    // six letters are counted as moves.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        // Set before the run, so a case whose first step fails is compared with the level as it
        // was shown.
        std::string lastBoard = crlfLines(level); // as shown before the first step
        app.view.onPumpEvents([&] { lastBoard = app.text(Field::txtSolutionControl); });
        app.analyse(crlfLines(level), c.solution);
        ASSERT_EQ(app.text(Field::lblValidMap), "YES");
        expectFigures(app, {{Field::lblMoves, c.moves},
                            {Field::lblPushes, "0"},
                            {Field::lblSolErrors, "1"},
                            {Field::lblCorrections, "0"},
                            {Field::lblSolved, "NO"},
                            {Field::lblValidSolution, "NO"}});
        EXPECT_TRUE(app.view.questions().empty());
        EXPECT_EQ(app.logic.MannRow, c.mannRow);
        EXPECT_EQ(app.logic.MannCol, c.mannCol);
        // Board holds floor at that square, so the step is an error because the square lies off
        // the lines, not because the board holds a wall there.
        EXPECT_EQ(app.logic.Board(c.beyondRow, c.beyondCol), Square::floor);
        EXPECT_EQ(app.logic.Visited(c.beyondRow, c.beyondCol), 0);
        // Both boxes where the level has them; the error step draws nothing.
        EXPECT_EQ(app.logic.Board(2, 3), Square::box);
        EXPECT_EQ(app.logic.Board(3, 4), Square::box);
        EXPECT_EQ(app.text(Field::txtSolutionControl), lastBoard);
    }
}

// Reports name the letter a replay ended on and why; a replay that runs out of letters, solves
// the level or goes on after an accepted correction names none.
TEST(Replay, WhyTheReplayEnded)
{
    using Stop = Pushtally::ReplayStop;
    // One stop case: a solution, its scripted answers, and the reason, letter position (counted
    // from 1) and letter the logic must report.
    struct StopCase
    {
        const char *name;
        std::string solution;
        std::deque<bool> answers;
        Stop reason;
        int position;
        char32_t letter;
    };
    // In levelE the sokoban stands at (2, 2) with a box to its right and a wall above.
    const std::vector<StopCase> cases = {
        {"wall", "u", {}, Stop::Wall, 1, U'u'},
        {"blocked box", "RRRR", {}, Stop::BlockedBox, 4, U'R'},
        {"not a move", "dx", {}, Stop::NotAMove, 2, U'x'},
        {"not a move after a line break", "d\r\nd", {}, Stop::NotAMove, 2, U'\r'},
        {"case answered No", "rD", {false}, Stop::Case, 1, U'r'},
        {"case answered Yes, then a wall", "rU", {true}, Stop::Wall, 2, U'U'},
        {"solved", "RRdlldRR", {}, Stop::None, 0, 0},
        {"letters ran out", "d", {}, Stop::None, 0, 0},
        {"empty", "", {}, Stop::None, 0, 0},
    };
    // Worked cases: "RRRR" pushes the box three times and finds the fourth push blocked, so the
    // stop is at 4. In "rD" answered No, the first letter, a push typed in lower case, is the
    // stop, with reason Case, so the D is never reached.
    for (const StopCase &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        app.view.scriptAnswers(c.answers);
        app.analyse(crlfLines(levelE), c.solution);
        EXPECT_EQ(app.logic.StopReason, c.reason);
        // A stop without a reason leaves position and letter unchecked, since none is named.
        if (c.reason != Stop::None) {
            EXPECT_EQ(app.logic.StopPos, c.position);
            EXPECT_EQ(app.logic.StopLetter, c.letter);
        }
    }
}

// Fills the positions up to the limit with moves that can all be made, then checks that the next
// letter is stopped by the limit.
TEST(Replay, StopsAtThePositionLimit)
{
    HeadlessAnalysis app;
    // With d at the even indexes and u at the odd ones, the 32,766 letters end on u, which leaves
    // the sokoban back at (2, 2), where it started.
    std::string solution(32766, 'd');
    for (std::size_t i = 1; i < solution.size(); i += 2)
        solution[i] = 'u';
    // The l is letter 32,767, and from (2, 2) it would walk into the wall at (2, 1). The reason
    // must still be PositionLimit, so the limit is checked before the move itself.
    solution += "lr";
    app.analyse(crlfLines({"####", "#@ #", "#  #", "# $#", "# .#", "####"}), solution);
    EXPECT_EQ(app.logic.StopReason, Pushtally::ReplayStop::PositionLimit);
    EXPECT_EQ(app.logic.StopPos, 32767);
    EXPECT_EQ(app.logic.StopLetter, U'l');
}
