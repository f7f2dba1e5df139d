#pragma once

#include "core/pushtally.h"
#include "headless/memory_view.h"

#include <string>

// The checker without a window: the logic wired to an in-memory view and started as the window
// starts it.
struct HeadlessAnalysis
{
    HeadlessAnalysis()
    {
        view.attach(logic);
        logic.Form_Load();
    }
    HeadlessAnalysis(const HeadlessAnalysis &) = delete;
    HeadlessAnalysis &operator=(const HeadlessAnalysis &) = delete;

    // What a user does: paste the level and the solution, pick the rule and the factor, press
    // "Analyse". The view keeps the two strings themselves, so a caller that has no more use for
    // a long text moves it in rather than have it copied.
    void analyse(std::string level, std::string solution, bool freeRule = false,
                 std::string_view slowDown = "0")
    {
        view.paste(Field::txtGivenMap, std::move(level));
        view.paste(Field::txtSolution, std::move(solution));
        if (freeRule != (logic.LuRdOption == 0))
            logic.lblLuRdOption_Click();
        view.SetText(Field::txtSlowDown, slowDown);
        logic.btnAnalyse_Click();
    }

    const std::string &text(Field field) const { return view.text(field); }

    MemoryView view;
    Pushtally logic{view};
};
