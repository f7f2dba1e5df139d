#pragma once

#include <string>
#include <vector>

// Joins level lines with CR LF, as a paste from a desktop editor gives them.
inline std::string crlfLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\r\n";
    return text;
}

// Five lines: the sokoban at (2, 2), two boxes, two goals, room to walk between them.
inline const std::vector<std::string> levelE = {
    "#######", "#@$ . #", "#     #", "# $ . #", "#######",
};

// The smallest level with something to do: push the box onto the goal with "R".
inline const std::vector<std::string> oneBoxLevel = {"#####", "#@$.#", "#####"};
