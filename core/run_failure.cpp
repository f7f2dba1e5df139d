/*
 * Turns the reason a replay stopped into a Failure and words it for reports. replayFailure maps
 * the replay's stop through reasonOf, and only a stop at a letter keeps that letter's position and
 * the letter itself, appended as UTF-8. failureLine joins the position, the letter made printable
 * by shownLetter, and the wording from reasonName.
 */
#include "core/run_failure.h"

#include "core/unicode_text.h"

#include <cstdio>

namespace {

FailureReason reasonOf(Pushtally::ReplayStop stop)
{
    switch (stop) {
    case Pushtally::ReplayStop::Wall:
        return FailureReason::Wall;
    case Pushtally::ReplayStop::BlockedBox:
        return FailureReason::BlockedBox;
    case Pushtally::ReplayStop::Case:
        return FailureReason::Case;
    case Pushtally::ReplayStop::NotAMove:
        return FailureReason::NotAMove;
    case Pushtally::ReplayStop::PositionLimit:
        return FailureReason::PositionLimit;
    case Pushtally::ReplayStop::None:
        break;
    }
    // A replay that stopped for none of the listed causes ran out of letters unsolved.
    return FailureReason::NotSolved;
}

} // namespace

Failure replayFailure(const Pushtally &logic)
{
    Failure failure;
    failure.reason = reasonOf(logic.StopReason);
    // Not solved keeps position 0, which makes failureLine leave out the letter part.
    if (failure.reason != FailureReason::NotSolved) {
        failure.position = logic.StopPos;
        appendUtf8(failure.letter, logic.StopLetter);
    }
    return failure;
}

std::string_view reasonName(FailureReason reason)
{
    switch (reason) {
    case FailureReason::Wall:
        return "wall";
    case FailureReason::BlockedBox:
        return "blocked box";
    case FailureReason::Case:
        return "case";
    case FailureReason::NotAMove:
        return "not a move";
    case FailureReason::PositionLimit:
        return "position limit";
    case FailureReason::NotSolved:
        return "not solved";
    case FailureReason::NotCheckable:
        break;
    }
    return "not checkable";
}

std::string shownLetter(std::string_view letter)
{
    // Only a lone control byte is rewritten: a carriage return, 0x0D, becomes "U+000D", which fits
    // the eight-byte buffer.
    if (letter.size() == 1 && (static_cast<unsigned char>(letter[0]) < 0x20 || letter[0] == 0x7F)) {
        char code[8];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(letter[0]));
        return code;
    }
    return std::string(letter);
}

std::string failureLine(const Failure &failure)
{
    std::string line = "Failed";
    if (failure.position > 0)
        line += " at letter " + std::to_string(failure.position) + " ("
                + shownLetter(failure.letter) + ")";
    return line + ": " + std::string(reasonName(failure.reason));
}
