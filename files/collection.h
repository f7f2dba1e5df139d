#pragma once

#include <string>
#include <vector>

// What a level, solution or collection file holds, as the reader found it. Lines count from 1;
// a line of 0 means "not in the file".

enum class MovesKind {
    Forward,     // LURD letters, replayed from the board's start
    Reverse,     // a reverse-mode game ("[" ... "]"): pulls from the goals, not checkable
    MultiPusher, // several sokobans ("{" ... "}"): not checkable
    Unreadable,  // letters with a broken run-length encoding: problem says where
};

struct MovesSection
{
    std::string title; // empty when the section has none
    int line = 0;      // its first line of letters
    MovesKind kind = MovesKind::Forward;
    std::string moves;   // the letters without spaces and line breaks, counts expanded
    std::string problem; // why a section that is not Forward cannot be checked
};

struct Puzzle
{
    std::string title; // the title line, else its "Title:", else its "; name" comment
    int line = 0;      // the board's first row; 0 for moves that came before any board
    // The board as XSB text: spaces for floor, "@ + $ *" for the pieces, CR LF between rows.
    std::string board;
    int rows = 0;
    int width = 0; // the longest row, in characters
    // The game its notes or the file's notes declare ("Game: Hexoban"); empty when none is.
    std::string game;
    std::string problem; // why the board cannot be checked, naming the line; empty if it can
    std::vector<MovesSection> sections;

    bool hasBoard() const { return line != 0; }
    // Sokoban, declared or not: a board of another game is not checked.
    bool isSokoban() const;
};

enum class FileKind {
    Empty,      // no board and no moves
    Level,      // one board and no moves
    Solution,   // moves alone, one section, no board
    Collection, // anything else: several boards, or boards with moves
};

struct Collection
{
    FileKind kind = FileKind::Empty;
    std::vector<Puzzle> puzzles;
    // The file's own name: its "Collection:" or "Title:" note, its "TITLE|...|" header, or the
    // ";" lines above its first board when ";" names follow the boards; empty if none.
    std::string title;
};
