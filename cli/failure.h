#pragma once

#include <optional>
#include <string>
#include <string_view>

struct HeadlessAnalysis;

enum class FailureReason {
    Wall,
    BlockedBox,
    Case,
    NotAMove,
    PositionLimit,
    NotSolved,
    NotCheckable
};

// Where and why a solution failed. A failure at a letter has its position (from 1) and the
// letter as written; "not solved" (the letters ran out) and "not checkable" have neither.
struct Failure
{
    FailureReason reason = FailureReason::NotCheckable;
    int position = 0; // 0: no letter
    std::string letter;
};

// The failure of the analysis's last run, or nothing when it found a valid solution that
// solves its level. A level that is not valid makes its solution not checkable.
std::optional<Failure> failureOf(const HeadlessAnalysis &analysis);

// "wall", "blocked box", "case", "not a move", "position limit", "not solved", "not checkable".
std::string_view reasonName(FailureReason reason);

// The letter as a report shows it: a control character (a line break inside the solution) as
// its code, "U+000D".
std::string shownLetter(std::string_view letter);
