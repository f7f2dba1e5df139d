/*
 * Tables that tie each label of the window's three frames to its report caption, its JSON key and
 * how its text reads. The text report walks these spans in the order they are written, so the
 * order of the entries is the order of its lines.
 */
#include "cli/report_fields.h"

namespace {

// lblErrors is the level's own error count, and the text report writes the first error's place
// right after it.
constexpr ReportField levelFields[] = {
    {Field::lblHeight, "Height:", "height", FieldKind::Count},
    {Field::lblWidth, "Width:", "width", FieldKind::Count},
    {Field::lblBoxes, "Boxes:", "boxes", FieldKind::Count},
    {Field::lblGoals, "Goals:", "goals", FieldKind::Count},
    {Field::lblMann, "Sokobans:", "sokobans", FieldKind::Count},
    {Field::lblErrors, "Errors:", "errors", FieldKind::Count},
    {Field::lblValidMap, "Valid:", "valid", FieldKind::Verdict},
};

// The window splits the last caption over two lines, "Pushing" and "Sessions:"; a report line
// joins them.
constexpr ReportField solutionFields[] = {
    {Field::lblSolErrors, "Errors:", "errors", FieldKind::Count},
    {Field::lblCorrections, "Corrections:", "corrections", FieldKind::Count},
    {Field::lblUnusedMoves, "Unused moves:", "unused_moves", FieldKind::Count},
    {Field::lblValidSolution, "Valid:", "valid", FieldKind::Verdict},
    {Field::lblBoxesOnGoal, "Boxes at goal:", "boxes_at_goal", FieldKind::Count},
    {Field::lblSolved, "Map solved:", "map_solved", FieldKind::Verdict},
    {Field::lblMoves, "Moves:", "moves", FieldKind::Count},
    {Field::lblPushes, "Pushes:", "pushes", FieldKind::Count},
    {Field::lblInLine, "Linear Pushes:", "linear_pushes", FieldKind::Count},
    {Field::lblChanges, "Box Changes:", "box_changes", FieldKind::Count},
    {Field::lblSteps, "Pushing Sessions:", "pushing_sessions", FieldKind::Count},
};

// The captions repeat those of the level frame, and only the frame caption above them tells the
// two apart.
constexpr ReportField usefulLevelFields[] = {
    {Field::lblUsedHeight, "Height:", "height", FieldKind::Count},
    {Field::lblUsedWidth, "Width:", "width", FieldKind::Count},
    {Field::lblUsedBoxes, "Boxes:", "boxes", FieldKind::Count},
    {Field::lblUsedGoals, "Goals:", "goals", FieldKind::Count},
    {Field::lblUsedMann, "Sokobans:", "sokobans", FieldKind::Count},
    {Field::lblUsedFields, "Used Fields:", "used_fields", FieldKind::Count},
};

} // namespace

// Each span covers its whole array, so a new entry shows up in the text report with no other
// change. A caption longer than "Pushing Sessions:" widens every line of that report.
const ReportFrame levelFrame = {"Level Data", "level", levelFields};
const ReportFrame solutionFrame = {"Solution Data", "solution", solutionFields};
const ReportFrame usefulLevelFrame = {"Useful Level Data", "useful_level", usefulLevelFields};
