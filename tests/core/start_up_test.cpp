/*
 * Checks what a newly built HeadlessAnalysis holds before any input: each field's text, the hidden
 * reset control, the logic's flags and its CR and LF characters. It also checks that each click on
 * the rule label flips LuRdOption between 1 and 0 and changes the label's caption with it.
 */
#include "headless/headless_analysis.h"

#include <gtest/gtest.h>

TEST(StartUp, WindowOpensBlankWithStrictRuleAndFactorZero)
{
    HeadlessAnalysis app;
    // Walking the indices 0 to fieldCount - 1 covers every field, and SCOPED_TRACE names the one
    // that fails.
    for (int i = 0; i < fieldCount; ++i) {
        const auto field = static_cast<Field>(i);
        SCOPED_TRACE(std::string(fieldName(field)));
        if (field == Field::txtSlowDown)
            EXPECT_EQ(app.text(field), "0");
        else if (field == Field::lblLuRdOption)
            EXPECT_EQ(app.text(field), Pushtally::strictRuleCaption);
        else
            EXPECT_EQ(app.text(field), "");
    }
    EXPECT_FALSE(app.view.isResetVisible());
    EXPECT_EQ(app.logic.LuRdOption, 1);
    EXPECT_TRUE(app.logic.AnalysisIdle);
    EXPECT_FALSE(app.logic.AnalysisCleared);
    EXPECT_EQ(app.logic.CR.value(), U'\r');
    EXPECT_EQ(app.logic.LF.value(), U'\n');
}

TEST(StartUp, EachClickOnTheRuleLabelSwitchesRuleAndCaption)
{
    HeadlessAnalysis app;
    app.logic.lblLuRdOption_Click();
    EXPECT_EQ(app.logic.LuRdOption, 0);
    EXPECT_EQ(app.text(Field::lblLuRdOption),
              "Solution in LuRd format, with lowercase and/or uppercase letters for moves as well "
              "as for pushes.");
    app.logic.lblLuRdOption_Click();
    EXPECT_EQ(app.logic.LuRdOption, 1);
    EXPECT_EQ(app.text(Field::lblLuRdOption),
              "Solution in LuRd format, with only lowercase letters for moves and only uppercase "
              "letters for pushes.");
}
