#include "view/board_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each tile as one letter, row by row, so that a board's picture reads like its text.
std::string picture(const BoardTiles &board)
{
    std::string out;
    for (int row = 0; row < board.rows; ++row) {
        for (int column = 0; column < board.columns; ++column)
            out += "-F#.$*@+?"[static_cast<int>(board.at(row, column))];
        out += '|';
    }
    return out;
}

TEST(BoardPicture, TilesFollowTheBoardText)
{
    const struct
    {
        const char *text;
        const char *tiles;
    } cases[] = {
        // Blanks inside the walls are floor, those outside and past a short line's end are not.
        {"  ####\r\n###  #\r\n#@$.*#\r\n#+   #\r\n######\r\n",
         "--####|###FF#|#@$.*#|#+FFF#|######|"},
        // Any line break ends a line; the last one adds no row.
        {"#####\r# @ #\n#####", "#####|#F@F#|#####|"},
        // The floor reaches round boxes and goals, and an unknown character is seen.
        {"######\n#@$ x#\n#  # #\n######\n", "######|#@$F?#|#FF#F#|######|"},
        // A board that is not closed has no outside of its own: all the pusher reaches is floor.
        {"@ $ .", "@F$F.|"},
        {"", ""},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(picture(boardTiles(testCase.text)), testCase.tiles) << testCase.text;
}

} // namespace
