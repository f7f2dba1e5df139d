#include "pushtally.h"

#include "analysis_view.h"
#include "unicode_text.h"

#include <algorithm>

namespace {

// The symbol drawn for a square code; walls never change, so they are not drawn.
char32_t drawnSymbol(std::int16_t code)
{
    switch (code) {
    case Pushtally::floorCode:
        return U' ';
    case Pushtally::goalCode:
        return U'.';
    case Pushtally::boxCode:
        return U'$';
    case Pushtally::sokobanCode:
        return U'@';
    case Pushtally::boxOnGoalCode:
        return U'*';
    case Pushtally::sokobanOnGoalCode:
        return U'+';
    default:
        return 0;
    }
}

} // namespace

void Pushtally::CopyMapToSolution()
{
    const int lastRow = std::min<int>(Rows, gridSize - 1);
    for (int r = 1; r <= lastRow; ++r)
        SolutionLines(r) = MapLines(r);
    ShowSolution();
}

void Pushtally::ChangeLine(std::int16_t row, std::int16_t col)
{
    // Only a square that a character of the board's line stands on can be drawn.
    if (row < 1 || row > std::min<int>(Rows, gridSize - 1) || col < 1)
        return;
    std::u32string &line = SolutionLines(row);
    if (static_cast<std::size_t>(col) > line.size())
        return;
    if (const char32_t symbol = drawnSymbol(Board(row, col)))
        line[static_cast<std::size_t>(col - 1)] = symbol;
}

// The board text is every line followed by CR LF, written in one piece: the area shows the same
// text as if it were emptied and each line appended in turn.
void Pushtally::ShowSolution()
{
    const int lastRow = std::min<int>(Rows, gridSize - 1);
    std::string &board = m_boardText; // reused: its capacity outlives the step
    board.clear();
    for (int r = 1; r <= lastRow; ++r) {
        for (char32_t c : SolutionLines(r))
            appendUtf8(board, c);
        appendUtf8(board, CR.value());
        appendUtf8(board, LF.value());
    }
    m_view.SetText(Field::txtSolutionControl, board);
}
