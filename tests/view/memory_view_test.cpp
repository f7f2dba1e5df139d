/*
 * Tests MemoryView on its own and inside HeadlessAnalysis. It stores texts unchanged and runs
 * change handlers only for input fields. AskYesNo answers from a scripted list and records each
 * question.
 */
#include "headless_analysis.h"

#include <gtest/gtest.h>

TEST(MemoryView, KeepsTextsExactlyAndRunsChangeHandlersOnlyForTheInputs)
{
    HeadlessAnalysis app;
    app.analyse("#####\r\n#@$.#\r\n#####\r\n", "R");
    ASSERT_EQ(app.text(Field::lblValidSolution), "YES");

    // CR LF, a lone CR, a lone LF, a blank line and a non-ASCII letter must all come back byte for
    // byte.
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
    // A scripted true gives 6 and false gives 7; past the script it is 7.
    EXPECT_EQ(answers, (std::vector<std::int16_t>{6, 7, 6, 7, 7}));
    ASSERT_EQ(view.questions().size(), 5u);
    EXPECT_EQ(view.questions()[0].message, "message");
    EXPECT_EQ(view.questions()[0].title, "title");

    // A true second argument makes the answers past the script Yes.
    view.scriptAnswers({false}, true);
    EXPECT_EQ(view.AskYesNo("m", "t"), answerNo);
    EXPECT_EQ(view.AskYesNo("m", "t"), answerYes);
    EXPECT_EQ(view.AskYesNo("m", "t"), answerYes);
}
