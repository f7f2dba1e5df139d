#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// What the picture of a board draws on each square, read from the board's text as the animated
// board shows it. The window and the page each draw these with their own artwork, so the rule
// that turns letters into pictures is written once, here.
enum class Tile : std::uint8_t {
    Outside,      // a blank outside the walls, or past the end of a shorter line: nothing drawn
    Floor,        // a blank the pusher can reach
    Wall,         // '#'
    Goal,         // '.'
    Box,          // '$'
    BoxOnGoal,    // '*'
    Pusher,       // '@'
    PusherOnGoal, // '+'
    Unknown,      // any other character: a level error, drawn so that it is seen
};

struct BoardTiles
{
    int rows = 0;
    int columns = 0;         // the longest line, in characters
    std::vector<Tile> tiles; // rows * columns, row by row

    Tile at(int row, int column) const
    {
        return tiles[static_cast<std::size_t>(row * columns + column)];
    }
};

// The board's lines end at CR LF, a lone CR or a lone LF, and a last line break adds no row.
// Blanks are floor where the pusher can walk to them through anything but walls, and so is
// everything else it can reach; the rest of the blanks lie outside.
BoardTiles boardTiles(std::string_view boardText);
