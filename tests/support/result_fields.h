#pragma once

#include "view/analysis_view.h"

// Every field that shows a result: what a run writes and the first edit after it blanks.
inline constexpr Field resultFields[] = {
    Field::lblHeight,          Field::lblWidth,         Field::lblBoxes,
    Field::lblGoals,           Field::lblMann,          Field::lblErrors,
    Field::lblValidMap,        Field::lblSolErrors,     Field::lblCorrections,
    Field::lblUnusedMoves,     Field::lblValidSolution, Field::lblBoxesOnGoal,
    Field::lblSolved,          Field::lblMoves,         Field::lblPushes,
    Field::lblInLine,          Field::lblChanges,       Field::lblSteps,
    Field::lblUsedHeight,      Field::lblUsedWidth,     Field::lblUsedBoxes,
    Field::lblUsedGoals,       Field::lblUsedMann,      Field::lblUsedFields,
    Field::txtSolutionControl, Field::txtUsedMap,
};
