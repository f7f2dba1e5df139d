#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The board model's fixed stores: 51 rows and columns, the level in 1 to 50, row and column 0
// unused. Every access is bound-checked: an index outside the store is a fault of the program,
// never of the input, and must not touch memory beside it.
inline constexpr int boardSize = 51;

// Square codes: the ground (floor or goal) plus 3 for a box or 4 for the sokoban. The replay
// moves boxes and the sokoban by adding and subtracting 3 and 4, so the numbering is fixed.
namespace Square {
inline constexpr std::int16_t floor = 0;
inline constexpr std::int16_t wall = 1;
inline constexpr std::int16_t goal = 2;
inline constexpr std::int16_t box = 3;
inline constexpr std::int16_t sokoban = 4;
inline constexpr std::int16_t boxOnGoal = 5;
inline constexpr std::int16_t sokobanOnGoal = 6;

// The XSB symbol of each code, in the order of the codes.
inline constexpr std::u32string_view symbols = U" #.$@*+";
inline constexpr char xsbSymbols[] = " #.$@*+";
inline constexpr int codeCount = 7;

// The code of an XSB symbol; -1 for any other character.
constexpr std::int16_t codeOf(char32_t symbol)
{
    switch (symbol) {
    case U' ':
        return floor;
    case U'#':
        return wall;
    case U'.':
        return goal;
    case U'$':
        return box;
    case U'@':
        return sokoban;
    case U'*':
        return boxOnGoal;
    case U'+':
        return sokobanOnGoal;
    default:
        return -1;
    }
}

constexpr bool symbolsMatchCodes()
{
    for (std::size_t code = 0; code < symbols.size(); ++code) {
        if (codeOf(symbols[code]) != static_cast<int>(code)
            || static_cast<char32_t>(xsbSymbols[code]) != symbols[code])
            return false;
    }
    return symbols.size() == codeCount;
}
static_assert(symbolsMatchCodes());

// The symbol of a code; 0 for a value that is no code.
inline char32_t symbolOf(std::int16_t code)
{
    return code >= 0 && code < static_cast<int>(symbols.size())
               ? symbols[static_cast<std::size_t>(code)]
               : 0;
}

inline bool isFree(std::int16_t code)
{
    return code == floor || code == goal;
}
inline bool holdsBox(std::int16_t code)
{
    return code == box || code == boxOnGoal;
}
inline bool holdsSokoban(std::int16_t code)
{
    return code == sokoban || code == sokobanOnGoal;
}
inline bool isGoal(std::int16_t code)
{
    return code == goal || code == boxOnGoal || code == sokobanOnGoal;
}
} // namespace Square

inline std::size_t checkedIndex(int index)
{
    if (index < 0 || index >= boardSize)
        throw std::out_of_range("board index outside 0 to 50");
    return static_cast<std::size_t>(index);
}

// Square codes, 16-bit as the rest of the model; addressed as Board(row, col).
class Grid
{
public:
    std::int16_t &operator()(int row, int col) { return m_squares[indexOf(row, col)]; }
    std::int16_t operator()(int row, int col) const { return m_squares[indexOf(row, col)]; }

    // The square at row * boardSize + col, unchecked: for a replay that walks the grid by
    // offsets and has checked its squares once, before it starts.
    std::int16_t &at(int index) { return m_squares[static_cast<std::size_t>(index)]; }

private:
    static std::size_t indexOf(int row, int col)
    {
        return checkedIndex(row) * boardSize + checkedIndex(col);
    }

    std::array<std::int16_t, boardSize * boardSize> m_squares{};
};

// One text line per row, counted in characters; addressed as MapLines(row).
class LineStore
{
public:
    std::u32string &operator()(int row) { return m_lines[checkedIndex(row)]; }
    const std::u32string &operator()(int row) const { return m_lines[checkedIndex(row)]; }

private:
    std::array<std::u32string, boardSize> m_lines;
};
