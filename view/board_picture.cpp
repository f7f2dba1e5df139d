/*
 * Turns a board's text into a grid of tiles to draw. boardLines splits the text into rows of
 * characters. boardTiles sizes the grid by the longest row and gives each square tileOf's tile;
 * squares past the end of a short row stay Outside. It then spreads from each pusher through
 * everything but walls, and the Outside squares it reaches become Floor. A board without a pusher
 * therefore has no floor at all.
 */
#include "view/board_picture.h"

#include <algorithm>
#include <string>

namespace {

// Never returns Floor: a blank starts Outside and becomes floor only once the reach finds it. The
// U+FFFD that boardLines puts for a non-ASCII character lands in the default, Unknown.
Tile tileOf(char32_t symbol)
{
    switch (symbol) {
    case U' ':
        return Tile::Outside;
    case U'#':
        return Tile::Wall;
    case U'.':
        return Tile::Goal;
    case U'$':
        return Tile::Box;
    case U'*':
        return Tile::BoxOnGoal;
    case U'@':
        return Tile::Pusher;
    case U'+':
        return Tile::PusherOnGoal;
    default:
        return Tile::Unknown;
    }
}

bool isPusher(Tile tile)
{
    return tile == Tile::Pusher || tile == Tile::PusherOnGoal;
}

// The board's lines as characters: a UTF-8 sequence is one character, so a column is where the
// text board draws it.
std::vector<std::u32string> boardLines(std::string_view text)
{
    // Starts with one row, so that text without any line break still gives a row; each break opens
    // the next one.
    std::vector<std::u32string> lines(1);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\r' || byte == '\n') {
            // CR LF is one break, so the LF is skipped rather than opening an empty row:
            // "ab\r\ncd" gives two rows, not three.
            if (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
                ++at;
            lines.emplace_back();
        } else if ((byte & 0xC0) != 0x80) {
            // Only the blank and the level's symbols are ASCII that matter; any other
            // character is one unknown square, whatever its bytes.
            lines.back().push_back(byte < 0x80 ? char32_t{byte} : U'\uFFFD');
        }
    }
    // A final break has opened a row with nothing in it; dropping it makes "ab\n" one row.
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    // Empty text, or a lone "\n", leaves no rows, so rows and columns stay 0 and the grid is
    // empty.
    if (lines.size() == 1 && lines.front().empty())
        lines.clear();
    return lines;
}

} // namespace

BoardTiles boardTiles(std::string_view boardText)
{
    const std::vector<std::u32string> lines = boardLines(boardText);
    BoardTiles board;
    board.rows = static_cast<int>(lines.size());
    for (const std::u32string &line : lines)
        board.columns = std::max(board.columns, static_cast<int>(line.size()));
    board.tiles.assign(static_cast<std::size_t>(board.rows * board.columns), Tile::Outside);

    std::vector<int> toVisit;
    for (int row = 0; row < board.rows; ++row) {
        const std::u32string &line = lines[static_cast<std::size_t>(row)];
        for (int column = 0; column < static_cast<int>(line.size()); ++column) {
            const int square = row * board.columns + column;
            board.tiles[static_cast<std::size_t>(square)]
                = tileOf(line[static_cast<std::size_t>(column)]);
            if (isPusher(board.tiles[static_cast<std::size_t>(square)]))
                toVisit.push_back(square);
        }
    }

    // The pusher's reach: every square that is not a wall, from each pusher outwards.
    std::vector<bool> reached(board.tiles.size(), false);
    // Seeds are marked before the loop, so that no square goes onto the stack twice.
    for (int square : toVisit)
        reached[static_cast<std::size_t>(square)] = true;
    while (!toVisit.empty()) {
        const int square = toVisit.back();
        toVisit.pop_back();
        const int row = square / board.columns;
        const int column = square % board.columns;
        const int neighbours[4][2]
            = {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
        for (const auto &[nextRow, nextColumn] : neighbours) {
            if (nextRow < 0 || nextRow >= board.rows || nextColumn < 0
                || nextColumn >= board.columns)
                continue;
            const int next = nextRow * board.columns + nextColumn;
            const auto at = static_cast<std::size_t>(next);
            // Boxes, goals, padding and Unknown squares pass the reach on; only a wall or the
            // grid's edge stops it.
            if (reached[at] || board.tiles[at] == Tile::Wall)
                continue;
            reached[at] = true;
            toVisit.push_back(next);
        }
    }
    // Only Outside squares change; a reached box, goal or pusher keeps its tile.
    for (std::size_t at = 0; at < board.tiles.size(); ++at) {
        if (reached[at] && board.tiles[at] == Tile::Outside)
            board.tiles[at] = Tile::Floor;
    }
    return board;
}
