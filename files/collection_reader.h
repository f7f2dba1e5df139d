#pragma once

#include "files/collection.h"

#include <string_view>

// Reads a level file, a solution file or a collection in the SOK format or the older XSB
// collection style from its bytes. Never fails: every board and every moves section found is
// in the result, and those that cannot be checked say why. A binary file (binary_file.h) holds
// nothing. Whether a board is a valid level is
// not the reader's business; it only finds where boards start and end.
//
// A line is read as one of (line_kind.h):
//   - a comment: "::" first, or ";" first (in XSB style "; 12" names the board next to it);
//   - a board row: only board symbols, counts, parentheses and "|", where a board starts at a
//     row holding a wall and runs while rows hold a symbol;
//   - a line of moves: only LURD letters, counts, parentheses, spaces and the "[" "]" "{" "}"
//     of reverse and multi-pusher games, with at least one letter;
//   - blank, or text (titles and notes). Lines of a "Comment:" ... "Comment-End:" block are
//     always text.
// Run-length text runs on over line ends: a count or a group open at the end of a line goes on
// at the start of the next, in a board and in a moves section alike.
//
// A board's or a section's title, first found first:
//   1. the title line: the last line before it, when a blank line precedes it or it is the only
//      line since what came before; ";" lines count as lines, "Title:" and "ID:" give their
//      value, other keys and "KEY|value|" headers are never titles;
//   2. a "Title:" note of the board (a lone "Title:" right under a board is the board's);
//   3. its ";" name: the file's ";" lines name the boards either above or below them, whichever
//      side they stand against (the other parted by a blank line), and a group of them names by
//      its "title:" key, else its first line that is no key, else its "ID:" key.
// The file's title is its "Collection:" or "Title:" note, a header's "TITLE|", or, when the
// ";" names stand below the boards, the ";" lines above the first board.
// Spaces after a row of a board are dropped in a collection, kept in a level file.
Collection readCollection(std::string_view bytes);
