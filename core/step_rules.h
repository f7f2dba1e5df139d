#pragma once

#include "core/board_model.h"
#include "core/saturating.h"

#include <cstdint>

// The rules of one replayed step, written once for the two ways a replay runs: the loop of plain
// steps, which keeps its state in locals, and the one-step replay, which keeps it in the members
// that a view and a question may read between steps. Both judge a letter as kindOfStep does (the
// loop writes that judgement out), change the squares with the code functions below and count
// with StepCounts.
namespace StepRules {

// A letter's case as a bit, so that a rule is the set of cases it lets a move or a push have.
inline constexpr unsigned lowerCase = 1;
inline constexpr unsigned upperCase = 2;

// The strict rule (1) takes lower case moves and upper case pushes, the free rule (0) either
// case for both; any other value lets moves have either case and no push any.
constexpr unsigned moveCases(int luRdOption)
{
    return luRdOption == 1 ? lowerCase : lowerCase | upperCase;
}

constexpr unsigned pushCases(int luRdOption)
{
    if (luRdOption == 0)
        return lowerCase | upperCase;
    return luRdOption == 1 ? upperCase : 0;
}

enum class StepKind { Move, Push, Wall, BlockedBox, MoveCase, PushCase };

// What a direction letter of case `caseBit` does, given the code of the square ahead of the
// sokoban and, only when a box stands there, the code of the square beyond it (read through
// `beyond`, as it may lie past the board otherwise). A box that cannot move is an error before
// its letter's case is.
template<class ReadBeyond>
[[gnu::always_inline]] inline StepKind kindOfStep(std::int16_t ahead, ReadBeyond beyond,
                                                  unsigned caseBit, unsigned moveCases,
                                                  unsigned pushCases)
{
    if (Square::isFree(ahead))
        return (moveCases & caseBit) != 0 ? StepKind::Move : StepKind::MoveCase;
    if (!Square::holdsBox(ahead))
        return StepKind::Wall;
    if (!Square::isFree(beyond()))
        return StepKind::BlockedBox;
    return (pushCases & caseBit) != 0 ? StepKind::Push : StepKind::PushCase;
}

// A box and the sokoban move by adding and subtracting their part of a square's code.
inline std::int16_t withBox(std::int16_t code)
{
    return narrow16(code + Square::box);
}
inline std::int16_t withoutBox(std::int16_t code)
{
    return narrow16(code - Square::box);
}
inline std::int16_t withSokoban(std::int16_t code)
{
    return narrow16(code + Square::sokoban);
}
inline std::int16_t withoutSokoban(std::int16_t code)
{
    return narrow16(code - Square::sokoban);
}

// What a replay counts as it goes. Squares are flat indices row * boardSize + col.
struct StepCounts
{
    std::int16_t boxesOnGoal = 0;
    std::int16_t pushes = 0;
    std::int16_t pushRun = 0; // pushes of the last box pushed since it was first pushed
    std::int16_t linearPushes = 0;
    std::int16_t boxChanges = 0;
    std::int16_t pushSessions = 0;
    bool isPushing = false;
    int lastBox = 0; // where the last box pushed went; 0, outside the level, before any push

    // Counts the open run of pushes, if any. A counted run is closed, so whatever else ends the
    // replay afterwards cannot count it again.
    bool closePushRun()
    {
        if (pushRun == 0)
            return false;
        ++linearPushes;
        pushRun = 0;
        return true;
    }

    // A move ends a pushing session and a run of pushes.
    void countMove()
    {
        isPushing = false;
        closePushRun();
    }

    // A push of the box at `boxFrom`, whose code is `fromCode`, onto `boxTo`, whose code is
    // `toCode`. A push of another box than the last one is a box change and starts a run.
    void countPush(int boxFrom, int boxTo, std::int16_t fromCode, std::int16_t toCode)
    {
        boxesOnGoal = narrow16(boxesOnGoal - (fromCode == Square::boxOnGoal ? 1 : 0)
                               + (toCode == Square::goal ? 1 : 0));
        ++pushes;
        if (!isPushing) {
            ++pushSessions;
            isPushing = true;
        }
        if (boxFrom == lastBox) {
            ++pushRun;
        } else {
            closePushRun();
            pushRun = 1;
            ++boxChanges;
        }
        lastBox = boxTo;
    }

    bool isSolved(std::int16_t boxes) const { return boxesOnGoal == boxes; }

    // The replay ends after its last letter and after the step that solves the level, and so
    // does an open run of pushes. Tells whether the level is solved.
    bool countStepEnd(bool isLastLetter, std::int16_t boxes)
    {
        const bool isSolvedNow = isSolved(boxes);
        // The open run is looked at first: a step seldom ends a replay.
        if (pushRun != 0 && (isLastLetter || isSolvedNow))
            closePushRun();
        return isSolvedNow;
    }
};

} // namespace StepRules
