#pragma once

#include "core/board_model.h"
#include "core/map_error.h"
#include "core/one_char.h"
#include "core/saturating.h"
#include "core/shown_texts.h"
#include "core/step_rules.h"
#include "view/analysis_view.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The checker's whole logic and state: the board model, the replay, the pacing, the useful
// level and the flags of an analysis run. It reads and writes the screen only through the
// AnalysisView it is given; the window (or the in-memory view) calls the handlers below.
//
// The members keep the names and widths under which users and testers know them: counts,
// coordinates and codes are 16-bit, the grids are 51 by 51 and used from index 1.
//
// One class, one file per group of members:
//   start_up.cpp       Form_Load, the LuRd switch
//   analysis_run.cpp   btnAnalyse_Click, the blanking of results, requestStop, showCount
//   level_reader.cpp   InitiateFieldValues, ReadGivenMap
//   replay.cpp         SolutionControl and its steps, the fields a replay holds back
//   board_display.cpp  CopyMapToSolution, ChangeLine, ShowSolution, the board text
//   pacing.cpp         ReadSlowDownFactor, cmdSlowDown_Click, the paced step delay (its
//                      calibration in pacing.h)
//   useful_level.cpp   ShowUsedMap and its bounds
class Pushtally final : private PendingFields
{
public:
    static constexpr int gridSize = boardSize;

    // The two captions of lblLuRdOption; the window starts with the strict one.
    static constexpr const char *strictRuleCaption
        = "Solution in LuRd format, with only lowercase letters for moves and only uppercase "
          "letters for pushes.";
    static constexpr const char *freeRuleCaption
        = "Solution in LuRd format, with lowercase and/or uppercase letters for moves as well as "
          "for pushes.";

    explicit Pushtally(AnalysisView &view);

    // Start-up and the LuRd switch.
    void Form_Load();
    void lblLuRdOption_Click();
    void ShowLuRdOption();

    // The analysis run and the blanking of its results.
    void btnAnalyse_Click();
    void ClearAnalysis();
    void txtGivenMap_Change();
    void txtSolution_Change();
    // Every display calls this when an area's text changed, by the user or by the display: the
    // level and the solution have change handlers, the other areas none.
    void areaChanged(Field area);

    // Ends a run under way at once: the replay stops after the current step's PumpEvents and
    // the run finishes normally. For a window that is being closed.
    void requestStop();

    // The level reader.
    void InitiateFieldValues();
    void ReadGivenMap();

    // The replay.
    void SolutionControl();
    // Tests replay every step one at a time, as a paced replay does, to hold the loop of plain
    // steps and the one-step replay to the same answers.
    void setPlainStepsAllowed(bool allowed) { m_arePlainStepsAllowed = allowed; }

    // The animated board.
    void CopyMapToSolution();
    void ChangeLine(std::int16_t row, std::int16_t col);
    void ShowSolution();

    // The pacing.
    void ReadSlowDownFactor();
    void cmdSlowDown_Click();
    void StepDelay()
    {
        // Without a factor the counter is set to 1 and the loop ends at once, as after every
        // step of an unpaced replay.
        if (SlowDown <= 0)
            DelayCounter = 1;
        else
            countPacedDelay();
    }
    // Measures the machine for the step delay's first steps, once per process; the first paced
    // replay does it otherwise, and every paced delay mends the measure.
    static void calibrateStepDelay();

    // The useful level.
    void ShowUsedMap();

    // What stands between the letters done and those still to do in the split solution that a
    // stopped replay shows: empty before the first replay.
    const std::string &splitSeparator() const { return m_splitSeparator; }

    // Run state.
    bool AnalysisIdle = true;
    bool AnalysisCleared = false;
    bool Valid = false;
    std::string Solution; // UTF-8, as replayed, corrections included

    // Board model.
    Grid Board;
    Grid Visited;
    Grid UsedBoard;
    LineStore MapLines; // [0]: the whole level text; [1..Rows]: its lines
    // [1..Rows]: the animated board's lines. A replay of a valid level draws into the board text
    // and has these follow it whenever it writes a step's fields, before anything can look.
    LineStore SolutionLines;
    std::int16_t Rows = 0;
    std::int16_t Width = 0;
    std::int16_t Boxes = 0;
    std::int16_t Goals = 0;
    std::int16_t Sokobans = 0;
    std::int16_t BoxesOnGoal = 0;
    std::int16_t MapErrors = 0;
    // The first of the MapErrors as the last read met it, for the reports and the tooltip that
    // say where it is; none when the level has no symbol error or its results are blanked.
    std::optional<MapError> FirstMapError;
    std::int16_t MannRow = 0;
    std::int16_t MannCol = 0;
    bool LineBreakSeen = false;
    OneChar CR{U'\r'};
    OneChar LF{U'\n'};
    OneChar MapChar;

    // Replay.
    std::int16_t SolutionPos = 0;
    std::int16_t StartPos = 0;
    OneChar MoveChar;
    OneChar MoveLetter;
    std::int16_t NextRow = 0;
    std::int16_t NextCol = 0;
    std::int16_t BoxRow = 0;
    std::int16_t BoxCol = 0;
    std::int16_t BoxNextRow = 0;
    std::int16_t BoxNextCol = 0;
    std::int16_t LastBoxRow = 0;
    std::int16_t LastBoxCol = 0;
    std::int16_t Pushes = 0;
    std::int16_t PushRun = 0;
    std::int16_t LinearPushes = 0;
    std::int16_t BoxChanges = 0;
    OneChar PushMark;
    std::int16_t PushSessions = 0;
    std::int16_t SolErrors = 0;
    std::int16_t Corrections = 0;
    std::int16_t Answer = 7;
    std::int16_t LuRdOption = 1;
    // Why the last replay ended on a letter, for reports that name the failing letter; None when
    // the letters ran out, the level was solved or a correction let the replay go on.
    enum class ReplayStop { None, PositionLimit, NotAMove, Wall, BlockedBox, Case };
    ReplayStop StopReason = ReplayStop::None;
    std::int16_t StopPos = 0;
    char32_t StopLetter = 0;

    // Pacing.
    std::int32_t SlowDown = 0;
    std::int32_t DelayCounter = 0;

    // Useful level.
    std::int16_t UsedTop = 0;
    std::int16_t UsedBottom = 0;
    std::int16_t UsedLeft = 0;
    std::int16_t UsedRight = 0;
    std::int16_t UsedFields = 0;

private:
    // Replay steps.
    // PumpDue and OneStepNext come from the loop of plain steps only: its caller pumps, or
    // replays the position one step at a time, so that the loop itself never waits for the view
    // (a view that gives up the thread while it waits then costs the loop nothing).
    enum class StepEnd { Next, Finished, PumpDue, OneStepNext };
    void prepareReplay();
    bool arePlainStepsNext() const;
    StepEnd replayPlainSteps();
    StepEnd replayPosition();
    StepEnd replayMove();
    StepEnd replayPush();
    StepEnd finishStep(StepRules::StepCounts &counts);
    // What follows a step's pump: the end when solved or stopped, else the delay and the next
    // position.
    StepEnd afterStepPumped();
    StepEnd errorStep(ReplayStop reason);
    // The counts of the replay as the members hold them, and back.
    StepRules::StepCounts stepCounts() const;
    void keepCounts(const StepRules::StepCounts &counts);
    void endPushRun();
    void askCorrection(char32_t corrected);
    void showSplitSolution();
    // Lets go of the last run's letters and their memory.
    void releaseSolution();
    void showCount(Field label, std::int32_t value);
    // The fields of the last step replayed, written when a view is about to look.
    void write() override;
    // ChangeLine for a square that a step has just changed. On a regular board every such square
    // stands on a character of its line and holds a code that is drawn, so drawing it is one store
    // into the board text; SolutionLines follow the text when the step's fields are written.
    void drawSquare(int square, int row, int col, std::int16_t code)
    {
        if (m_isBoardRegular)
            drawRegularSquare(square, code);
        else
            ChangeLine(narrow16(row), narrow16(col));
    }
    void drawRegularSquare(int square, std::int16_t code)
    {
        m_boardText.value[static_cast<std::size_t>(m_boardTextIndex[squareIndex(square)])]
            = Square::xsbSymbols[static_cast<std::size_t>(code)];
    }
    // Has SolutionLines show what the board text shows.
    void copyBoardTextToLines();
    // The square at a flat index row * gridSize + col as the replay sees it.
    static std::size_t squareIndex(int square)
    {
        return static_cast<std::size_t>(square + gridSize);
    }
    std::int16_t &replaySquare(int square) { return m_replaySquares[squareIndex(square)]; }

    // The rows of the level that the grids and line stores hold: Rows, within 0 to 50.
    int storedRows() const;
    // The level's squares: those that a character of the level text stands on.
    bool isLevelSquare(std::int16_t row, std::int16_t col) const;
    std::int16_t squareAhead(std::int16_t row, std::int16_t col) const;

    void countPacedDelay();

    // Useful level bounds.
    bool usedSquaresInsideBorder() const;
    void scanUsedBounds();
    void enclosingUsedBounds();

    AnalysisView &m_view;
    std::int32_t m_solutionLength = 0; // in characters, all of them, counted as Solution is read

    // The replay walks a flat copy of Board, rows -1 to 51, in which every square without a
    // character of the level text is a wall: a step reads one square ahead, a push one more, and
    // neither needs a bound check. Squares are flat indices row * gridSize + col, so a letter is
    // an offset; a column past either end of a row lands on a square outside the level, a wall.
    std::array<std::int16_t, (gridSize + 2) * gridSize> m_replaySquares{};
    int m_mannSquare = 0;
    int m_nextSquare = 0;
    int m_stepOffset = 0;
    // A board is regular when its lines are those of the level, all ASCII, every square of the
    // level holds a code and the sokoban stands on a square of the level, as after every read of
    // a valid level. Then each square of the level has its place in the board text.
    bool m_isBoardRegular = false;
    std::array<std::int16_t, (gridSize + 2) * gridSize> m_boardTextIndex{};
    // A step's fields are written at once only when a view may look (PendingFields).
    bool m_isStepUnwritten = false;
    std::int16_t m_stepPos = 0; // SolutionPos of the last step replayed
    SplitText m_splitText;
    std::string m_splitSeparator; // CR LF CR LF
    // The board text as last shown. SolutionLines change only through CopyMapToSolution, ChangeLine
    // and a replay's drawing, all of which patch the one character here, so a step does not
    // rebuild the text.
    void rebuildBoardText();
    PatchedText m_boardText;
    std::vector<std::size_t> m_boardLineStarts; // byte offset of each row's line
    int m_boardTextRows = -1;                   // the rows it holds; -1 when it must be rebuilt
    bool m_stopRequested = false;
    bool m_arePlainStepsAllowed = true;
};
