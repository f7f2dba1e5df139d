#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

// The board model's fixed stores: 51 rows and columns, the level in 1 to 50, row and column 0
// unused. Every access is bound-checked: an index outside the store is a fault of the program,
// never of the input, and must not touch memory beside it.
inline constexpr int boardSize = 51;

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
    std::int16_t &operator()(int row, int col)
    {
        return m_squares[checkedIndex(row)][checkedIndex(col)];
    }
    std::int16_t operator()(int row, int col) const
    {
        return m_squares[checkedIndex(row)][checkedIndex(col)];
    }

private:
    std::array<std::array<std::int16_t, boardSize>, boardSize> m_squares{};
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
