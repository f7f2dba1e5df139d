#include "headless/headless_analysis.h"
#include "tests/support/levels.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

TEST(MemoryView, KeepsTextsExactlyAndRunsChangeHandlersOnlyForTheInputs)
{
    HeadlessAnalysis app;
    app.analyse("#####\r\n#@$.#\r\n#####\r\n", "R");
    ASSERT_EQ(app.text(Field::lblValidSolution), "YES");

    const std::string text = "a\r\nb\rc\n\n\u00e9";
    app.view.SetText(Field::txtUsedMap, text);
    EXPECT_EQ(app.view.GetText(Field::txtUsedMap), text);
    EXPECT_EQ(app.text(Field::lblValidSolution), "YES") << "txtUsedMap has no change handler";

    app.view.SetText(Field::txtSolution, "");
    EXPECT_EQ(app.view.GetText(Field::txtSolution), "");
    EXPECT_EQ(app.text(Field::lblValidSolution), "") << "txtSolution's handler blanks";
}

TEST(MemoryView, AnswersFromTheScriptThenNo)
{
    MemoryView view;
    view.scriptAnswers({true, false, true});
    std::vector<std::int16_t> answers;
    for (int i = 0; i < 5; ++i)
        answers.push_back(view.AskYesNo("message", "title"));
    EXPECT_EQ(answers, (std::vector<std::int16_t>{6, 7, 6, 7, 7}));
    ASSERT_EQ(view.questions().size(), 5u);
    EXPECT_EQ(view.questions()[0].message, "message");
    EXPECT_EQ(view.questions()[0].title, "title");

    view.scriptAnswers({false}, true);
    EXPECT_EQ(view.AskYesNo("m", "t"), answerNo);
    EXPECT_EQ(view.AskYesNo("m", "t"), answerYes);
    EXPECT_EQ(view.AskYesNo("m", "t"), answerYes);
}

// The replay writes a step's fields only when something can look at them. A view that looks only
// when the run has ended sees what one that looks after every step sees then, although the
// replay runs its steps without a pump.
TEST(MemoryView, LookingAfterEveryStepOrOnlyAtTheEndShowsTheSame)
{
    const struct
    {
        const char *name;
        std::string solution;
        std::deque<bool> answers;
        bool freeRule;
    } cases[] = {
        {"solved", "RRdlldRR", {}, false},
        {"solved before the last letter", "RRdlldRRuu", {}, false},
        {"an error after some steps", "RRdl ldRR", {}, false},
        {"an error at once", "x", {}, false},
        {"a correction accepted", "RRdlldRr", {true}, false},
        {"a correction refused", "RRDlldRR", {false}, false},
        {"the free rule", "rrDLLDrr", {}, true},
        {"a letter beyond ASCII", "RRd\u00e9ll", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis everyStep;
        everyStep.view.onPumpEvents([] {});
        everyStep.view.scriptAnswers(c.answers);
        everyStep.analyse(crlfLines(levelE), c.solution, c.freeRule);
        HeadlessAnalysis atTheEnd;
        atTheEnd.view.scriptAnswers(c.answers);
        atTheEnd.analyse(crlfLines(levelE), c.solution, c.freeRule);
        for (int f = 0; f < fieldCount; ++f) {
            const auto field = static_cast<Field>(f);
            EXPECT_EQ(atTheEnd.text(field), everyStep.text(field)) << fieldName(field);
        }
        // Only a view that acts between steps is handed every step; nothing else is handed any.
        EXPECT_EQ(std::to_string(everyStep.view.pumpCount()), everyStep.text(Field::lblMoves));
        EXPECT_EQ(atTheEnd.view.pumpCount(), 0);
    }
}

// An edit of the solution while the replay pumps events is overwritten by the next step's split
// text, and stands when the replay ends on an error before another step.
TEST(MemoryView, EditOfTheSolutionStandsOnlyUntilTheNextStep)
{
    const struct
    {
        int editAt;
        const char *shown;
    } cases[] = {
        {3, "RRdl\r\n\r\n ldRR"}, // step 4 follows the edit, then the blank ends the replay
        {4, "edited"},            // the blank right after the edit ends the replay
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.editAt);
        HeadlessAnalysis app;
        app.view.onPumpEvents([&] {
            if (app.view.pumpCount() == c.editAt)
                app.view.SetText(Field::txtSolution, "edited");
        });
        app.analyse(crlfLines(levelE), "RRdl ldRR");
        EXPECT_EQ(app.text(Field::txtSolution), c.shown);
        EXPECT_EQ(app.text(Field::lblMoves), "4");
        EXPECT_EQ(app.text(Field::lblValidSolution), "NO");
    }
}
