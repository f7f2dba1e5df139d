#include "core/pushtally.h"

#include "core/saturating.h"
#include "core/unicode_text.h"
#include "view/analysis_view.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Positions are 16-bit: the replay cannot count past the last one, so a letter there is an
// error step.
constexpr std::int16_t lastPosition = std::numeric_limits<std::int16_t>::max();

char32_t toUpper(char32_t c)
{
    return (c >= U'a' && c <= U'z') ? c - (U'a' - U'A') : c;
}

char32_t toLower(char32_t c)
{
    return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c;
}

// What a byte of the solution means to the replay: the letter in upper case and, for the four
// direction letters, the step it makes in rows, columns and flat squares. Bytes from 0x80 on
// start characters that are none of the letters.
struct Letter
{
    char32_t upper = 0;
    bool isDirection = false;
    std::int8_t rows = 0;
    std::int8_t cols = 0;
    std::int16_t offset = 0;
};

constexpr std::array<Letter, 128> letterTable()
{
    std::array<Letter, 128> table{};
    for (int byte = 0; byte < 128; ++byte) {
        const char c = static_cast<char>(byte);
        table[static_cast<std::size_t>(byte)].upper
            = static_cast<char32_t>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
    }
    const auto direction = [&](char upper, int rows, int cols) {
        for (char c : {upper, static_cast<char>(upper + ('a' - 'A'))}) {
            Letter &letter = table[static_cast<std::size_t>(c)];
            letter.isDirection = true;
            letter.rows = static_cast<std::int8_t>(rows);
            letter.cols = static_cast<std::int8_t>(cols);
            letter.offset = static_cast<std::int16_t>(rows * Pushtally::gridSize + cols);
        }
    };
    direction('U', -1, 0);
    direction('D', 1, 0);
    direction('L', 0, -1);
    direction('R', 0, 1);
    return table;
}

constexpr std::array<Letter, 128> letters = letterTable();

// What a byte is to a step: its step in flat squares and its case as a bit, or no case at all for
// a byte that is no direction letter.
struct PlainLetter
{
    std::int16_t offset = 0;
    std::uint8_t caseBit = 0;
};

constexpr std::array<PlainLetter, 256> plainLetterTable()
{
    std::array<PlainLetter, 256> table{};
    for (std::size_t byte = 0; byte < letters.size(); ++byte) {
        if (letters[byte].isDirection)
            table[byte] = {letters[byte].offset,
                           static_cast<std::uint8_t>(byte < 'a' ? StepRules::upperCase
                                                                : StepRules::lowerCase)};
    }
    return table;
}

constexpr std::array<PlainLetter, 256> plainLetters = plainLetterTable();

// Holds a replay's writes back for as long as it runs, whichever way it ends.
class HeldWrites
{
public:
    HeldWrites(AnalysisView &view, PendingFields &pending)
        : m_view(view)
    {
        m_view.holdWrites(&pending);
    }
    ~HeldWrites() { m_view.holdWrites(nullptr); }
    HeldWrites(const HeldWrites &) = delete;
    HeldWrites &operator=(const HeldWrites &) = delete;

private:
    AnalysisView &m_view;
};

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
    const std::int32_t length = m_solutionLength;
    showCount(Field::lblSolErrors, 0);
    showCount(Field::lblCorrections, 0);
    showCount(Field::lblUnusedMoves, length);
    showCount(Field::lblBoxesOnGoal, BoxesOnGoal);
    for (Field label :
         {Field::lblMoves, Field::lblPushes, Field::lblInLine, Field::lblChanges, Field::lblSteps})
        showCount(label, 0);
    PushMark = U' ';

    prepareReplay();
    const HeldWrites held(m_view, *this);
    SolutionPos = StartPos;
    while (SolutionPos <= length) {
        StepEnd end = arePlainStepsNext() ? replayPlainSteps() : StepEnd::OneStepNext;
        if (end == StepEnd::PumpDue) {
            m_view.PumpEvents();
            end = afterStepPumped();
        } else if (end == StepEnd::OneStepNext) {
            end = replayPosition();
        }
        if (end == StepEnd::Finished)
            break;
    }
    write();
}

void Pushtally::prepareReplay()
{
    bool isRegular
        = isLevelSquare(MannRow, MannCol) && Square::holdsSokoban(Board(MannRow, MannCol));
    for (int row = -1; row <= gridSize; ++row) {
        for (int col = 0; col < gridSize; ++col) {
            const std::int16_t code = squareAhead(narrow16(row), narrow16(col));
            replaySquare(row * gridSize + col) = code;
            isRegular = isRegular && code >= 0 && code < Square::codeCount;
        }
    }
    m_mannSquare = MannRow * gridSize + MannCol;

    // The board text is built now, so that it is patched in place from the first step on.
    if (m_boardTextRows != storedRows())
        rebuildBoardText();
    const int lastRow = storedRows();
    isRegular = isRegular && m_boardTextRows == lastRow;
    for (int row = 1; row <= lastRow; ++row) {
        const std::size_t length = SolutionLines(row).size();
        isRegular = isRegular && length == MapLines(row).size();
        for (std::size_t col = 1; col <= length && isRegular; ++col) {
            const std::size_t offset = m_boardLineStarts[static_cast<std::size_t>(row)] + col - 1;
            m_boardTextIndex[squareIndex(row * gridSize + static_cast<int>(col))]
                = static_cast<std::int16_t>(offset);
        }
    }
    m_isBoardRegular = isRegular;
    m_isStepUnwritten = false;
    m_stepPos = 0;
}

// Most steps need nothing but the board: an unpaced replay of a regular board moves the sokoban
// onto a free square or pushes a box onto one, in the case the rule asks for. Those run in one
// loop over the letters that keeps its state in locals.
bool Pushtally::arePlainStepsNext() const
{
    return m_arePlainStepsAllowed && m_isBoardRegular && MapErrors == 0 && SlowDown <= 0
           && !m_stopRequested;
}

// Runs plain steps from SolutionPos on, exactly as replayPosition would, and hands the state to
// the members when the view is due to look (PumpDue: the caller pumps), when the replay ends and
// before the first step that needs more (an error, a question, the position limit), which the
// caller then replays with replayPosition (OneStepNext).
Pushtally::StepEnd Pushtally::replayPlainSteps()
{
    using namespace StepRules;
    const std::int32_t stepsPerPump = std::max(m_view.StepsPerPump(), 1);
    const unsigned movesTake = moveCases(LuRdOption);
    const unsigned pushesTake = pushCases(LuRdOption);
    // Members read at every step are copied, as the stores into the board text could change any
    // of them for all the compiler knows.
    const std::int16_t boxes = Boxes;
    const int length = m_solutionLength;
    const int start = SolutionPos;
    const auto *const text = reinterpret_cast<const unsigned char *>(Solution.data());
    // The position limit is an error step, which replayPosition replays.
    const auto *const plainEnd = text + std::min(length, lastPosition - 1);
    const auto *const textEnd = text + length;

    const unsigned char *letter = text + (start - 1);
    int mann = m_mannSquare;
    std::int16_t mannCode = replaySquare(mann);
    int pushedFrom = -1; // the square of the last box pushed here, if any
    StepCounts counts = stepCounts();
    std::int32_t stepsToPump = stepsPerPump;

    // The members as the steps replayed here up to lastStep leave them; the step delay has
    // followed each step but the last, and the last too when isLastDelayed.
    const auto keepSteps = [&](int lastStep, bool isLastDelayed) {
        if (lastStep < start)
            return;
        const std::uint8_t byte = text[lastStep - 1];
        MoveChar = char32_t{byte};
        MoveLetter = letters[byte].upper;
        m_stepOffset = letters[byte].offset;
        m_nextSquare = mann;
        m_mannSquare = mann;
        NextRow = MannRow = narrow16(mann / gridSize);
        NextCol = MannCol = narrow16(mann % gridSize);
        if (pushedFrom >= 0) {
            BoxRow = narrow16(pushedFrom / gridSize);
            BoxCol = narrow16(pushedFrom % gridSize);
            BoxNextRow = narrow16(counts.lastBox / gridSize);
            BoxNextCol = narrow16(counts.lastBox % gridSize);
        }
        keepCounts(counts);
        if (lastStep > start || isLastDelayed)
            DelayCounter = 1; // the unpaced step delay
        m_stepPos = narrow16(lastStep);
        m_isStepUnwritten = true;
    };

    for (; letter < plainEnd; ++letter) {
        const PlainLetter step = plainLetters[*letter];
        if (step.caseBit == 0)
            break;
        const int next = mann + step.offset;
        std::int16_t nextCode = replaySquare(next);
        // kindOfStep's judgement, written out: held in a variable, the kind costs the loop two
        // to three instructions a step. The tests replay every case both ways, which holds the
        // two together.
        if (Square::isFree(nextCode)) {
            if ((movesTake & step.caseBit) == 0)
                break;
            counts.countMove();
        } else if (Square::holdsBox(nextCode)) {
            const int boxTo = next + step.offset;
            const std::int16_t toCode = replaySquare(boxTo);
            if (!Square::isFree(toCode) || (pushesTake & step.caseBit) == 0)
                break;
            counts.countPush(next, boxTo, nextCode, toCode);
            const std::int16_t boxCode = withBox(toCode);
            nextCode = withoutBox(nextCode);
            Board.at(boxTo) = boxCode;
            replaySquare(boxTo) = boxCode;
            pushedFrom = next;
            Visited.at(boxTo) = 1;
            drawRegularSquare(boxTo, boxCode);
        } else {
            break; // replayPosition replays it
        }

        Visited.at(next) = 1;
        const bool isSolved = counts.countStepEnd(letter + 1 == textEnd, boxes);
        const std::int16_t entered = withSokoban(nextCode);
        const std::int16_t left = withoutSokoban(mannCode);
        Board.at(next) = entered;
        replaySquare(next) = entered;
        Board.at(mann) = left;
        replaySquare(mann) = left;
        drawRegularSquare(next, entered);
        drawRegularSquare(mann, left);
        mann = next;
        mannCode = entered;

        --stepsToPump;
        if (isSolved || stepsToPump == 0) {
            const auto position = static_cast<int>(letter - text) + 1;
            keepSteps(position, false);
            SolutionPos = narrow16(position);
            return stepsToPump == 0 ? StepEnd::PumpDue : afterStepPumped();
        }
    }
    const auto position = static_cast<int>(letter - text) + 1;
    keepSteps(position - 1, true);
    SolutionPos = narrow16(position);
    return position <= length ? StepEnd::OneStepNext : StepEnd::Next;
}

[[gnu::always_inline]] inline Pushtally::StepEnd Pushtally::replayPosition()
{
    using namespace StepRules;
    if (SolutionPos == lastPosition)
        return errorStep(ReplayStop::PositionLimit);

    // A letter that replays is ASCII and any other character ends the replay, so the characters
    // before this one are a byte each and a position is its byte's index.
    const auto index = static_cast<std::size_t>(SolutionPos - 1);
    const auto byte = static_cast<unsigned char>(Solution[index]);
    if (byte >= 0x80) {
        MoveChar = characterAt(Solution, index);
        MoveLetter = MoveChar.value();
        countUp(MapErrors);
        return errorStep(ReplayStop::NotAMove);
    }
    const Letter &letter = letters[byte];
    MoveChar = char32_t{byte};
    MoveLetter = letter.upper;
    if (letter.isDirection) {
        NextRow = narrow16(MannRow + letter.rows);
        NextCol = narrow16(MannCol + letter.cols);
        m_stepOffset = letter.offset;
        m_nextSquare = m_mannSquare + letter.offset;
    } else {
        countUp(MapErrors);
    }
    if (MapErrors != 0)
        return errorStep(ReplayStop::NotAMove);

    const std::int16_t ahead = replaySquare(m_nextSquare);
    if (Square::holdsBox(ahead)) {
        // The box goes the way the sokoban does.
        BoxRow = NextRow;
        BoxCol = NextCol;
        BoxNextRow = narrow16(NextRow + (NextRow - MannRow));
        BoxNextCol = narrow16(NextCol + (NextCol - MannCol));
    }
    const unsigned caseBit = plainLetters[byte].caseBit;
    const int boxTo = m_nextSquare + m_stepOffset;
    switch (kindOfStep(
        ahead, [&] { return replaySquare(boxTo); }, caseBit, moveCases(LuRdOption),
        pushCases(LuRdOption))) {
    case StepKind::Move:
        return replayMove();
    case StepKind::Push:
        return replayPush();
    case StepKind::MoveCase:
        PushMark = U' ';
        askCorrection(toLower(MoveChar.value()));
        return errorStep(ReplayStop::Case);
    case StepKind::PushCase:
        askCorrection(toUpper(MoveChar.value()));
        return errorStep(ReplayStop::Case);
    case StepKind::BlockedBox:
        return errorStep(ReplayStop::BlockedBox);
    case StepKind::Wall:
        break;
    }
    return errorStep(ReplayStop::Wall);
}

[[gnu::always_inline]] inline Pushtally::StepEnd Pushtally::replayMove()
{
    StepRules::StepCounts counts = stepCounts();
    counts.countMove();
    return finishStep(counts);
}

[[gnu::always_inline]] inline Pushtally::StepEnd Pushtally::replayPush()
{
    using namespace StepRules;
    const int boxFrom = m_nextSquare;
    const int boxTo = m_nextSquare + m_stepOffset;
    // Both squares lie in the level, so Board holds what the replay's copy does.
    const std::int16_t fromCode = Board.at(boxFrom);
    const std::int16_t toCode = Board.at(boxTo);
    StepCounts counts = stepCounts();
    counts.countPush(boxFrom, boxTo, fromCode, toCode);
    const std::int16_t to = withBox(toCode);
    const std::int16_t from = withoutBox(fromCode);
    Board.at(boxTo) = to;
    replaySquare(boxTo) = to;
    Board.at(boxFrom) = from;
    replaySquare(boxFrom) = from;
    Visited.at(boxTo) = 1;
    // The square the box left is drawn when the sokoban enters it.
    drawSquare(boxTo, BoxNextRow, BoxNextCol, to);
    return finishStep(counts);
}

[[gnu::always_inline]] inline Pushtally::StepEnd Pushtally::finishStep(
    StepRules::StepCounts &counts)
{
    const int next = m_nextSquare;
    const int mann = m_mannSquare;
    const std::int16_t nextRow = NextRow;
    const std::int16_t nextCol = NextCol;
    const std::int16_t mannRow = MannRow;
    const std::int16_t mannCol = MannCol;
    const std::int16_t position = SolutionPos;
    Visited.at(next) = 1;
    counts.countStepEnd(position == m_solutionLength, Boxes);
    keepCounts(counts);

    const std::int16_t entered = StepRules::withSokoban(Board.at(next));
    const std::int16_t left = StepRules::withoutSokoban(Board.at(mann));
    Board.at(next) = entered;
    replaySquare(next) = entered;
    Board.at(mann) = left;
    replaySquare(mann) = left;
    MannRow = nextRow;
    MannCol = nextCol;
    m_mannSquare = next;
    // The board, the counts and the split solution of this step reach the view when it looks.
    m_stepPos = position;
    m_isStepUnwritten = true;
    // Each square is drawn from its own code, so the order of the two does not matter.
    drawSquare(next, nextRow, nextCol, entered);
    drawSquare(mann, mannRow, mannCol, left);
    m_view.PumpEvents();
    return afterStepPumped();
}

StepRules::StepCounts Pushtally::stepCounts() const
{
    StepRules::StepCounts counts;
    counts.boxesOnGoal = BoxesOnGoal;
    counts.pushes = Pushes;
    counts.pushRun = PushRun;
    counts.linearPushes = LinearPushes;
    counts.boxChanges = BoxChanges;
    counts.pushSessions = PushSessions;
    counts.isPushing = PushMark == U'P';
    counts.lastBox = LastBoxRow * gridSize + LastBoxCol;
    return counts;
}

void Pushtally::keepCounts(const StepRules::StepCounts &counts)
{
    BoxesOnGoal = counts.boxesOnGoal;
    Pushes = counts.pushes;
    PushRun = counts.pushRun;
    LinearPushes = counts.linearPushes;
    BoxChanges = counts.boxChanges;
    PushSessions = counts.pushSessions;
    PushMark = counts.isPushing ? U'P' : U' ';
    LastBoxRow = narrow16(counts.lastBox / gridSize);
    LastBoxCol = narrow16(counts.lastBox % gridSize);
}

Pushtally::StepEnd Pushtally::afterStepPumped()
{
    if (BoxesOnGoal == Boxes)
        return StepEnd::Finished;
    if (m_stopRequested) {
        // A stop ends the replay as its last letter would: the open run of pushes ends too.
        write();
        endPushRun();
        return StepEnd::Finished;
    }
    StepDelay();
    ++SolutionPos;
    return StepEnd::Next;
}

void Pushtally::write()
{
    if (!m_isStepUnwritten)
        return;
    m_isStepUnwritten = false;
    if (m_isBoardRegular)
        copyBoardTextToLines();
    ShowSolution();
    showCount(Field::lblUnusedMoves, m_solutionLength - m_stepPos);
    showCount(Field::lblBoxesOnGoal, BoxesOnGoal);
    showCount(Field::lblMoves, m_stepPos);
    showCount(Field::lblPushes, Pushes);
    showCount(Field::lblInLine, LinearPushes);
    showCount(Field::lblChanges, BoxChanges);
    showCount(Field::lblSteps, PushSessions);
    showSplitSolution();
}

void Pushtally::copyBoardTextToLines()
{
    const int lastRow = storedRows();
    for (int row = 1; row <= lastRow; ++row) {
        const char *text
            = m_boardText.value.data() + m_boardLineStarts[static_cast<std::size_t>(row)];
        for (char32_t &c : SolutionLines(row))
            c = static_cast<unsigned char>(*text++);
    }
}

// An error ends the replay unless the user has just accepted a correction of this letter; then
// the same position is replayed with the corrected letter.
[[gnu::cold, gnu::noinline]] Pushtally::StepEnd Pushtally::errorStep(ReplayStop reason)
{
    write();
    Valid = false;
    endPushRun();
    countUp(SolErrors);
    showCount(Field::lblSolErrors, SolErrors);
    if (Answer != answerYes) {
        StopReason = reason;
        StopPos = SolutionPos;
        // At the position limit the letter has not been read yet.
        StopLetter = reason == ReplayStop::PositionLimit
                         ? characterAt(Solution, static_cast<std::size_t>(SolutionPos - 1))
                         : MoveChar.value();
        return StepEnd::Finished;
    }

    countUp(Corrections);
    showCount(Field::lblCorrections, Corrections);
    Valid = true;
    Answer = answerNo;
    return StepEnd::Next;
}

// Counts the open run of pushes, if any, and shows the count at once.
void Pushtally::endPushRun()
{
    StepRules::StepCounts counts = stepCounts();
    if (!counts.closePushRun())
        return;
    keepCounts(counts);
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
    write();
    Answer = m_view.AskYesNo(message, "Error: wrong move...");
    // After No the replay ends here and the area keeps the split text without the correction.
    if (Answer != answerYes)
        m_splitText.freeze();
    Solution[static_cast<std::size_t>(SolutionPos - 1)] = static_cast<char>(corrected);
}

// The letters done, CR LF CR LF, the letters still to do; the view builds the text when it reads
// it, so showing it costs the same however long the solution. The letters done are ASCII.
void Pushtally::showSplitSolution()
{
    m_splitText.show(Solution, static_cast<std::size_t>(m_stepPos), m_splitSeparator);
    m_view.SetText(Field::txtSolution, m_splitText);
}
