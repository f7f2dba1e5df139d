/*
 * Builds one sentence from the fields' texts, read through FieldValues::text, so counts are
 * compared as the text the fields show ("0", "1", "YES"). A level that is not valid gives its
 * broken rules. Otherwise the sentence gives whether the solution is valid, then its moves and
 * pushes.
 */
#include "view/run_summary.h"

#include "view/field_values.h"

#include <string_view>
#include <vector>

namespace {

// "1 error", "2 errors": a count as the field shows it, with its noun.
std::string counted(const FieldValues &fields, Field which, std::string_view one,
                    std::string_view many)
{
    // The noun is singular only for exactly "1", so a zero reads "0 errors".
    const std::string &count = fields.text(which);
    return count + ' ' + std::string(count == "1" ? one : many);
}

std::string joined(const std::vector<std::string> &parts)
{
    std::string sentence;
    for (const std::string &part : parts)
        sentence += (sentence.empty() ? "" : ", ") + part;
    return sentence;
}

} // namespace

std::string runSummary(const FieldValues &fields)
{
    const auto shows = [&fields](Field which, std::string_view text) {
        return fields.text(which) == text;
    };
    // Any text but "YES" counts as not valid, including that of a field never written.
    if (!shows(Field::lblValidMap, "YES")) {
        // Why the level is not valid: the counts that break its rules.
        std::vector<std::string> parts{"Level not valid"};
        if (!shows(Field::lblErrors, "0"))
            parts.push_back(counted(fields, Field::lblErrors, "error", "errors"));
        // Unequal counts name both sides, as in "2 boxes, 3 goals"; equal counts break the rules
        // only at zero, which gives "no boxes".
        if (fields.text(Field::lblBoxes) != fields.text(Field::lblGoals)) {
            parts.push_back(counted(fields, Field::lblBoxes, "box", "boxes"));
            parts.push_back(counted(fields, Field::lblGoals, "goal", "goals"));
        } else if (shows(Field::lblBoxes, "0")) {
            parts.emplace_back("no boxes");
        }
        if (!shows(Field::lblMann, "1"))
            parts.push_back(counted(fields, Field::lblMann, "sokoban", "sokobans"));
        return joined(parts);
    }
    const std::string moves = counted(fields, Field::lblMoves, "move", "moves");
    const std::string pushes = counted(fields, Field::lblPushes, "push", "pushes");
    if (shows(Field::lblValidSolution, "YES"))
        return joined({"Solution valid", moves, pushes});
    // A solution that is not valid always tells whether the map ended solved, before its errors
    // and counts.
    std::vector<std::string> parts{
        "Solution not valid", shows(Field::lblSolved, "YES") ? "map solved" : "map not solved"};
    if (!shows(Field::lblSolErrors, "0"))
        parts.push_back(counted(fields, Field::lblSolErrors, "error", "errors"));
    parts.push_back(moves);
    parts.push_back(pushes);
    return joined(parts);
}
