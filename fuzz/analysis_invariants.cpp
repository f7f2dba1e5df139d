/*
 * Checks an analysis as the program runs it against figures worked out only from the input texts.
 * CheckedRun hooks afterStep into the view's event pumps, so each replayed step checks the board,
 * the split solution and the counters before playing the user's clicks; after the run checkEnd
 * compares the final fields with levelFigures and, for a solved replay, rebuilds the useful level
 * and replays on it. analysisViolations repeats the case in the same app, one step at a time and
 * unwatched, requiring the same record. Each check appends through fail to one Violations list,
 * capped at 20 lines.
 */
#include "fuzz/analysis_invariants.h"

#include "core/numeric_text.h"
#include "core/pushtally.h"
#include "core/unicode_text.h"
#include "headless/headless_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

using Violations = std::vector<std::string>;

// levelFigures caps every count at 32767, the largest int16_t, before its figures are compared
// with the labels and with Pushtally's counters.
constexpr long countLimit = std::numeric_limits<std::int16_t>::max();
// The highest row or column index: rows and columns 1 to lastSquare hold level squares, while row
// 0 and column 0 stay outside the text, where levelCode returns floor.
constexpr int lastSquare = Pushtally::gridSize - 1;
// fail drops violations past this many, so a run that breaks on every step still gives a short
// report.
constexpr std::size_t shownViolations = 20;

// A text as it can be read in a report: control characters escaped, long texts cut.
std::string quoted(std::string_view text)
{
    constexpr std::size_t shown = 120;
    std::string out = "\"";
    for (char c : text.substr(0, shown)) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged so UTF-8 stays readable; control bytes, DEL, the quote
        // and the backslash become \xNN, so a tab shows as \x09.
        if (byte < 0x20 || byte == 0x7f || byte == '"' || byte == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
    if (text.size() > shown)
        out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

template<typename... Parts>
void fail(Violations &out, const Parts &...parts)
{
    // Checked before anything is formatted, so violations past the limit cost no stream.
    if (out.size() >= shownViolations)
        return;
    std::ostringstream line;
    (line << ... << parts);
    out.push_back(line.str());
}

template<typename Actual, typename Expected>
void expectEqual(Violations &out, std::string_view what, const Actual &actual,
                 const Expected &expected)
{
    // Only == is needed, so a long count can be compared with an int field, or a label with a
    // std::string.
    if (!(actual == expected))
        fail(out, what, ": ", actual, ", expected ", expected);
}

void expectText(Violations &out, std::string_view what, std::string_view actual,
                std::string_view expected)
{
    if (actual != expected)
        fail(out, what, ": ", quoted(actual), ", expected ", quoted(expected));
}

std::int16_t squareCode(char32_t symbol)
{
    // Any character other than the six symbols, the space included, becomes floor; isXsb relies on
    // that to tell a space from an unknown character.
    switch (symbol) {
    case U'#':
        return Square::wall;
    case U'.':
        return Square::goal;
    case U'$':
        return Square::box;
    case U'@':
        return Square::sokoban;
    case U'*':
        return Square::boxOnGoal;
    case U'+':
        return Square::sokobanOnGoal;
    default:
        return Square::floor;
    }
}

char symbolOf(std::int16_t code)
{
    static constexpr std::array<char, 7> symbols = {' ', '#', '.', '$', '@', '*', '+'};
    // Indexed by square code, so a code from 0 to 6 shows as its level symbol and any other as
    // '?'.
    return code >= 0 && code < 7 ? symbols[static_cast<std::size_t>(code)] : '?';
}

bool isXsb(char32_t c)
{
    // The space is the only character that maps to floor and still counts as a level character.
    return c == U' ' || squareCode(c) != Square::floor;
}

// What a read of the level must count, worked out from its lines alone.
struct LevelFigures
{
    long rows = 0;
    long width = 0;
    long boxes = 0;
    long goals = 0;
    long sokobans = 0;
    long boxesOnGoal = 0;
    long errors = 0;
    int mannRow = 0; // 0: no sokoban inside the grids
    int mannCol = 0;

    bool isValidLevel() const
    {
        // A '*' counts as box and goal at once, so the line "@*" alone is a valid level: one box,
        // one goal, one sokoban.
        return boxes == goals && boxes > 0 && sokobans == 1 && errors == 0;
    }
};

LevelFigures levelFigures(const std::vector<std::u32string> &lines)
{
    LevelFigures f;
    f.rows = static_cast<long>(lines.size());
    // Rows and columns count from 1, as the board holds the level.
    for (std::size_t r = 1; r <= lines.size(); ++r) {
        const std::u32string &line = lines[r - 1];
        f.width = std::max(f.width, static_cast<long>(line.size()));
        for (std::size_t c = 1; c <= line.size(); ++c) {
            const char32_t symbol = line[c - 1];
            // A character past row or column lastSquare is an error even when it is a board
            // symbol, since no square holds it; so is any other character, as in "#a#", which
            // counts one error.
            if (r > lastSquare || c > lastSquare || !isXsb(symbol)) {
                ++f.errors;
                continue;
            }
            f.boxes += symbol == U'$' || symbol == U'*';
            f.goals += symbol == U'.' || symbol == U'*' || symbol == U'+';
            f.sokobans += symbol == U'@' || symbol == U'+';
            f.boxesOnGoal += symbol == U'*';
            // With several sokobans the last one read wins.
            if (symbol == U'@' || symbol == U'+') {
                f.mannRow = static_cast<int>(r);
                f.mannCol = static_cast<int>(c);
            }
        }
    }
    // The cap comes after counting, so a figure only saturates at the end; width still includes
    // characters past lastSquare.
    for (long *count :
         {&f.rows, &f.width, &f.boxes, &f.goals, &f.sokobans, &f.boxesOnGoal, &f.errors})
        *count = std::min(*count, countLimit);
    return f;
}

// The code that the level's text puts on a square: floor where no symbol stands.
std::int16_t levelCode(const std::vector<std::u32string> &lines, int row, int col)
{
    // Row 0, column 0 and anything past the text are floor; an unknown character is floor as well
    // through squareCode.
    if (row < 1 || col < 1 || static_cast<std::size_t>(row) > lines.size())
        return Square::floor;
    const std::u32string &line = lines[static_cast<std::size_t>(row - 1)];
    return static_cast<std::size_t>(col) <= line.size()
               ? squareCode(line[static_cast<std::size_t>(col - 1)])
               : Square::floor;
}

long number(const std::string &shown)
{
    // An empty label reads as -1, which no count equals; other text reads as its leading number,
    // or 0 when it has none.
    return shown.empty() ? -1 : std::strtol(shown.c_str(), nullptr, 10);
}

std::string verdict(bool yes)
{
    return yes ? "YES" : "NO";
}

// Characters of a valid UTF-8 text.
long characterCount(std::string_view text)
{
    // Counts every byte that is not a continuation byte (10xxxxxx): "é" takes two bytes and counts
    // one.
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// The byte offset after the first `characters` characters of a valid UTF-8 text.
std::size_t characterEnd(std::string_view text, long characters)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Returns at the lead byte of character number `characters`, counting from 0: in "aéb", 2
        // passes 'a' and both bytes of "é" and returns 3; a count past the end gives the size.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters-- == 0)
            return i;
    }
    return text.size();
}

// The solution as a run must take it: valid UTF-8, without the line breaks at its end.
std::string replayedSolution(std::string_view text)
{
    std::string solution = validUtf8(text);
    // Only trailing CR and LF go; line breaks inside the text stay and count as characters in
    // m_length.
    while (!solution.empty() && (solution.back() == '\r' || solution.back() == '\n'))
        solution.pop_back();
    return solution;
}

// How the board stands: its sokobans and boxes, wherever they are in the grid.
struct BoardCount
{
    long sokobans = 0;
    long boxes = 0;
    long boxesOnGoal = 0;
    long badCodes = 0;
};

// Counts rows and columns 0 to the given ones.
BoardCount countBoard(const Pushtally &logic, int lastRow = lastSquare, int lastCol = lastSquare)
{
    BoardCount count;
    for (int r = 0; r <= lastRow; ++r) {
        for (int c = 0; c <= lastCol; ++c) {
            const std::int16_t code = logic.Board(r, c);
            // A code below 0 or above sokobanOnGoal is bad; a box on a goal counts both as a box
            // and as a box on a goal.
            count.badCodes += code < 0 || code > Square::sokobanOnGoal;
            count.sokobans += code == Square::sokoban || code == Square::sokobanOnGoal;
            count.boxes += code == Square::box || code == Square::boxOnGoal;
            count.boxesOnGoal += code == Square::boxOnGoal;
        }
    }
    return count;
}

void checkBoard(Violations &out, const Pushtally &logic, long boxesAtStart,
                int lastRow = lastSquare, int lastCol = lastSquare)
{
    // Exactly one sokoban must stand in the scanned area, and MannRow and MannCol must point
    // inside the grid at the square holding it; outside the grid the message shows code -1.
    const BoardCount count = countBoard(logic, lastRow, lastCol);
    expectEqual(out, "squares with a code outside 0 to 6", count.badCodes, 0);
    expectEqual(out, "sokobans on the board", count.sokobans, 1);
    const bool mannInGrid = logic.MannRow >= 0 && logic.MannRow <= lastSquare && logic.MannCol >= 0
                            && logic.MannCol <= lastSquare;
    const std::int16_t mannCode = mannInGrid ? logic.Board(logic.MannRow, logic.MannCol) : -1;
    if (mannCode != Square::sokoban && mannCode != Square::sokobanOnGoal)
        fail(out, "no sokoban at (MannRow, MannCol) = (", logic.MannRow, ", ", logic.MannCol,
             "): code ", mannCode);
    expectEqual(out, "BoxesOnGoal against the boxes on goals of the board", logic.BoxesOnGoal,
                count.boxesOnGoal);
    // Boxes are neither made nor lost: the caller passes the level's box count, or during the
    // replay the lblBoxes label.
    expectEqual(out, "boxes on the board against the level's", count.boxes, boxesAtStart);
}

// The animated board must show every square of the level's lines as Board holds it. `expected`
// is only a buffer, kept by the caller so that a step costs no allocation.
void checkBoardText(Violations &out, const Pushtally &logic,
                    const std::vector<std::u32string> &lines, std::string_view shown,
                    std::string &expected)
{
    expected.clear();
    // Rows and columns stop at lastSquare, and each row is as long as its line, not padded to the
    // level's width: unmoved lines "##" and "#@#" expect "##\r\n#@#\r\n".
    const std::size_t rows = std::min<std::size_t>(lines.size(), lastSquare);
    for (std::size_t r = 1; r <= rows; ++r) {
        const std::size_t cols = std::min<std::size_t>(lines[r - 1].size(), lastSquare);
        for (std::size_t c = 1; c <= cols; ++c)
            expected += symbolOf(logic.Board(static_cast<int>(r), static_cast<int>(c)));
        expected += "\r\n";
    }
    expectText(out, "txtSolutionControl against Board", shown, expected);
}

// The fields a run leaves, and the questions it asked.
struct RunRecord
{
    // Indexed by Field, from 0 to fieldCount - 1.
    std::array<std::string, fieldCount> fields;
    bool resetVisible = false;
    std::vector<std::string> questions; // message, then Y or N
    int steps = 0;
    bool clickChangedTheRun = false; // a click between steps that changes what the replay does
};

RunRecord recordOf(const HeadlessAnalysis &app, std::size_t questionsBefore)
{
    RunRecord record;
    for (int f = 0; f < fieldCount; ++f)
        record.fields[static_cast<std::size_t>(f)] = app.text(static_cast<Field>(f));
    record.resetVisible = app.view.isResetVisible();
    const auto &questions = app.view.questions();
    // Only this run's questions: the second CheckedRun reuses the first one's app, whose view
    // keeps the earlier questions.
    for (std::size_t q = questionsBefore; q < questions.size(); ++q)
        record.questions.push_back(questions[q].message + (questions[q].answeredYes ? " Y" : " N"));
    return record;
}

class CheckedRun
{
public:
    CheckedRun(HeadlessAnalysis &app, const AnalysisCase &run, Violations &out)
        : m_app(app)
        , m_logic(app.logic)
        , m_run(run)
        , m_out(out)
        , m_lines(levelLines(run.level))
        , m_solution(replayedSolution(run.solution))
        , m_length(characterCount(m_solution))
    {
        // Longest line in characters, uncapped; afterStep uses it to bound the columns it scans.
        for (const std::u32string &line : m_lines)
            m_width = std::max(m_width, static_cast<int>(line.size()));
        const int rows = std::min<int>(static_cast<int>(m_lines.size()), lastSquare);
        // m_boxes starts from the level, so a box still on its first square is not taken as newly
        // arrived.
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= lastSquare; ++c)
                m_boxes[r][c] = Square::holdsBox(levelCode(m_lines, r, c));
        }
        const LevelFigures level = levelFigures(m_lines);
        // The sokoban's start square is used; with no sokoban the write puts false in square (0,
        // 0), which changes nothing.
        m_used[level.mannRow][level.mannCol] = level.mannRow != 0;
    }

    RunRecord record()
    {
        // Counted before the run so that recordOf keeps only this run's questions.
        const std::size_t questionsBefore = m_app.view.questions().size();
        m_app.view.scriptAnswers(m_run.answers);
        // The callback runs afterStep at every pump of the replay; it captures this, so it is
        // cleared right after analyse, since the CheckedRun is a temporary while the app lives on.
        m_app.view.onPumpEvents([this] { afterStep(); });
        m_app.analyse(m_run.level, m_run.solution, m_run.freeRule, m_run.slowDown);
        m_app.view.onPumpEvents({});

        RunRecord record = recordOf(m_app, questionsBefore);
        record.steps = m_steps;
        record.clickChangedTheRun = m_clickChangedTheRun;
        checkEnd(record);
        return record;
    }

private:
    const std::string &shown(Field field) const { return m_app.text(field); }

    void afterStep()
    {
        ++m_steps;
        const Pushtally &logic = m_logic;
        // AnalysisIdle must stay false while steps are replayed; checkEnd requires it true
        // afterwards.
        if (logic.AnalysisIdle)
            fail(m_out, "step ", m_steps, ": AnalysisIdle during a replay");
        // Between steps only the level's squares and the border around them are counted: a step
        // reaches no further, and the end of the run counts the whole grid.
        const int lastRow = std::min<int>(static_cast<int>(m_lines.size()) + 1, lastSquare);
        const int lastCol = std::min<int>(m_width + 1, lastSquare);
        // Between steps the box count is checked against lblBoxes as the view shows it.
        checkBoard(m_out, logic, number(shown(Field::lblBoxes)), lastRow, lastCol);
        recordUsedSquares(lastRow, lastCol);
        checkBoardText(m_out, logic, m_lines, shown(Field::txtSolutionControl), m_buffer);

        const std::string_view solution = logic.Solution;
        const std::string_view split = shown(Field::txtSolution);
        const std::size_t cut = characterEnd(solution, logic.SolutionPos);
        // The replay shows the solution split by two CR LF pairs after the letters already played:
        // Solution "rRu" at SolutionPos 1 shows "r\r\n\r\nRu"; characterEnd turns the letter count
        // into a byte offset.
        if (split.size() != solution.size() + 4 || split.substr(0, cut) != solution.substr(0, cut)
            || split.substr(cut, 4) != "\r\n\r\n" || split.substr(cut + 4) != solution.substr(cut))
            fail(m_out, "step ", m_steps, ": split text ", quoted(split), " of ", quoted(solution),
                 " after ", logic.SolutionPos, " letters");
        expectEqual(m_out, "lblMoves", shown(Field::lblMoves), std::to_string(logic.SolutionPos));
        // Unused moves count from the run's own text with its trailing line breaks removed, not
        // from Solution.
        expectEqual(m_out, "lblUnusedMoves", shown(Field::lblUnusedMoves),
                    std::to_string(m_length - logic.SolutionPos));
        expectEqual(m_out, "lblBoxesOnGoal", shown(Field::lblBoxesOnGoal),
                    std::to_string(logic.BoxesOnGoal));
        expectEqual(m_out, "lblPushes", shown(Field::lblPushes), std::to_string(logic.Pushes));
        // A push takes a move, and linear pushes are a part of all pushes.
        if (logic.Pushes > logic.SolutionPos || logic.LinearPushes > logic.Pushes)
            fail(m_out, "step ", m_steps, ": pushes ", logic.Pushes, ", linear pushes ",
                 logic.LinearPushes, " after ", logic.SolutionPos, " letters");
        expectText(m_out, "txtGivenMap during the run", shown(Field::txtGivenMap), m_run.level);

        // Kept for checkReplayEnd: the position and solved state decide whether the replay ended
        // on an error, and after one txtSolution must still hold this split.
        m_lastSplit = shown(Field::txtSolution);
        m_lastPosition = logic.SolutionPos;
        m_solvedAtLastStep = logic.BoxesOnGoal == logic.Boxes;
        // Clicks come after the checks, so each step's checks see the state the step itself left.
        act();
    }

    // The squares that the solution uses, seen from outside: every square the sokoban stands on
    // after a step and every square a box has newly come to.
    void recordUsedSquares(int lastRow, int lastCol)
    {
        const Pushtally &logic = m_logic;
        if (logic.MannRow >= 0 && logic.MannRow <= lastSquare && logic.MannCol >= 0
            && logic.MannCol <= lastSquare)
            m_used[logic.MannRow][logic.MannCol] = true;
        for (int r = 0; r <= lastRow; ++r) {
            for (int c = 0; c <= lastCol; ++c) {
                const bool box = Square::holdsBox(logic.Board(r, c));
                // Only a box newly arrived marks a square; a box that stays put marks nothing.
                if (box && !m_boxes[r][c])
                    m_used[r][c] = true;
                // Updated over the scanned area only, the level's rows and columns plus one border
                // square.
                m_boxes[r][c] = box;
            }
        }
    }

    // The level at its start with every unused square a wall, cut to the used squares and a
    // border of one square, kept inside the level.
    std::string expectedUsefulLevel() const
    {
        // The bounds start inverted, so the first used square sets all four.
        int top = lastSquare, bottom = 0, left = lastSquare, right = 0;
        for (int r = 0; r <= lastSquare; ++r) {
            for (int c = 0; c <= lastSquare; ++c) {
                if (!m_used[r][c])
                    continue;
                top = std::min(top, r);
                bottom = std::max(bottom, r);
                left = std::min(left, c);
                right = std::max(right, c);
            }
        }
        const LevelFigures level = levelFigures(m_lines);
        std::string text;
        // One square of border around the used squares, held within rows 1 to level.rows and
        // columns 1 to level.width: used squares (2,2) and (2,3) of a five by five level give
        // three lines of four characters, all walls but the level's own symbols at those two
        // squares.
        for (int r = std::max(top - 1, 1); r <= std::min<int>(bottom + 1, level.rows); ++r) {
            for (int c = std::max(left - 1, 1); c <= std::min<int>(right + 1, level.width); ++c)
                text += m_used[r][c] ? symbolOf(levelCode(m_lines, r, c)) : '#';
            text += "\r\n";
        }
        return text;
    }

    // The user's clicks between two steps.
    void act()
    {
        Pushtally &logic = m_logic;
        // Reset is pressed at resetAt, which analysisCaseFromBytes sets to 1, 2 or 3, and at any
        // step whose factor exceeds longestDelay; it counts as changing the run only when SlowDown
        // was not already 0.
        if (logic.SlowDown > m_run.longestDelay || m_steps == m_run.resetAt) {
            m_clickChangedTheRun = m_clickChangedTheRun || logic.SlowDown != 0;
            logic.cmdSlowDown_Click();
            m_resetPressed = true;
        }
        // m_steps is at least 1 here, so a step option of 0 never matches and means no click.
        if (m_steps == m_run.switchRuleAt) {
            logic.lblLuRdOption_Click();
            m_clickChangedTheRun = true;
        }
        if (m_steps == m_run.stopAt) {
            logic.requestStop();
            m_clickChangedTheRun = true;
            m_stoppedAt = m_steps;
        }
        // Analyse pressed during a replay must do nothing: no pump of its own, the analysis still
        // running and lblMoves unchanged; so it is not counted as a change of the run.
        if (m_steps == m_run.analyseAt) {
            const int pumps = m_app.view.pumpCount();
            const std::string moves = shown(Field::lblMoves);
            logic.btnAnalyse_Click();
            if (m_app.view.pumpCount() != pumps || logic.AnalysisIdle
                || shown(Field::lblMoves) != moves)
                fail(m_out, "\"Analyse\" pressed at step ", m_steps, " ran an analysis");
        }
    }

    void checkEnd(const RunRecord &record)
    {
        const Pushtally &logic = m_logic;
        const auto field = [&](Field f) -> const std::string & {
            return record.fields[static_cast<std::size_t>(f)];
        };
        if (!logic.AnalysisIdle)
            fail(m_out, "AnalysisIdle false after the run");
        expectText(m_out, "txtGivenMap after the run", field(Field::txtGivenMap), m_run.level);
        // LuRdOption 1 shows the strict rule's caption, any other value the free rule's.
        expectEqual(m_out, "lblLuRdOption against LuRdOption", field(Field::lblLuRdOption),
                    std::string(logic.LuRdOption == 1 ? Pushtally::strictRuleCaption
                                                      : Pushtally::freeRuleCaption));
        expectEqual(m_out, "Reset to 0 shown against SlowDown", record.resetVisible,
                    logic.SlowDown != 0);

        const LevelFigures level = levelFigures(m_lines);
        // The level's figures are checked for every run, valid level or not.
        expectEqual(m_out, "lblHeight", field(Field::lblHeight), std::to_string(level.rows));
        expectEqual(m_out, "lblWidth", field(Field::lblWidth), std::to_string(level.width));
        expectEqual(m_out, "lblBoxes", field(Field::lblBoxes), std::to_string(level.boxes));
        expectEqual(m_out, "lblGoals", field(Field::lblGoals), std::to_string(level.goals));
        expectEqual(m_out, "lblMann", field(Field::lblMann), std::to_string(level.sokobans));
        expectEqual(m_out, "lblErrors", field(Field::lblErrors), std::to_string(level.errors));
        expectEqual(m_out, "lblValidMap", field(Field::lblValidMap), verdict(level.isValidLevel()));
        // An invalid level is not replayed: no step, and the solution and slow-down texts stay as
        // typed.
        if (!level.isValidLevel()) {
            expectText(m_out, "txtSolution of an invalid level", field(Field::txtSolution),
                       m_run.solution);
            expectEqual(m_out, "steps replayed on an invalid level", m_steps, 0);
            expectText(m_out, "txtSlowDown of an invalid level", field(Field::txtSlowDown),
                       m_run.slowDown);
            return;
        }
        checkReplayEnd(record, level);
    }

    void checkReplayEnd(const RunRecord &record, const LevelFigures &level)
    {
        const Pushtally &logic = m_logic;
        const auto field = [&](Field f) -> const std::string & {
            return record.fields[static_cast<std::size_t>(f)];
        };
        checkBoard(m_out, logic, level.boxes);
        checkBoardText(m_out, logic, m_lines, field(Field::txtSolutionControl), m_buffer);

        // The replay writes the factor back clamped, and "Reset to 0" puts 0 in its place.
        const std::int32_t factor = std::clamp(roundToInt32(numericValue(m_run.slowDown)), 0, 100);
        // The factor is the slow-down text read as a number, rounded and held to 0 to 100: "250"
        // shows "100" and sets SlowDown to 10000000.
        expectText(m_out, "txtSlowDown", field(Field::txtSlowDown),
                   m_resetPressed ? "0" : std::to_string(factor));
        expectEqual(m_out, "SlowDown", logic.SlowDown, m_resetPressed ? 0 : factor * 100000);

        // A stopped replay ends as one whose text has run out.
        const bool endedOnError
            = m_length > 0
              && (m_steps == 0
                  || (!m_solvedAtLastStep && m_lastPosition != m_length && m_stoppedAt != m_steps));
        // By endedOnError, an empty solution never errs; otherwise no step at all, or a last step
        // that left the level unsolved short of the text's end without a stop there, means the
        // text failed: five letters with the last step at letter 3, unsolved and not stopped,
        // ended on an error. A stop must end the replay at the step it was asked at.
        if (m_stoppedAt != 0 && m_stoppedAt != m_steps)
            fail(m_out, "stop requested at step ", m_stoppedAt, ", replay ended at ", m_steps);
        long yes = 0;
        for (const std::string &question : record.questions)
            yes += question.back() == 'Y';
        // A No answer ends the replay on an error, so a replay that ran on must have had every
        // question answered Yes.
        if (!endedOnError && yes != static_cast<long>(record.questions.size()))
            fail(m_out, "a question answered No, and yet the replay went on to its end");
        expectEqual(m_out, "Corrections against the Yes answers", logic.Corrections, yes);
        // Each Yes is a correction and counts as a solution error, and ending on an error counts
        // one more.
        expectEqual(m_out, "SolErrors", logic.SolErrors,
                    logic.Corrections + (endedOnError ? 1 : 0));
        expectEqual(m_out, "lblSolErrors", field(Field::lblSolErrors),
                    std::to_string(logic.SolErrors));
        expectEqual(m_out, "lblCorrections", field(Field::lblCorrections),
                    std::to_string(logic.Corrections));

        // Corrections change the case of the letters asked about, and nothing else.
        std::string before = m_solution;
        std::string after = logic.Solution;
        long changed = 0;
        // Only letters differing in case alone count, folded with | 0x20; their number must equal
        // the number of questions asked, and the length must not change.
        if (before.size() == after.size()) {
            for (std::size_t i = 0; i < before.size(); ++i)
                changed += before[i] != after[i] && (before[i] | 0x20) == (after[i] | 0x20)
                           && std::isalpha(static_cast<unsigned char>(before[i]));
        }
        if (before.size() != after.size() || changed != static_cast<long>(record.questions.size()))
            fail(m_out, "Solution ", quoted(after), " against the text ", quoted(before), " and ",
                 record.questions.size(), " questions");
        const std::string &solutionText = field(Field::txtSolution);
        // After a full replay the text is the corrected solution; after an error, the split shown
        // at the last step, or the untouched text when the error came before any step.
        if (!endedOnError)
            expectText(m_out, "txtSolution written back", solutionText, logic.Solution);
        else if (m_steps > 0)
            expectText(m_out, "txtSolution after an error", solutionText, m_lastSplit);
        else
            expectText(m_out, "txtSolution after an error at once", solutionText, m_run.solution);

        const BoardCount board = countBoard(logic);
        // Solved is counted over the whole grid at the end, not taken from the last step's state.
        const bool solved = board.boxesOnGoal == board.boxes;
        expectEqual(m_out, "lblSolved", field(Field::lblSolved), verdict(solved));
        expectEqual(m_out, "lblValidSolution", field(Field::lblValidSolution),
                    verdict(solved && !endedOnError));

        const long pushes = number(field(Field::lblPushes));
        const long linear = number(field(Field::lblInLine));
        const long changes = number(field(Field::lblChanges));
        const long sessions = number(field(Field::lblSteps));
        // Counters must nest: box changes and pushing sessions each at most the linear pushes,
        // which are at most all pushes; an empty label reads as -1 through number().
        if (!(changes <= linear && sessions <= linear && linear <= pushes))
            fail(m_out, "at the end of the replay: pushes ", pushes, ", linear pushes ", linear,
                 ", box changes ", changes, ", pushing sessions ", sessions);

        if (solved && !endedOnError)
            checkUsefulLevel(record);
        else
            expectText(m_out, "txtUsedMap of an invalid solution", field(Field::txtUsedMap), "");
    }

    // The useful level's figures are those of its own text, and replaying the solution on that
    // text counts the same and cuts out the same useful level again.
    void checkUsefulLevel(const RunRecord &record)
    {
        const auto field = [&](Field f) -> const std::string & {
            return record.fields[static_cast<std::size_t>(f)];
        };
        const std::string &text = field(Field::txtUsedMap);
        expectText(m_out, "txtUsedMap against the squares the replay used", text,
                   expectedUsefulLevel());
        std::vector<std::string> lines;
        // Every line, the last included, must end in CR LF; a text without a final CR LF fails
        // once and stops the checks.
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find("\r\n", start);
            if (end == text.npos) {
                fail(m_out, "txtUsedMap does not end with CR LF: ", quoted(text));
                return;
            }
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        long width = lines.empty() ? 0 : static_cast<long>(lines.front().size());
        long boxes = 0, goals = 0, sokobans = 0, open = 0;
        for (const std::string &line : lines) {
            // All lines must be as wide as the first and hold only level symbols; open counts
            // every square that is not a wall.
            if (static_cast<long>(line.size()) != width
                || line.find_first_not_of(" #.$@*+") != line.npos)
                fail(m_out, "useful level line ", quoted(line));
            for (char c : line) {
                boxes += c == '$' || c == '*';
                goals += c == '.' || c == '*' || c == '+';
                sokobans += c == '@' || c == '+';
                open += c != '#';
            }
        }
        expectEqual(m_out, "lblUsedHeight", field(Field::lblUsedHeight),
                    std::to_string(lines.size()));
        expectEqual(m_out, "lblUsedWidth", field(Field::lblUsedWidth), std::to_string(width));
        expectEqual(m_out, "lblUsedBoxes", field(Field::lblUsedBoxes), std::to_string(boxes));
        expectEqual(m_out, "lblUsedGoals", field(Field::lblUsedGoals), std::to_string(goals));
        expectEqual(m_out, "lblUsedMann", field(Field::lblUsedMann), std::to_string(sokobans));
        expectEqual(m_out, "lblUsedFields", field(Field::lblUsedFields), std::to_string(open));
        expectEqual(m_out, "sokobans of the useful level", sokobans, 1);
        if (boxes == 0)
            return; // every box stood on its goal unmoved: nothing left to replay

        // A fresh app replays the corrected Solution on the useful level, with true where record()
        // passes freeRule; it must count the same and cut out the same useful level again.
        HeadlessAnalysis again;
        again.analyse(text, m_logic.Solution, true);
        expectEqual(m_out, "useful level replayed: lblValidSolution",
                    again.text(Field::lblValidSolution), "YES");
        for (Field f : {Field::lblMoves, Field::lblPushes, Field::lblChanges, Field::lblSteps,
                        Field::lblUnusedMoves, Field::txtUsedMap})
            expectText(m_out, "useful level replayed: " + std::string(fieldName(f)), again.text(f),
                       field(f));
        // An error step ends a run of pushes, so only a replay without corrections counts the
        // same runs as one without errors.
        if (m_logic.Corrections == 0)
            expectText(m_out, "useful level replayed: lblInLine", again.text(Field::lblInLine),
                       field(Field::lblInLine));
    }

    HeadlessAnalysis &m_app;
    Pushtally &m_logic;
    const AnalysisCase &m_run;
    Violations &m_out;
    const std::vector<std::u32string> m_lines;
    const std::string m_solution;
    const long m_length;
    int m_width = 0;

    using SquareSet = std::array<std::array<bool, Pushtally::gridSize>, Pushtally::gridSize>;
    SquareSet m_used{};
    SquareSet m_boxes{}; // where the boxes stood after the last step

    int m_steps = 0;
    std::string m_buffer;
    std::string m_lastSplit;
    long m_lastPosition = 0;
    bool m_solvedAtLastStep = false;
    bool m_resetPressed = false;
    int m_stoppedAt = 0;
    bool m_clickChangedTheRun = false;
};

void compareFields(Violations &out, std::string_view which, const RunRecord &first,
                   const RunRecord &other)
{
    // Every field must match the first run's, as must the Reset visibility and the questions with
    // their answers, in order.
    for (int f = 0; f < fieldCount; ++f) {
        const auto i = static_cast<std::size_t>(f);
        if (first.fields[i] != other.fields[i])
            fail(out, which, ": ", fieldName(static_cast<Field>(f)), " ", quoted(other.fields[i]),
                 ", first run ", quoted(first.fields[i]));
    }
    expectEqual(out, std::string(which) + ": Reset to 0 shown", other.resetVisible,
                first.resetVisible);
    if (other.questions != first.questions)
        fail(out, which, ": ", other.questions.size(), " questions, first run ",
             first.questions.size());
}

void compareRuns(Violations &out, std::string_view which, const RunRecord &first,
                 const RunRecord &other)
{
    compareFields(out, which, first, other);
    // Steps are compared only between watched runs, since an unwatched run counts none.
    expectEqual(out, std::string(which) + ": steps", other.steps, first.steps);
}

// The same run in a view that does not look between steps, so that the replay runs its steps
// without handing any of them over, must end with the same fields and questions.
RunRecord unwatchedRun(const AnalysisCase &run)
{
    // No pump callback and no clicks: only the scripted answers reach the run.
    HeadlessAnalysis app;
    app.view.scriptAnswers(run.answers);
    app.analyse(run.level, run.solution, run.freeRule, run.slowDown);
    return recordOf(app, 0);
}

} // namespace

// Any run of CR and LF ends one line, so empty lines vanish: "a\n\nb\n" gives "a" and "b". Breaks
// before the first character leave one empty first row: "\nab" gives "" and "ab". A text of breaks
// alone, or an empty one, gives no lines.
std::vector<std::u32string> levelLines(std::string_view text)
{
    std::vector<std::u32string> lines(1);
    bool afterBreak = false;
    for (char32_t c : toUtf32(text)) {
        if (c == U'\r' || c == U'\n') {
            afterBreak = true;
            continue;
        }
        if (afterBreak)
            lines.emplace_back();
        afterBreak = false;
        lines.back().push_back(c);
    }
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

std::vector<std::string> levelReadViolations(const Pushtally &logic, std::string_view text,
                                             int mannRowBefore, int mannColBefore)
{
    Violations out;
    const std::vector<std::u32string> lines = levelLines(text);
    const LevelFigures f = levelFigures(lines);
    // Pushtally's counters after a read must match levelFigures; with no sokoban in the grid,
    // MannRow and MannCol must keep the values passed in from before.
    expectEqual(out, "Rows", logic.Rows, f.rows);
    expectEqual(out, "Width", logic.Width, f.width);
    expectEqual(out, "Boxes", logic.Boxes, f.boxes);
    expectEqual(out, "Goals", logic.Goals, f.goals);
    expectEqual(out, "Sokobans", logic.Sokobans, f.sokobans);
    expectEqual(out, "BoxesOnGoal", logic.BoxesOnGoal, f.boxesOnGoal);
    expectEqual(out, "MapErrors", logic.MapErrors, f.errors);
    expectEqual(out, "MannRow", logic.MannRow, f.mannRow != 0 ? f.mannRow : mannRowBefore);
    expectEqual(out, "MannCol", logic.MannCol, f.mannCol != 0 ? f.mannCol : mannColBefore);
    // MapLines(0) holds the whole text as UTF-32, line breaks included.
    if (logic.MapLines(0) != toUtf32(text))
        fail(out, "MapLines(0) is not the level text");

    for (int r = 1; r <= lastSquare; ++r) {
        // Rows past the text must be empty, and each row is cut to lastSquare characters.
        const std::u32string expected
            = static_cast<std::size_t>(r) <= lines.size()
                  ? lines[static_cast<std::size_t>(r - 1)].substr(0, lastSquare)
                  : std::u32string();
        if (logic.MapLines(r) != expected)
            fail(out, "MapLines(", r, ") ", quoted(toUtf8(logic.MapLines(r))), ", expected ",
                 quoted(toUtf8(expected)));
    }
    // Every square, row 0 and column 0 included, must hold the level's code on both boards, and
    // Visited must be 1 exactly where a sokoban stands.
    for (int r = 0; r <= lastSquare; ++r) {
        for (int c = 0; c <= lastSquare; ++c) {
            const std::int16_t code = levelCode(lines, r, c);
            const bool mann = code == Square::sokoban || code == Square::sokobanOnGoal;
            if (logic.Board(r, c) != code || logic.UsedBoard(r, c) != code
                || logic.Visited(r, c) != (mann ? 1 : 0))
                fail(out, "square (", r, ", ", c, "): Board ", logic.Board(r, c), ", UsedBoard ",
                     logic.UsedBoard(r, c), ", Visited ", logic.Visited(r, c), ", expected code ",
                     code);
        }
    }
    return out;
}

std::vector<std::string> analysisViolations(const AnalysisCase &run)
{
    Violations out;
    HeadlessAnalysis app;
    const RunRecord first = CheckedRun(app, run, out).record();
    // The second run reuses the app, so nothing left by the first may change what a run does.
    const RunRecord again = CheckedRun(app, run, out).record();
    compareRuns(out, "the same input again", first, again);
    HeadlessAnalysis oneStepApp;
    // With plain steps switched off the run must end the same, with the same number of steps.
    oneStepApp.logic.setPlainStepsAllowed(false);
    const RunRecord oneStep = CheckedRun(oneStepApp, run, out).record();
    compareRuns(out, "the same input one step at a time", first, oneStep);
    // Without the watcher no clicks happen, so this comparison holds only when no click changed
    // the run.
    if (!first.clickChangedTheRun)
        compareFields(out, "the same input unwatched", first, unwatchedRun(run));
    return out;
}

std::vector<std::string> numericTextViolations(std::string_view text)
{
    Violations out;
    // The number at the start as a plain scan finds it: blanks and tabs, a sign, digits with at
    // most one point, and an exponent only when digits follow its letter and sign.
    std::size_t pos = text.find_first_not_of(" \t");
    pos = pos == text.npos ? text.size() : pos;
    const std::size_t start = pos;
    const auto digits = [&](std::size_t from) {
        std::size_t to = from;
        while (to < text.size() && text[to] >= '0' && text[to] <= '9')
            ++to;
        return to;
    };
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    std::size_t end = digits(pos);
    long mantissaDigits = static_cast<long>(end - pos);
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = digits(end + 1);
        mantissaDigits += static_cast<long>(fractionEnd - end - 1);
        end = fractionEnd;
    }
    // An exponent needs a mantissa digit before it and a digit after its letter and sign: "1e"
    // reads as 1, "1e+5" as 100000.
    if (mantissaDigits > 0 && end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (digits(exponent) > exponent)
            end = digits(exponent);
    }

    // strtod sees only the scanned prefix, so a form it would read on its own, such as "0x10" as
    // 16, is held to the plain scan: "0", so 0. No mantissa digit, as in "." or "-", gives 0.
    const double expected
        = mantissaDigits > 0
              ? std::strtod(std::string(text.substr(start, end - start)).c_str(), nullptr)
              : 0.0;
    const double value = numericValue(text);
    if (!(value == expected))
        fail(out, "numericValue(", quoted(text), ") = ", value, ", expected ", expected);

    const std::int32_t rounded = roundToInt32(value);
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // Values at or beyond the int32_t range must saturate to its nearer end.
    if (value <= lowest || value >= highest) {
        expectEqual(out, "roundToInt32 beyond the 32-bit range", rounded,
                    value < 0 ? std::numeric_limits<std::int32_t>::min()
                              : std::numeric_limits<std::int32_t>::max());
    } else {
        const double distance = std::fabs(value - rounded);
        // Inside the range the result must be the nearest integer, a tie going to the even one:
        // 2.5 gives 2 and 3.5 gives 4.
        const bool nearest = distance < 0.5 || (distance == 0.5 && rounded % 2 == 0);
        if (!nearest)
            fail(out, "roundToInt32(", value, ") = ", rounded);
    }
    return out;
}

void abortOnViolations(const std::vector<std::string> &violations)
{
    if (violations.empty())
        return;
    for (const std::string &violation : violations)
        std::fprintf(stderr, "broken invariant: %s\n", violation.c_str());
    // The abort makes the fuzzer keep the input as a crash, after every violation has been
    // printed.
    std::abort();
}
