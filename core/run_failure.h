#pragma once

#include "core/pushtally.h"

#include <string>
#include <string_view>

// Where and why a solution failed, worded alike by the checker's reports and the window.

enum class FailureReason {
    Wall,
    BlockedBox,
    Case,
    NotAMove,
    PositionLimit,
    NotSolved,
    NotCheckable
};

// A failure at a letter has its position (from 1) and the letter as written; "not solved" (the
// letters ran out) and "not checkable" have neither.
struct Failure
{
    FailureReason reason = FailureReason::NotCheckable;
    int position = 0; // 0: no letter
    std::string letter;
};

// Why the last replay of a valid level ended, where it ended on a letter. Only meaningful when
// that replay did not find a valid solution.
Failure replayFailure(const Pushtally &logic);

// "wall", "blocked box", "case", "not a move", "position limit", "not solved", "not checkable".
std::string_view reasonName(FailureReason reason);

// The letter as a report shows it: a control character (a line break inside the solution) as
// its code, "U+000D".
std::string shownLetter(std::string_view letter);

// "Failed at letter 3 (D): case", or "Failed: not solved" for a failure at no letter.
std::string failureLine(const Failure &failure);
