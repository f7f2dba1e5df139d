#include "pushtally.h"

#include "analysis_view.h"
#include "saturating.h"
#include "unicode_text.h"

#include <algorithm>
#include <limits>

namespace {

// Positions are 16-bit: the replay cannot count past the last one, so a letter there is an
// error step.
constexpr std::int16_t lastPosition = std::numeric_limits<std::int16_t>::max();

bool isUpperCase(char32_t letter)
{
    return letter < 91;
}

char32_t toUpper(char32_t c)
{
    return (c >= U'a' && c <= U'z') ? c - (U'a' - U'A') : c;
}

char32_t toLower(char32_t c)
{
    return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c;
}

// The square one step from (row, col) in the direction of an upper-case letter; false for any
// other letter.
bool stepFrom(char32_t letter, std::int16_t row, std::int16_t col, std::int16_t &toRow,
              std::int16_t &toCol)
{
    int dRow = 0;
    int dCol = 0;
    switch (letter) {
    case U'U':
        dRow = -1;
        break;
    case U'D':
        dRow = 1;
        break;
    case U'L':
        dCol = -1;
        break;
    case U'R':
        dCol = 1;
        break;
    default:
        return false;
    }
    toRow = narrow16(row + dRow);
    toCol = narrow16(col + dCol);
    return true;
}

} // namespace

int Pushtally::storedRows() const
{
    return std::clamp<int>(Rows, 0, gridSize - 1);
}

bool Pushtally::isLevelSquare(std::int16_t row, std::int16_t col) const
{
    const int lastRow = storedRows();
    if (row < 1 || row > lastRow || col < 1)
        return false;
    return static_cast<std::size_t>(col) <= MapLines(row).size();
}

// Squares without a character of the level text behind them act as walls, so a replay on an
// open level never leaves the lines it shows.
std::int16_t Pushtally::squareAhead(std::int16_t row, std::int16_t col) const
{
    return isLevelSquare(row, col) ? Board(row, col) : Square::wall;
}

void Pushtally::SolutionControl()
{
    Valid = true;
    Answer = answerNo;
    ReadSlowDownFactor();

    StartPos = 1;
    SolutionPos = 0;
    Pushes = 0;
    LinearPushes = 0;
    PushRun = 0;
    BoxChanges = 0;
    PushSessions = 0;
    SolErrors = 0;
    Corrections = 0;
    LastBoxCol = 0;
    LastBoxRow = 0;
    StopReason = ReplayStop::None;

    m_splitSeparator.clear();
    for (int i = 0; i < 2; ++i) {
        appendUtf8(m_splitSeparator, CR.value());
        appendUtf8(m_splitSeparator, LF.value());
    }
    m_solutionStarts = CharacterStarts(Solution, lastPosition);
    const std::int32_t length = m_solutionLength;
    showCount(Field::lblSolErrors, 0);
    showCount(Field::lblCorrections, 0);
    showCount(Field::lblUnusedMoves, length);
    showCount(Field::lblBoxesOnGoal, BoxesOnGoal);
    for (Field label :
         {Field::lblMoves, Field::lblPushes, Field::lblInLine, Field::lblChanges, Field::lblSteps})
        showCount(label, 0);
    PushMark = U' ';

    SolutionPos = StartPos;
    while (SolutionPos <= length) {
        if (replayPosition() == StepEnd::Finished)
            break;
    }
}

Pushtally::StepEnd Pushtally::replayPosition()
{
    if (SolutionPos == lastPosition)
        return errorStep(ReplayStop::PositionLimit);

    MoveChar = characterAt(Solution, m_solutionStarts[static_cast<std::size_t>(SolutionPos - 1)]);
    MoveLetter = toUpper(MoveChar.value());
    if (!stepFrom(MoveLetter.value(), MannRow, MannCol, NextRow, NextCol))
        countUp(MapErrors);
    if (MapErrors != 0)
        return errorStep(ReplayStop::NotAMove);

    const std::int16_t ahead = squareAhead(NextRow, NextCol);
    if (Square::isFree(ahead))
        return replayMove();
    if (Square::holdsBox(ahead))
        return replayPush();
    return errorStep(ReplayStop::Wall);
}

Pushtally::StepEnd Pushtally::replayMove()
{
    PushMark = U' ';
    if (LuRdOption == 1 && isUpperCase(MoveChar.value())) {
        askCorrection(toLower(MoveChar.value()));
        return errorStep(ReplayStop::Case);
    }
    closePushRun();
    return finishStep();
}

Pushtally::StepEnd Pushtally::replayPush()
{
    BoxRow = NextRow;
    BoxCol = NextCol;
    stepFrom(MoveLetter.value(), BoxRow, BoxCol, BoxNextRow, BoxNextCol);
    if (!Square::isFree(squareAhead(BoxNextRow, BoxNextCol)))
        return errorStep(ReplayStop::BlockedBox);
    const bool caseFits = (LuRdOption == 1 && isUpperCase(MoveChar.value())) || LuRdOption == 0;
    if (!caseFits) {
        askCorrection(toUpper(MoveChar.value()));
        return errorStep(ReplayStop::Case);
    }

    auto &boxFrom = Board(BoxRow, BoxCol);
    auto &boxTo = Board(BoxNextRow, BoxNextCol);
    if (boxFrom == Square::boxOnGoal)
        --BoxesOnGoal;
    if (boxTo == Square::goal)
        ++BoxesOnGoal;
    boxTo = narrow16(boxTo + Square::box);
    ChangeLine(BoxNextRow, BoxNextCol);
    boxFrom = narrow16(boxFrom - Square::box);

    ++Pushes;
    if (PushMark == U' ') {
        ++PushSessions;
        PushMark = U'P';
    }
    if (BoxRow == LastBoxRow && BoxCol == LastBoxCol) {
        ++PushRun;
    } else {
        closePushRun();
        PushRun = 1;
        ++BoxChanges;
    }
    LastBoxRow = BoxNextRow;
    LastBoxCol = BoxNextCol;
    Visited(BoxNextRow, BoxNextCol) = 1;
    return finishStep();
}

Pushtally::StepEnd Pushtally::finishStep()
{
    const std::int32_t length = m_solutionLength;
    Visited(NextRow, NextCol) = 1;
    if (SolutionPos == length || BoxesOnGoal == Boxes)
        closePushRun(); // the replay ends here, so does an open run of pushes

    Board(NextRow, NextCol) = narrow16(Board(NextRow, NextCol) + Square::sokoban);
    ChangeLine(NextRow, NextCol);
    Board(MannRow, MannCol) = narrow16(Board(MannRow, MannCol) - Square::sokoban);
    ChangeLine(MannRow, MannCol);
    ShowSolution();
    MannRow = NextRow;
    MannCol = NextCol;

    showCount(Field::lblUnusedMoves, length - SolutionPos);
    showCount(Field::lblBoxesOnGoal, BoxesOnGoal);
    showCount(Field::lblMoves, SolutionPos);
    showCount(Field::lblPushes, Pushes);
    showCount(Field::lblInLine, LinearPushes);
    showCount(Field::lblChanges, BoxChanges);
    showCount(Field::lblSteps, PushSessions);
    showSplitSolution();
    m_view.PumpEvents();

    if (BoxesOnGoal == Boxes)
        return StepEnd::Finished;
    if (m_stopRequested) {
        // A stop ends the replay as its last letter would: the open run of pushes ends too.
        endPushRun();
        return StepEnd::Finished;
    }
    StepDelay();
    ++SolutionPos;
    return StepEnd::Next;
}

// An error ends the replay unless the user has just accepted a correction of this letter; then
// the same position is replayed with the corrected letter.
Pushtally::StepEnd Pushtally::errorStep(ReplayStop reason)
{
    Valid = false;
    endPushRun();
    countUp(SolErrors);
    showCount(Field::lblSolErrors, SolErrors);
    if (Answer != answerYes) {
        StopReason = reason;
        StopPos = SolutionPos;
        // At the position limit the letter has not been read yet.
        StopLetter = reason == ReplayStop::PositionLimit ? characterAt(
                         Solution, m_solutionStarts[static_cast<std::size_t>(SolutionPos - 1)])
                                                         : MoveChar.value();
        return StepEnd::Finished;
    }

    countUp(Corrections);
    showCount(Field::lblCorrections, Corrections);
    Valid = true;
    Answer = answerNo;
    return StepEnd::Next;
}

// Counts the open run of pushes, if any. A counted run is closed, so whatever else ends the
// replay afterwards cannot count it again.
bool Pushtally::closePushRun()
{
    if (PushRun == 0)
        return false;
    ++LinearPushes;
    PushRun = 0;
    return true;
}

// Counts the open run of pushes, if any, and shows the count at once.
void Pushtally::endPushRun()
{
    if (closePushRun())
        showCount(Field::lblInLine, LinearPushes);
}

// The letter is replaced whatever the answer: after No the replay ends and the corrected
// solution is never shown.
void Pushtally::askCorrection(char32_t corrected)
{
    std::string message = "Replace ";
    appendUtf8(message, MoveChar.value());
    message += " by ";
    appendUtf8(message, corrected);
    message += " and continue with corrected move?";
    Answer = m_view.AskYesNo(message, "Error: wrong move...");
    // After No the replay ends here and the area keeps the split text without the correction.
    if (Answer != answerYes)
        m_splitText.freeze();
    Solution[m_solutionStarts[static_cast<std::size_t>(SolutionPos - 1)]]
        = static_cast<char>(corrected);
}

// The letters done, CR LF CR LF, the letters still to do; the view builds the text when it reads
// it, so a step costs the same however long the solution.
void Pushtally::showSplitSolution()
{
    const auto done = static_cast<std::size_t>(SolutionPos);
    const std::size_t cut
        = done < m_solutionStarts.size() ? m_solutionStarts[done] : Solution.size();
    m_splitText.show(Solution, cut, m_splitSeparator);
    m_view.SetText(Field::txtSolution, m_splitText);
}
