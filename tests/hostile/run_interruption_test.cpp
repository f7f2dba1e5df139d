// A press of "Analyse" while a replay pumps events starts no second run: the run under way ends
// as if nobody had pressed it.
#include "fuzz/analysis_invariants.h"
#include "tests/support/analysis_fixture.h"

#include <gmock/gmock.h>

namespace {

std::vector<std::string> allFields(const HeadlessAnalysis &app)
{
    std::vector<std::string> fields;
    for (int f = 0; f < fieldCount; ++f)
        fields.push_back(app.text(static_cast<Field>(f)));
    return fields;
}

} // namespace

TEST(AnalysePressedDuringARun, IsIgnored)
{
    struct Case
    {
        const char *name;
        std::string solution;
        std::deque<bool> answers;
        int pressAt;
    };
    const std::vector<Case> cases = {
        {"at the first step", "RRdlldRR", {}, 1},      {"in the middle", "RRdlldRR", {}, 4},
        {"at the solving step", "RRdlldRR", {}, 8},    {"before an error", "RRdl ldRR", {}, 4},
        {"after a correction", "RRDlldRR", {true}, 3}, {"at every step", "RRdlldRR", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis quiet;
        quiet.view.onPumpEvents([] {});
        quiet.view.scriptAnswers(c.answers);
        quiet.analyse(crlfLines(levelE), c.solution);

        HeadlessAnalysis pressed;
        pressed.view.scriptAnswers(c.answers);
        pressed.view.onPumpEvents([&] {
            if (c.pressAt == 0 || pressed.view.pumpCount() == c.pressAt)
                pressed.logic.btnAnalyse_Click();
        });
        pressed.analyse(crlfLines(levelE), c.solution);

        EXPECT_EQ(allFields(pressed), allFields(quiet));
        EXPECT_EQ(pressed.view.pumpCount(), quiet.view.pumpCount());
        EXPECT_EQ(pressed.view.questions().size(), quiet.view.questions().size());
        EXPECT_TRUE(pressed.logic.AnalysisIdle);

        // After the run the next press analyses again, from the blanking on.
        pressed.view.onPumpEvents([] {});
        pressed.logic.btnAnalyse_Click();
        EXPECT_GT(pressed.view.pumpCount(), quiet.view.pumpCount());
        EXPECT_TRUE(pressed.logic.AnalysisIdle);

        AnalysisCase run;
        run.level = crlfLines(levelE);
        run.solution = c.solution;
        run.answers = c.answers;
        run.analyseAt = std::max(c.pressAt, 1);
        EXPECT_THAT(analysisViolations(run), testing::IsEmpty());
    }
}

// A paste into the level or the solution while the replay pumps events blanks nothing: the run
// goes on with the texts it read, and only the first edit after the run blanks its results.
TEST(PasteDuringARun, ChangesNothingUntilTheRunEnds)
{
    const std::string paste(10 * 1024 * 1024, '#');
    struct Case
    {
        const char *name;
        Field area;
        int pasteAt;
    };
    const std::vector<Case> cases = {
        {"level at the first step", Field::txtGivenMap, 1},
        {"level at the solving step", Field::txtGivenMap, 8},
        {"solution in the middle", Field::txtSolution, 4},
    };
    HeadlessAnalysis quiet;
    quiet.analyse(crlfLines(levelE), "RRdlldRR");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis pasted;
        pasted.view.onPumpEvents([&] {
            if (pasted.view.pumpCount() == c.pasteAt)
                pasted.view.SetText(c.area, paste);
        });
        pasted.analyse(crlfLines(levelE), "RRdlldRR");

        std::vector<std::string> expected = allFields(quiet);
        if (c.area == Field::txtGivenMap)
            expected[static_cast<std::size_t>(Field::txtGivenMap)] = paste;
        EXPECT_EQ(allFields(pasted), expected);
        EXPECT_EQ(pasted.view.pumpCount(), 8);

        pasted.view.onPumpEvents({});
        pasted.view.SetText(Field::txtGivenMap, crlfLines(levelE));
        EXPECT_EQ(pasted.text(Field::lblMoves), "");
        EXPECT_EQ(pasted.text(Field::txtSolutionControl), "");
    }
}

// The window asks a run to end when it is closed: the replay stops after the step under way, the
// solution text comes back whole, and the next run starts afresh.
TEST(StopDuringARun, EndsTheRunAfterTheStep)
{
    using F = Field;
    for (int stopAt : {1, 3, 8}) {
        SCOPED_TRACE("stop at step " + std::to_string(stopAt));
        HeadlessAnalysis app;
        app.view.onPumpEvents([&] {
            if (app.view.pumpCount() == stopAt)
                app.logic.requestStop();
        });
        app.analyse(crlfLines(levelE), "RRdlldRR");
        EXPECT_EQ(app.view.pumpCount(), stopAt);
        EXPECT_TRUE(app.logic.AnalysisIdle);
        expectFigures(app, {{F::lblMoves, std::to_string(stopAt)},
                            {F::lblSolErrors, "0"},
                            {F::lblSolved, stopAt == 8 ? "YES" : "NO"},
                            {F::lblValidSolution, stopAt == 8 ? "YES" : "NO"}});
        EXPECT_EQ(app.text(F::txtSolution), "RRdlldRR");

        app.view.onPumpEvents([] {});
        app.logic.btnAnalyse_Click();
        EXPECT_EQ(app.view.pumpCount(), stopAt + 8);
        EXPECT_EQ(app.text(F::lblValidSolution), "YES");
    }
}

// The stop ends the replay, so it ends an open run of pushes too, as the last letter does: after
// "R" on level E, 1 push in 1 run, not 0 runs beside 1 box change.
TEST(StopDuringARun, CountsTheOpenRunOfPushes)
{
    for (int stopAt : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE("stop at step " + std::to_string(stopAt));
        AnalysisCase run;
        run.level = crlfLines(levelE);
        run.solution = "RRdlldRR";
        run.stopAt = stopAt;
        EXPECT_THAT(analysisViolations(run), testing::IsEmpty());
    }
}

// A run of pushes is counted once whatever ends it: a stop requested during the step of the last
// letter, or of the solving step, finds the run already counted by the end of the replay.
TEST(StopDuringARun, AtTheEndCountsTheOpenRunOnce)
{
    using F = Field;
    struct Case
    {
        const char *name;
        std::string solution;
        int stopAt;
        Figures expected;
    };
    const std::vector<Case> cases = {
        {"at the last letter",
         "RRdlldR",
         7,
         {{F::lblMoves, "7"},
          {F::lblPushes, "3"},
          {F::lblInLine, "2"},
          {F::lblChanges, "2"},
          {F::lblSteps, "2"},
          {F::lblSolved, "NO"}}},
        {"at the solving step",
         "RRdlldRR",
         8,
         {{F::lblMoves, "8"},
          {F::lblPushes, "4"},
          {F::lblInLine, "2"},
          {F::lblChanges, "2"},
          {F::lblSteps, "2"},
          {F::lblSolved, "YES"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        app.view.onPumpEvents([&] {
            if (app.view.pumpCount() == c.stopAt)
                app.logic.requestStop();
        });
        app.analyse(crlfLines(levelE), c.solution);
        EXPECT_EQ(app.view.pumpCount(), c.stopAt);
        expectFigures(app, c.expected);
    }
}
