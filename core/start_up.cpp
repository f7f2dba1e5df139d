/*
 * Sets the line break characters and starts idle with the strict rule, 1; each click flips it
 * between 1 and 0.
 */
#include "core/pushtally.h"

#include "view/analysis_view.h"

void Pushtally::Form_Load()
{
    CR = U'\r';
    LF = U'\n';
    m_view.SetResetVisible(false);
    AnalysisIdle = true;
    LuRdOption = 1;
}

void Pushtally::lblLuRdOption_Click()
{
    LuRdOption = static_cast<std::int16_t>(1 - LuRdOption);
    ShowLuRdOption();
}

void Pushtally::ShowLuRdOption()
{
    m_view.SetCaption(Field::lblLuRdOption, LuRdOption == 1 ? strictRuleCaption : freeRuleCaption);
}
