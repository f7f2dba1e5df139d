#pragma once

#include <string>

class FieldValues;

// What an analysis came to, in one sentence, for those who do not see the figures: "Solution
// valid, 8 moves, 4 pushes", "Solution not valid, map not solved, 1 error, 3 moves, 2 pushes",
// "Level not valid, 1 error", from the results that `fields` hold after a run. The window and
// the page both tell it to screen readers once a run ends.
std::string runSummary(const FieldValues &fields);
