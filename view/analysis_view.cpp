#include "analysis_view.h"

#include <array>

std::string_view fieldName(Field field)
{
    static constexpr std::array<std::string_view, fieldCount> names = {
        "lblHeight",      "lblWidth",       "lblBoxes",         "lblGoals",
        "lblMann",        "lblErrors",      "lblValidMap",      "lblSolErrors",
        "lblCorrections", "lblUnusedMoves", "lblValidSolution", "lblBoxesOnGoal",
        "lblSolved",      "lblMoves",       "lblPushes",        "lblInLine",
        "lblChanges",     "lblSteps",       "lblUsedHeight",    "lblUsedWidth",
        "lblUsedBoxes",   "lblUsedGoals",   "lblUsedMann",      "lblUsedFields",
        "lblLuRdOption",  "txtGivenMap",    "txtSolution",      "txtSolutionControl",
        "txtUsedMap",     "txtSlowDown",
    };
    return names[static_cast<std::size_t>(field)];
}

bool isTextArea(Field field)
{
    return field >= Field::txtGivenMap;
}
