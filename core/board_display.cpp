#include "core/pushtally.h"

#include "core/unicode_text.h"
#include "view/analysis_view.h"

#include <algorithm>

void Pushtally::CopyMapToSolution()
{
    const int lastRow = storedRows();
    for (int r = 1; r <= lastRow; ++r)
        SolutionLines(r) = MapLines(r);
    m_boardTextRows = -1;
    ShowSolution();
}

void Pushtally::ChangeLine(std::int16_t row, std::int16_t col)
{
    // Only a square that a character of the board's line stands on can be drawn.
    if (row < 1 || row > storedRows() || col < 1)
        return;
    std::u32string &line = SolutionLines(row);
    const auto column = static_cast<std::size_t>(col - 1);
    if (column >= line.size())
        return;
    // Walls never change, so they are never drawn; neither is a value that is no code.
    const std::int16_t code = Board(row, col);
    if (code == Square::wall || Square::symbolOf(code) == 0)
        return;
    const char32_t symbol = Square::symbolOf(code);
    line[column] = symbol;
    if (m_boardTextRows >= row)
        m_boardText.value[m_boardLineStarts[static_cast<std::size_t>(row)] + column]
            = static_cast<char>(symbol);
}

// Shows every line followed by CR LF in one write: the same text as emptying the area and
// appending each line in turn. The view reads the text when it needs it.
void Pushtally::ShowSolution()
{
    if (m_boardTextRows != storedRows())
        rebuildBoardText();
    m_view.SetText(Field::txtSolutionControl, m_boardText);
}

void Pushtally::rebuildBoardText()
{
    const int lastRow = storedRows();
    m_boardText.value.clear();
    m_boardLineStarts.assign(1, 0);
    bool ascii = true;
    for (int r = 1; r <= lastRow; ++r) {
        m_boardLineStarts.push_back(m_boardText.value.size());
        for (char32_t c : SolutionLines(r)) {
            ascii = ascii && c < 0x80;
            appendUtf8(m_boardText.value, c);
        }
        appendUtf8(m_boardText.value, CR.value());
        appendUtf8(m_boardText.value, LF.value());
    }
    // Characters are patched in place by their byte offset, which only ASCII lines allow; a
    // level that shows anything else is rebuilt at every showing.
    m_boardTextRows = ascii ? lastRow : -1;
}
